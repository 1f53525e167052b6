#pragma once
// The thesaurus page of the multi-source search: the word search over the
// thesaurus TEZ (its rows ticked when their level allows) and the hierarchy of
// descriptors, expanded node by node from the top terms.

#include <QWidget>

#include <string>
#include <vector>

#include "records/word_split.h"
#include "search/qt_tick_grid.h"
#include "search/thesaurus.h"
#include "search/ticked_terms.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace talum {

class Workstation;

class ThesaurusPage : public QWidget {
  Q_OBJECT

 public:
  enum Page { kFragmentPage, kHierarchyPage };

  ThesaurusPage(Workstation& workstation, TickedTerms& ticked, QWidget* parent = nullptr);

  // Chooses the source: the fragment page shown empty, the key box cleared.
  void Prepare(int select_level, const LetterSet* letters);
  void SearchWords();
  // Clears the hierarchy and builds its top level, its first node selected.
  void BuildTop();
  // Expands `node` (reading its children once).
  void Expand(QTreeWidgetItem* node);
  // Shows the term in the hierarchy: its chain of broader terms walked from the
  // top, the term's node selected; false when the walk did not reach it.
  bool ShowInHierarchy(const TezTerm& term);
  // Ticks or unticks a row of the word search or a node of the hierarchy.
  void ToggleRow(int row);
  void ToggleNode(QTreeWidgetItem* node);
  void RefreshTicks();
  // The tree button: on the fragment page it shows the current row's
  // descriptor in the hierarchy, on the hierarchy page it rebuilds the top.
  void TreeClick();
  // The MFN of the current row or node, 0 for none.
  int CurrentMfn() const;
  void ShowPage(Page page);

  TezSearch Search();
  const std::vector<TezTerm>& rows() const { return rows_; }
  QTableWidget* fragmentGrid() const { return TezFragStringGrid; }
  QTreeWidget* tree() const { return TezTreeView; }
  QComboBox* fragmentBox() const { return TezFragComboBox; }
  QLineEdit* keyEdit() const { return TezKeyEdit; }
  QPushButton* treeButton() const { return TezTreeBitBtn; }
  QPushButton* completeButton() const { return TezCompleteBitBtn; }
  QPushButton* selectedButton() const { return TezSelectedBitBtn; }
  Page page() const;
  int selectLevel() const { return select_level_; }

 signals:
  void tickedChanged();
  void listRequested();
  void fullViewRequested(int mfn);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowRows();
  void KeyTyped();
  void RowChosen();
  QTreeWidgetItem* MakeNode(const TezTerm& term, int depth);
  bool NodeTickable(const QTreeWidgetItem* node) const;

  Workstation& workstation_;
  TickedTerms& ticked_;
  int select_level_ = 0;
  const LetterSet* letters_ = nullptr;
  std::vector<TezTerm> rows_;
  bool building_ = false;

  QStackedWidget* TezPageControl;
  QComboBox* TezFragComboBox;
  QPushButton* TezFragBitBtn;
  QLineEdit* TezKeyEdit;
  TickGrid* TezFragStringGrid;
  QTreeWidget* TezTreeView;
  QPushButton* TezSelectedBitBtn;
  QPushButton* TezCompleteBitBtn;
  QPushButton* TezTreeBitBtn;
};

}  // namespace talum
