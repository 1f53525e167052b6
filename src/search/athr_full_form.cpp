/*
 * A modal dialog that shows one authority record as a check list of title and heading lines, built
 * by AuthorityViewLines, beside the record formatted with the chosen display format. Open binds
 * the AuthorityBrowser that every later record read, text and look-up goes through, so it must run
 * first. Ticking a heading line adds it to the shared TickedTerms or removes it, and ShowTicks
 * then redraws every tick from that list. `filling_` keeps the item-change handler out while the
 * code sets items itself. The related button reloads the view in place with another record. The
 * dictionary button passes a key text to the caller and closes the dialog.
 */
#include "search/athr_full_form.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "records/record.h"
#include "search/authority_browser.h"
#include "search/qt_full_view_frame.h"
#include "search/qt_vocabulary_widgets.h"
#include "search/ticked_terms.h"
#include "station/message_numbers.h"
#include "station/workstation.h"

namespace talum {
namespace {

constexpr int kRelated = 799;
constexpr int kToDictionaryCaption = 800;
constexpr int kNotFound = 153;

// Title colours by the field they open.
QColor TitleColour(int tag) {
  switch (tag) {
    case kSeeTag:
      return Qt::darkGreen;
    case kSeeAlsoTag:
      return Qt::blue;
    default:
      return Qt::red;
  }
}

}  // namespace

TAthrFullForm::TAthrFullForm(Workstation& workstation, TickedTerms& ticked, QWidget* parent)
    : QDialog(parent), workstation_(workstation), ticked_(ticked) {
  setObjectName("AthrFullForm");
  RelBitBtn = MakeVocabularyButton(this, "RelBitBtn", kRelated);
  DicBitBtn = MakeVocabularyButton(this, "DicBitBtn", kToDictionaryCaption);
  const FullViewFrame frame = BuildFullViewFrame(*this, workstation_, "AthrFullCheckListBox", {RelBitBtn, DicBitBtn});
  AthrFullCheckListBox = frame.lines;
  FormatComboBox = frame.formats;
  TextPane = frame.text;

  connect(AthrFullCheckListBox, &QListWidget::currentRowChanged, this, &TAthrFullForm::LineChosen);
  connect(AthrFullCheckListBox, &QListWidget::itemChanged, this, &TAthrFullForm::LineChanged);
  // Switching the display format re-renders the current record. Before Open, or when the record
  // cannot be read, nothing happens.
  connect(FormatComboBox, &QComboBox::currentIndexChanged, this, [this] {
    if (browser_ != nullptr && browser_->Record(mfn_) != nullptr)
      ShowFormattedRecord(workstation_, TextPane, FormatComboBox, browser_->params().database,
                          *browser_->Record(mfn_));
  });
  connect(RelBitBtn, &QPushButton::clicked, this, &TAthrFullForm::RelatedClick);
  connect(DicBitBtn, &QPushButton::clicked, this, &TAthrFullForm::ToDictionaryClick);
}

int TAthrFullForm::Open(AuthorityBrowser& browser, int mfn, const std::string& text,
                        std::function<void(const std::string& key)> to_dictionary) {
  // Returns 0 without showing anything when the mfn is not positive or the workstation is busy.
  if (mfn <= 0 || workstation_.Busy()) return 0;
  // The selector is cleared only when another browser or database comes in, so the formats offered
  // always belong to `database_shown_`.
  if (browser_ != &browser || browser.params().database != database_shown_) FormatComboBox->clear();
  browser_ = &browser;
  database_shown_ = browser.params().database;
  to_dictionary_ = std::move(to_dictionary);
  FillFormatSelector(workstation_, FormatComboBox, database_shown_);
  // A record that cannot be read ends Open with 0 before the dialog appears.
  if (!ShowRecord(mfn, text)) return 0;
  return exec();
}

bool TAthrFullForm::ShowRecord(int mfn, const std::string& text) {
  AnswerList* record = browser_ ? browser_->Record(mfn) : nullptr;
  if (record == nullptr) return false;
  mfn_ = mfn;
  lines_ = AuthorityViewLines(
      *record, browser_->params().LinkedAreSeeAlso(), [this](int n) { return workstation_.Message(n); },
      [this, mfn](int tag, int occurrence) { return browser_->DisplayText(mfn, tag, occurrence); });
  // Clearing and adding items fires itemChanged. `filling_` makes LineChanged ignore those events
  // so the ticked list is not touched.
  filling_ = true;
  AthrFullCheckListBox->clear();
  // Row 1 is the first heading line, right after its title at row 0. A later non-title line
  // showing `text` moves the selection there.
  int selected = 1;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const AuthorityViewLine& line = lines_[i];
    if (line.title) {
      AddTitleLine(AthrFullCheckListBox, VocabularyText(line.text), TitleColour(line.tag), line.tag == kHeadingTag);
      continue;
    }
    AddRecordLine(AthrFullCheckListBox, VocabularyText(line.text), true);
    if (line.text == text && selected == 1) selected = static_cast<int>(i);
  }
  filling_ = false;
  ShowTicks();
  // Setting the row runs LineChosen, which steps off title rows and sets the related button.
  AthrFullCheckListBox->setCurrentRow(selected);
  ShowFormattedRecord(workstation_, TextPane, FormatComboBox, browser_->params().database, *record);
  return true;
}

// List rows map one to one onto `lines_`. Each heading line is ticked exactly when its display
// text is among the ticked headings.
void TAthrFullForm::ShowTicks() {
  filling_ = true;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].title) continue;
    AthrFullCheckListBox->item(static_cast<int>(i))
        ->setCheckState(ticked_.IndexOfHeading(lines_[i].text) >= 0 ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
}

void TAthrFullForm::LineChosen(int row) {
  const bool line = row >= 0 && static_cast<size_t>(row) < lines_.size();
  // When MovePastTitle reports that it has dealt with the row (it is told whether the row is a
  // title), nothing else is done. `last_row_` keeps the previous real row.
  if (MovePastTitle(AthrFullCheckListBox, row, last_row_, line && lines_[static_cast<size_t>(row)].title)) return;
  last_row_ = row;
  const int tag = line ? lines_[static_cast<size_t>(row)].tag : 0;
  // Only see-also and linked lines can be followed, matching the check in RelatedClick.
  RelBitBtn->setEnabled(tag == kSeeAlsoTag || tag == kLinkedTag);
}

void TAthrFullForm::LineChanged(QListWidgetItem* item) {
  // Ignores changes made while filling, and any change before a browser is bound.
  if (filling_ || browser_ == nullptr) return;
  const int row = AthrFullCheckListBox->row(item);
  if (row < 0 || static_cast<size_t>(row) >= lines_.size() || lines_[static_cast<size_t>(row)].title) return;
  const AuthorityViewLine& line = lines_[static_cast<size_t>(row)];
  const int index = ticked_.IndexOfHeading(line.text);
  // A check state that already matches the list needs no change. This also prevents a second add
  // or a removal of a missing heading.
  if ((item->checkState() == Qt::Checked) == (index >= 0)) return;
  if (index >= 0) {
    ticked_.RemoveAt(index);
  } else {
    // Stores the display text together with the term text that goes into the search expression.
    ticked_.Add(line.text, browser_->TermText(mfn_, line.tag, line.occurrence));
  }
  // All ticks are redrawn, since other lines may show the same text.
  ShowTicks();
}

void TAthrFullForm::RelatedClick() {
  const int row = AthrFullCheckListBox->currentRow();
  if (browser_ == nullptr || row < 0 || static_cast<size_t>(row) >= lines_.size() || workstation_.Busy()) return;
  const AuthorityViewLine line = lines_[static_cast<size_t>(row)];
  if (line.tag != kSeeAlsoTag && line.tag != kLinkedTag) return;
  // Looks up the line's key text in the dictionary. The heading found must show the same display
  // text as the line; otherwise the not-found message is shown and the view stays as it is.
  const std::optional<HeadingRow> related = browser_->Related(browser_->KeyText(mfn_, line.tag, line.occurrence));
  if (!related || related->text != line.text) {
    workstation_.prompt().Tell(workstation_.Message(msg::kErrorCaption), workstation_.Message(kNotFound),
                               PromptIcon::kExclamation);
    return;
  }
  ShowRecord(related->mfn, related->text);
}

void TAthrFullForm::ToDictionaryClick() {
  const int row = AthrFullCheckListBox->currentRow();
  if (browser_ == nullptr || row < 0 || static_cast<size_t>(row) >= lines_.size()) return;
  const AuthorityViewLine& line = lines_[static_cast<size_t>(row)];
  // The callback is optional, but the dialog closes with kToDictionary either way.
  if (to_dictionary_) to_dictionary_(browser_->KeyText(mfn_, line.tag, line.occurrence));
  done(kToDictionary);
}

}  // namespace talum
