#pragma once
// The value picker `TAdvEntryForm` of the worksheet form: one page per input
// mode, a menu (1), a dictionary of the server (2), a multi-line text (4) or a
// tree (6), above a key field that finds a row, a term or a node as the reader
// types. It returns the picked value; the worksheet form spreads it over its
// elements. The rules are in reader/picker_menu.h, reader/picker_tree.h and
// reader/worksheet.h.

#include <QDialog>

#include <memory>
#include <optional>
#include <string>

#include "reader/picker_menu.h"
#include "reader/picker_tree.h"
#include "reader/qt_worksheet_helpers.h"
#include "reader/worksheet.h"
#include "station/workstation.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace talum {

class TAdvEntryForm : public QDialog {
  Q_OBJECT

 public:
  TAdvEntryForm(Workstation& workstation, const WorksheetHelpers& helpers, QWidget* parent = nullptr);
  ~TAdvEntryForm() override;

  // Shows the page of `element`'s mode with `current` (UTF-8) and waits: the
  // value on OK, nothing when cancelled. Menus, trees and dictionaries named
  // without a database are those of `database`.
  std::optional<std::string> Pick(const WorksheetElement& element, const std::string& database,
                                  const std::string& current);

  QLineEdit* keyEdit() const { return KeyEdit; }
  QStackedWidget* pages() const { return PageControl; }
  QTableWidget* menuGrid() const { return MenuStringGrid; }
  QTableWidget* dictionGrid() const { return DictionStringGrid; }
  QPlainTextEdit* memo() const { return MemoEdit; }
  QTreeWidget* tree() const { return TreeView; }
  QPushButton* okButton() const { return OKBitBtn; }
  QPushButton* cancelButton() const { return CancelBitBtn; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildDictionaryPage(QWidget* page);
  void ShowMenuPage(const WorksheetElement& element, const std::string& database, const std::string& current);
  void ShowDictionaryPage(const WorksheetElement& element, const std::string& database, const std::string& current);
  void ShowTreePage(const WorksheetElement& element, const std::string& database, const std::string& current);
  void FillMenuGrid();
  void MenuHeaderClick(int section);
  void SelectMenuRow(int row);
  void SelectNode(int node);
  void MarkFolders();
  void KeyEditChange(const QString& text);
  void OKBitBtnClick();
  std::optional<std::string> DictionaryValue();

  Workstation& workstation_;
  WorksheetHelpers helpers_;
  int mode_ = kModeText;
  std::unique_ptr<PickerMenu> menu_;
  std::unique_ptr<IndentedTree> tree_;
  std::string separator_;
  DictionaryReference dictionary_reference_;
  std::unique_ptr<PickerDictionary> dictionary_;
  std::string value_;
  QWidget* first_focus_ = nullptr;  // focused once the page is shown

  QLabel* KeyLabel;
  QLineEdit* KeyEdit;
  QStackedWidget* PageControl;
  QTableWidget* MenuStringGrid;
  QTableWidget* DictionStringGrid;
  QPushButton* LineBackButton;
  QPushButton* LineForwardButton;
  QToolButton* PageUpButton;
  QToolButton* PageDownButton;
  QPlainTextEdit* MemoEdit;
  QTreeWidget* TreeView;
  QPushButton* OKBitBtn;
  QPushButton* CancelBitBtn;
};

}  // namespace talum
