#pragma once
// The rubricator panel of the main window, shown instead of the dictionary
// for a rubricator search kind: the tree `RubListBox` of rubrics with their
// counts in the current database, the table `RubGrid` of see-also rubrics or
// rubrics found by a fragment of words, the key field that locates a typed
// code, and the buttons below. A leaf's code goes into the query like a
// dictionary term. The rules live in search/rubric_tree.h and search/rubricator.h.

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "search/rubric_tree.h"
#include "search/rubricator.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;

namespace talum {

class RubricItemDelegate;
class TRubFragForm;
class Workstation;

class RubricatorPanel : public QObject {
  Q_OBJECT

 public:
  struct Settings {
    int pause_ms = 300;          // DictionSence
    int min_keyword_length = 4;  // MinLKeyWord
  };
  // Builds the panel into `page` (which it lays out); `take_code` puts a
  // rubric's code into the query.
  RubricatorPanel(Workstation& workstation, QWidget* page, std::function<void(const std::string&)> take_code,
                  QObject* parent);
  ~RubricatorPanel() override;

  // The profile's settings, after the log-in.
  void ApplyProfile(const RubricatorSettings& rubricator, const Settings& settings);
  // A rubricator kind was chosen in `database`: the tree page with the top level, the key field focused.
  void Show(const std::string& database);

  // Item action on the tree's current item (Enter, double click, the step button).
  void ItemAction();
  // The see-also button.
  void SeeAlso();
  // The fragment button.
  void Fragment();
  // The switch between the tree and the table.
  void Switch();
  // The table's row: Enter takes its code.
  void TakeTableCode();

  const RubricTree& tree() const { return *tree_; }
  QListWidget* treeList() const { return RubListBox; }
  QTableWidget* table() const { return RubGrid; }
  QLineEdit* keyField() const { return RubFindKeyEdit; }
  QLineEdit* sourceField() const { return RubEdit; }
  QPushButton* switchButton() const { return RubOutBitBtn; }
  bool tablePageShown() const;
  TRubFragForm* fragmentWindow() const { return frag_form_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillTree(int select);
  void ShowTreePage();
  int CurrentItem() const;
  void LocateTyped();
  void FillTable(const std::vector<Rubric>& rubrics);
  bool TreeOrTableKey(QKeyEvent* key, bool table);

  Workstation& workstation_;
  std::function<void(const std::string&)> take_code_;
  RubricatorSettings rubricator_;
  Settings settings_;
  std::unique_ptr<EngineRubricSource> source_;
  std::unique_ptr<RubricTree> tree_;
  RubricItemDelegate* tree_delegate_;
  QStackedWidget* RubPages;
  QListWidget* RubListBox;
  QWidget* TablePage;
  QLabel* RubLabel;
  QLineEdit* RubEdit;
  QTableWidget* RubGrid;
  QPushButton* RubLookBitBtn;
  QPushButton* RubOutBitBtn;
  QPushButton* RubUpDownBitBtn;
  QPushButton* RubFragBitBtn;
  QPushButton* RubSelectBitBtn;
  QLineEdit* RubFindKeyEdit;
  TRubFragForm* frag_form_;
  QTimer KeyTimer;
};

}  // namespace talum
