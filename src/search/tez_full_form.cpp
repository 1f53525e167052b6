/*
 * Shows one thesaurus record as a list of checkable lines beside a formatted text pane, and keeps
 * the shared TickedTerms in step with the check boxes. Open stores the select level, fills the
 * format selector and calls ShowRecord. ShowRecord reads the record, builds `lines_` with
 * TezViewLines, rebuilds the list with `filling_` set, then shows the formatted text. Row changes
 * enable the two buttons, check changes tick or untick terms, the related button calls ShowRecord
 * again for another record, and the tree button closes the dialog and emits showInTree. Every
 * handler relies on list row i matching `lines_[i]`.
 */
#include "search/tez_full_form.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "records/record.h"
#include "search/qt_full_view_frame.h"
#include "search/qt_vocabulary_widgets.h"
#include "search/vocabulary_requests.h"
#include "station/workstation.h"

namespace talum {
namespace {

constexpr int kRelated = 799;
constexpr int kTree = 298;
// TezViewLines always puts a title first and the record's own term second, so only rows from 2 on
// name other terms that the related button can open.
constexpr int kFirstRelatedLine = 2;

}  // namespace

TTezFullForm::TTezFullForm(Workstation& workstation, TickedTerms& ticked, QWidget* parent)
    : QDialog(parent), workstation_(workstation), ticked_(ticked) {
  setObjectName("TezFullForm");
  RelBitBtn = MakeVocabularyButton(this, "RelBitBtn", kRelated);
  TezTreeBitBtn = MakeVocabularyButton(this, "TezTreeBitBtn", kTree);
  const FullViewFrame frame = BuildFullViewFrame(*this, workstation_, "TezFullCheckListBox", {RelBitBtn, TezTreeBitBtn});
  TezFullCheckListBox = frame.lines;
  FormatComboBox = frame.formats;
  TextPane = frame.text;

  // Both the tree-button handler below and RelatedClick read the current row, so they act on the
  // line that LineChosen last accepted.
  connect(TezFullCheckListBox, &QListWidget::currentRowChanged, this, &TTezFullForm::LineChosen);
  connect(TezFullCheckListBox, &QListWidget::itemChanged, this, &TTezFullForm::LineChanged);
  connect(FormatComboBox, &QComboBox::currentIndexChanged, this, &TTezFullForm::ShowText);
  connect(RelBitBtn, &QPushButton::clicked, this, &TTezFullForm::RelatedClick);
  // A term the search cannot find gives mfn 0, and the dialog then stays open. Otherwise accept()
  // ends the modal run and the signal hands the found record on.
  connect(TezTreeBitBtn, &QPushButton::clicked, this, [this] {
    const int row = TezFullCheckListBox->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= lines_.size()) return;
    const TezTerm term = FindTezTerm(ServerThesaurusSearch(workstation_.engine()), lines_[static_cast<size_t>(row)].text);
    if (term.mfn <= 0) return;
    accept();
    emit showInTree(term);
  });
}

int TTezFullForm::Open(int mfn, int select_level) {
  // Returns 0 without showing anything when the MFN is below 1, the workstation is busy or the
  // record cannot be read. `select_level_` is stored before ShowRecord because TezViewLines needs
  // it.
  if (mfn <= 0 || workstation_.Busy()) return 0;
  select_level_ = select_level;
  FillFormatSelector(workstation_, FormatComboBox, std::string(kThesaurus));
  if (!ShowRecord(mfn)) return 0;
  return exec();
}

bool TTezFullForm::ShowRecord(int mfn) {
  const std::optional<std::vector<AnswerList>> records = ReadRecords(workstation_.engine(), kThesaurus, {mfn});
  // The MFN check rejects the empty record that ReadRecords gives for an MFN the server did not
  // return. On failure `mfn_`, `record_` and `lines_` keep the previous record.
  if (!records || records->empty() || RecMfn(records->front()) != mfn) return false;
  mfn_ = mfn;
  record_ = records->front();
  const TezSearch search = ServerThesaurusSearch(workstation_.engine());
  // One search object serves every level lookup of this fill. A term that has no record gives
  // level -1, which TezTickable never accepts when the select level is above 0.
  lines_ = TezViewLines(
      record_, select_level_, [this](int n) { return workstation_.Message(n); },
      [&search](const std::string& term) {
        const TezTerm found = FindTezTerm(search, term);
        return found.mfn > 0 ? found.level : -1;
      });
  // setCheckState below fires itemChanged. Without this flag, LineChanged would toggle every term
  // whose check state is being restored.
  filling_ = true;
  TezFullCheckListBox->clear();
  for (size_t i = 0; i < lines_.size(); ++i) {
    const TezViewLine& line = lines_[i];
    if (line.title) {
      const bool next_tickable = i + 1 < lines_.size() && lines_[i + 1].tickable;
      // A title is red when the line after it can be ticked and blue when it cannot.
      AddTitleLine(TezFullCheckListBox, VocabularyText(line.text), next_tickable ? Qt::red : Qt::blue, true);
      continue;
    }
    QListWidgetItem* item = AddRecordLine(TezFullCheckListBox, VocabularyText(line.text), line.tickable);
    // The check box shows whether the term is already in `ticked_`, so terms ticked elsewhere
    // appear checked.
    if (line.tickable) item->setCheckState(ticked_.IndexOfTerm(line.text) >= 0 ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
  // Row 1 is the own term, so the view opens on it rather than on the first title. This also runs
  // LineChosen, which sets the buttons.
  TezFullCheckListBox->setCurrentRow(1);
  ShowText();
  return true;
}

void TTezFullForm::LineChosen(int row) {
  const bool line = row >= 0 && static_cast<size_t>(row) < lines_.size();
  // When MovePastTitle returns true, the handler stops without recording the row or changing the
  // buttons.
  if (MovePastTitle(TezFullCheckListBox, row, last_row_, line && lines_[static_cast<size_t>(row)].title)) return;
  last_row_ = row;
  // The related button needs a named term (row 2 or later), and the tree button needs a tickable
  // line.
  RelBitBtn->setEnabled(line && row >= kFirstRelatedLine);
  TezTreeBitBtn->setEnabled(line && lines_[static_cast<size_t>(row)].tickable);
}

void TTezFullForm::LineChanged(QListWidgetItem* item) {
  if (filling_) return;
  const int row = TezFullCheckListBox->row(item);
  if (row < 0 || static_cast<size_t>(row) >= lines_.size() || !lines_[static_cast<size_t>(row)].tickable) return;
  const std::string& term = lines_[static_cast<size_t>(row)].text;
  // Toggles only when the check box and `ticked_` disagree. A checked box whose term is absent
  // adds it, and a checked box whose term is already present changes nothing, so repeated
  // itemChanged signals cannot flip a term back.
  if ((item->checkState() == Qt::Checked) != (ticked_.IndexOfTerm(term) >= 0)) ticked_.ToggleTerm(term);
}

void TTezFullForm::RelatedClick() {
  const int row = TezFullCheckListBox->currentRow();
  // Rows 0 and 1 are the title and the own term, and a busy workstation is not asked to search.
  if (row < kFirstRelatedLine || static_cast<size_t>(row) >= lines_.size() || workstation_.Busy()) return;
  const TezTerm term = FindTezTerm(ServerThesaurusSearch(workstation_.engine()), lines_[static_cast<size_t>(row)].text);
  // A term with no record leaves the current view as it is.
  if (term.mfn > 0) ShowRecord(term.mfn);
}

void TTezFullForm::ShowText() {
  // Does nothing until a record has been shown, because any change to the format index before the
  // first ShowRecord has no record to format.
  if (mfn_ > 0) ShowFormattedRecord(workstation_, TextPane, FormatComboBox, std::string(kThesaurus), record_);
}

}  // namespace talum
