#pragma once
// The panels of the main window below its tool bars: the dictionary page and
// the query area above, the brief list and the display area below, each in a
// splitter so the reader can resize them. The dictionary, query and brief-list
// panels are laid out here and filled by the search windows' code.

#include <QWidget>

#include "station/font_settings.h"
#include "station/message_catalogue.h"

class QLineEdit;
class QPushButton;
class QScrollBar;
class QSplitter;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolButton;

namespace talum {

class TSelectorComboBox;

struct MainPanels {
  QSplitter* MainSplitter;       // upper panel above, lower panel below
  QSplitter* UpperSplitter;      // dictionary page | query area
  QSplitter* LowerSplitter;      // brief list | display area
  QWidget* DictionPage;
  QLineEdit* DictionKeyEdit;
  QTableWidget* DictionStringGrid;
  QPushButton* DictionPreviousButton;  // line back
  QPushButton* DictionNextButton;      // line forward
  QToolButton* DictionPageUpButton;    // page back, as Page Up in the grid
  QToolButton* DictionPageDownButton;  // page forward
  QWidget* QueryArea;
  QTableWidget* TermGrid;
  TSelectorComboBox* CvalifComboBox;  // keyword qualifiers
  QPushButton* RunQueryBitBtn;
  QWidget* BriefPanel;
  TSelectorComboBox* SortComboBox;
  QLineEdit* SortKeyEdit;             // the sort key being typed, hidden otherwise
  QTableView* BriefRecGrid;           // position, mark, brief text
  QScrollBar* BriefRecScrollBar;
  QToolButton* BriefPriorButton;      // the scroll bar's ends
  QToolButton* BriefNextButton;
  QTabWidget* DisplayPageControl;     // full record (page 0), relations (page 1)
  QWidget* DisplayPage;               // page 0, filled by the display panel
  QWidget* RelationPage;              // page 1, filled by the relations panel
};

// Builds the panels into `parent` with "@N" captions (the window localises
// them), grid titles from the catalogue and grid sizes from the base font
// size; `term_rows` is MAXTERMS.
MainPanels BuildMainPanels(QWidget* parent, const MessageCatalogue& catalogue, const FontSettings& fonts,
                           int term_rows);

// Widens the fixed columns of the grids where their titles would be cut; after
// the font pass, which changes the widths of the titles.
void FitColumnTitles(const MainPanels& panels);

// The default sizes in a window of size `window`: upper panel height, query
// area and display area widths.
void ApplyDefaultPanelSizes(const MainPanels& panels, QSize window);

}  // namespace talum
