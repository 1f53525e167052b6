#pragma once
// The thesaurus full view `TTezFullForm`: the lines of a term's record (its
// relations ticked like any term), the record formatted with a display format
// of the thesaurus, and the related button that moves the view to the record
// of the selected term.

#include <QDialog>

#include <vector>

#include "records/answer_list.h"
#include "search/thesaurus.h"
#include "search/thesaurus_view.h"
#include "search/ticked_terms.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;

namespace talum {

class Workstation;

class TTezFullForm : public QDialog {
  Q_OBJECT

 public:
  TTezFullForm(Workstation& workstation, TickedTerms& ticked, QWidget* parent = nullptr);

  // Shown modally for the record `mfn` (nothing for an MFN below 1).
  int Open(int mfn, int select_level);
  // Makes the record `mfn` the record of the view; false when it cannot be read.
  bool ShowRecord(int mfn);
  // The selected line's term becomes the record of the view.
  void RelatedClick();

  int mfn() const { return mfn_; }
  const std::vector<TezViewLine>& lines() const { return lines_; }
  QListWidget* list() const { return TezFullCheckListBox; }
  QComboBox* formatSelector() const { return FormatComboBox; }
  QTextBrowser* textPane() const { return TextPane; }
  QPushButton* relatedButton() const { return RelBitBtn; }
  QPushButton* treeButton() const { return TezTreeBitBtn; }

 signals:
  // The tree button: the selected term's record, to be shown in the hierarchy.
  void showInTree(const TezTerm& term);

 private:
  void ShowText();
  void LineChosen(int row);
  void LineChanged(QListWidgetItem* item);

  Workstation& workstation_;
  TickedTerms& ticked_;
  int select_level_ = 0;
  int mfn_ = 0;
  AnswerList record_;
  std::vector<TezViewLine> lines_;
  bool filling_ = false;
  int last_row_ = 0;

  QListWidget* TezFullCheckListBox;
  QComboBox* FormatComboBox;
  QTextBrowser* TextPane;
  QPushButton* RelBitBtn;
  QPushButton* TezTreeBitBtn;
};

}  // namespace talum
