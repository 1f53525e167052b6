#include "app/qt_main_panels.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/main_window_layout.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

// A grid titled with catalogue messages (0 for an untitled column).
// The look every grid of the main window shares: no row header, rows of the
// base font's height, whole rows selected, nothing edited in place.
void ShapeGrid(QTableView* grid, const char* name, const FontSettings& fonts, int row_height) {
  grid->setObjectName(name);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(row_height);
  grid->horizontalHeader()->setDefaultSectionSize(fonts.Columns(2));
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid for the next area; the arrows and page keys move inside it.
  grid->setTabKeyNavigation(false);
  QFont font = grid->font();
  font.setPointSize(fonts.base_size);
  grid->setFont(font);
}

QTableWidget* Grid(QWidget* parent, const char* name, std::initializer_list<int> titles,
                   const MessageCatalogue& catalogue, const FontSettings& fonts, int row_height) {
  QStringList headers;
  for (int message : titles) headers << (message > 0 ? QString::fromStdString(catalogue.Message(message)) : "");
  auto* grid = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  grid->setHorizontalHeaderLabels(headers);
  ShapeGrid(grid, name, fonts, row_height);
  return grid;
}

QVBoxLayout* Column(QWidget* panel) {
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  return layout;
}

}  // namespace

MainPanels BuildMainPanels(QWidget* parent, const MessageCatalogue& catalogue, const FontSettings& fonts,
                           int term_rows) {
  MainPanels p;
  p.MainSplitter = new QSplitter(Qt::Vertical, parent);
  p.MainSplitter->setObjectName("MainSplitter");
  p.UpperSplitter = new QSplitter(Qt::Horizontal, p.MainSplitter);
  p.UpperSplitter->setObjectName("UpperPanel");
  p.LowerSplitter = new QSplitter(Qt::Horizontal, p.MainSplitter);
  p.LowerSplitter->setObjectName("LowerPanel");

  // Dictionary page: key field, the terms with their counts, page buttons.
  p.DictionPage = new QWidget(p.UpperSplitter);
  p.DictionPage->setObjectName("DictionPage");
  QVBoxLayout* dictionary = Column(p.DictionPage);
  auto* key_row = new QHBoxLayout;
  auto* key_label = new QLabel("@15", p.DictionPage);
  key_row->addWidget(key_label);
  p.DictionKeyEdit = new QLineEdit(p.DictionPage);
  key_label->setBuddy(p.DictionKeyEdit);
  p.DictionKeyEdit->setObjectName("DictionKeyEdit");
  p.DictionKeyEdit->setToolTip("@382");
  QFont key_font = p.DictionKeyEdit->font();
  key_font.setPointSize(fonts.base_size);
  p.DictionKeyEdit->setFont(key_font);
  key_row->addWidget(p.DictionKeyEdit);
  dictionary->addLayout(key_row);
  p.DictionStringGrid = Grid(p.DictionPage, "DictionStringGrid", {175, 176, 177}, catalogue, fonts,
                             fonts.GridRowHeight());
  p.DictionStringGrid->setColumnWidth(0, fonts.Columns(5));
  p.DictionStringGrid->setColumnWidth(1, fonts.Columns(12));
  p.DictionStringGrid->setAccessibleName("@9");
  dictionary->addWidget(p.DictionStringGrid);
  // The strip: previous, page up, page down, next.
  auto* pages = new QHBoxLayout;
  auto line_button = [&](const char* caption, const char* name) {
    auto* button = new QPushButton(caption, p.DictionPage);
    button->setObjectName(name);
    button->setEnabled(false);
    // The keys of the grid do what these buttons do: Tab passes them by.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
  };
  auto page_button = [&](Qt::ArrowType arrow, const char* name) {
    auto* button = new QToolButton(p.DictionPage);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setEnabled(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
  };
  p.DictionPreviousButton = line_button("@10", "DictionPreviousButton");
  p.DictionPageUpButton = page_button(Qt::UpArrow, "DictionPageUpButton");
  p.DictionPageDownButton = page_button(Qt::DownArrow, "DictionPageDownButton");
  p.DictionPageUpButton->setAccessibleName("@1501");
  p.DictionPageDownButton->setAccessibleName("@1502");
  p.DictionNextButton = line_button("@13", "DictionNextButton");
  pages->addWidget(p.DictionPreviousButton);
  pages->addWidget(p.DictionPageUpButton);
  pages->addWidget(p.DictionPageDownButton);
  pages->addWidget(p.DictionNextButton);
  pages->addStretch();
  dictionary->addLayout(pages);

  // Query area: the term grid, the qualifier selector and the search button.
  p.QueryArea = new QWidget(p.UpperSplitter);
  p.QueryArea->setObjectName("QueryArea");
  QVBoxLayout* query = Column(p.QueryArea);
  p.TermGrid = Grid(p.QueryArea, "TermGrid", {180}, catalogue, fonts, fonts.TermGridRowHeight());
  p.TermGrid->setRowCount(std::max(0, term_rows - 1));
  p.TermGrid->setAccessibleName("@180");
  query->addWidget(p.TermGrid);
  auto* run_row = new QHBoxLayout;
  p.CvalifComboBox = new TSelectorComboBox(p.QueryArea);
  p.CvalifComboBox->setObjectName("CvalifComboBox");
  p.CvalifComboBox->setEnabled(false);
  p.CvalifComboBox->setAccessibleName("@1511");
  run_row->addWidget(p.CvalifComboBox, 1);
  p.RunQueryBitBtn = new QPushButton("@47", p.QueryArea);
  p.RunQueryBitBtn->setObjectName("RunQueryBitBtn");
  p.RunQueryBitBtn->setEnabled(false);
  run_row->addWidget(p.RunQueryBitBtn);
  query->addLayout(run_row);

  // Brief list: the sort selector above the list of hits, its scroll bar with
  // a button at either end beside it, the sort key field below.
  p.BriefPanel = new QWidget(p.LowerSplitter);
  p.BriefPanel->setObjectName("BriefPanel");
  QVBoxLayout* brief = Column(p.BriefPanel);
  auto* sort_row = new QHBoxLayout;
  auto* sort_label = new QLabel("@326", p.BriefPanel);
  sort_row->addWidget(sort_label);
  p.SortComboBox = new TSelectorComboBox(p.BriefPanel);
  p.SortComboBox->setObjectName("SortComboBox");
  sort_label->setBuddy(p.SortComboBox);
  sort_row->addWidget(p.SortComboBox, 1);
  brief->addLayout(sort_row);
  auto* list_row = new QHBoxLayout;
  list_row->setSpacing(0);
  // The brief list's model, its columns and their titles come with its panel.
  p.BriefRecGrid = new QTableView(p.BriefPanel);
  ShapeGrid(p.BriefRecGrid, "BriefRecGrid", fonts, fonts.GridRowHeight());
  p.BriefRecGrid->setAccessibleName("@1503");
  list_row->addWidget(p.BriefRecGrid, 1);
  auto* scroll_column = new QVBoxLayout;
  scroll_column->setSpacing(0);
  p.BriefPriorButton = new QToolButton(p.BriefPanel);
  p.BriefPriorButton->setObjectName("BriefPriorButton");
  p.BriefPriorButton->setArrowType(Qt::UpArrow);
  p.BriefRecScrollBar = new QScrollBar(Qt::Vertical, p.BriefPanel);
  p.BriefRecScrollBar->setObjectName("BriefRecScrollBar");
  p.BriefRecScrollBar->setAccessibleName("@1504");
  p.BriefNextButton = new QToolButton(p.BriefPanel);
  p.BriefNextButton->setObjectName("BriefNextButton");
  p.BriefNextButton->setArrowType(Qt::DownArrow);
  // Up and Down in the list do what the scroll bar's end buttons do.
  p.BriefPriorButton->setFocusPolicy(Qt::NoFocus);
  p.BriefNextButton->setFocusPolicy(Qt::NoFocus);
  p.BriefPriorButton->setAccessibleName("@952");
  p.BriefNextButton->setAccessibleName("@953");
  scroll_column->addWidget(p.BriefPriorButton);
  scroll_column->addWidget(p.BriefRecScrollBar, 1);
  scroll_column->addWidget(p.BriefNextButton);
  list_row->addLayout(scroll_column);
  brief->addLayout(list_row, 1);
  p.SortKeyEdit = new QLineEdit(p.BriefPanel);
  p.SortKeyEdit->setObjectName("SortKeyEdit");
  p.SortKeyEdit->setAccessibleName("@1505");
  brief->addWidget(p.SortKeyEdit);

  // Display area: the full record and the relations.
  p.DisplayPageControl = new QTabWidget(p.LowerSplitter);
  p.DisplayPageControl->setObjectName("DisplayPageControl");
  p.DisplayPageControl->setAccessibleName("@89");
  p.DisplayPage = new QWidget;
  p.DisplayPage->setObjectName("DisplayPage");
  p.DisplayPageControl->addTab(p.DisplayPage, "@71");
  p.RelationPage = new QWidget;
  p.RelationPage->setObjectName("RelationPage");
  p.DisplayPageControl->addTab(p.RelationPage, "@760");
  return p;
}

void FitColumnTitles(const MainPanels& panels) {
  QTableWidget* dictionary = panels.DictionStringGrid;
  const QHeaderView* header = dictionary->horizontalHeader();
  for (int column : {0, 1})
    dictionary->setColumnWidth(column, std::max(dictionary->columnWidth(column), header->sectionSizeHint(column)));
}

void ApplyDefaultPanelSizes(const MainPanels& panels, QSize window) {
  using Sizes = DefaultLayoutSizes;
  panels.MainSplitter->setSizes({Sizes::kUpperPanelHeight, std::max(1, window.height() - Sizes::kUpperPanelHeight)});
  // The dictionary and the rubricator take turns left of the query area: each keeps the same width.
  QList<int> upper(panels.UpperSplitter->count(), std::max(1, window.width() - Sizes::kQueryAreaWidth));
  upper[panels.UpperSplitter->indexOf(panels.QueryArea)] = Sizes::kQueryAreaWidth;
  panels.UpperSplitter->setSizes(upper);
  panels.LowerSplitter->setSizes({std::max(1, window.width() - Sizes::kDisplayAreaWidth), Sizes::kDisplayAreaWidth});
}

}  // namespace talum
