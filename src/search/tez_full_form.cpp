#include "search/tez_full_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "records/record.h"
#include "search/qt_vocabulary_widgets.h"
#include "search/vocabulary_requests.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"

namespace talum {
namespace {

constexpr int kCaption = 762;
constexpr int kFormatLabel = 72;
constexpr int kRelated = 799;
constexpr int kTree = 298;
constexpr int kClose = 90;
constexpr int kFirstRelatedLine = 2;

}  // namespace

TTezFullForm::TTezFullForm(Workstation& workstation, TickedTerms& ticked, QWidget* parent)
    : QDialog(parent), workstation_(workstation), ticked_(ticked) {
  setObjectName("TezFullForm");
  setWindowTitle(MessageRef(kCaption));
  TezFullCheckListBox = new QListWidget(this);
  TezFullCheckListBox->setObjectName("TezFullCheckListBox");
  TezFullCheckListBox->setAccessibleName(VocabularyText(workstation_.Message(kCaption)));
  FormatComboBox = new QComboBox(this);
  FormatComboBox->setObjectName("FormatComboBox");
  FormatComboBox->setAccessibleName(VocabularyText(workstation_.Message(kFormatLabel)));
  TextPane = new QTextBrowser(this);
  TextPane->setObjectName("TextPane");
  TextPane->setAccessibleName(VocabularyText(workstation_.Message(kCaption)));
  RelBitBtn = MakeVocabularyButton(this, "RelBitBtn", kRelated);
  TezTreeBitBtn = MakeVocabularyButton(this, "TezTreeBitBtn", kTree);
  CloseBitBtn = MakeVocabularyButton(this, "CloseBitBtn", kClose);

  auto* text_side = new QWidget;
  auto* text_layout = new QVBoxLayout(text_side);
  text_layout->setContentsMargins(0, 0, 0, 0);
  auto* format_row = new QHBoxLayout;
  format_row->addWidget(MakeBuddyLabel(text_side, kFormatLabel, FormatComboBox));
  format_row->addWidget(FormatComboBox, 1);
  text_layout->addLayout(format_row);
  text_layout->addWidget(TextPane, 1);
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(TezFullCheckListBox);
  splitter->addWidget(text_side);
  auto* buttons = ButtonRow({RelBitBtn, TezTreeBitBtn, CloseBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);
  resize(820, 480);

  connect(TezFullCheckListBox, &QListWidget::currentRowChanged, this, &TTezFullForm::LineChosen);
  connect(TezFullCheckListBox, &QListWidget::itemChanged, this, &TTezFullForm::LineChanged);
  connect(TezFullCheckListBox, &QListWidget::itemDoubleClicked, this, &TurnTick);
  connect(FormatComboBox, &QComboBox::currentIndexChanged, this, &TTezFullForm::ShowText);
  connect(RelBitBtn, &QPushButton::clicked, this, &TTezFullForm::RelatedClick);
  connect(TezTreeBitBtn, &QPushButton::clicked, this, [this] {
    const int row = TezFullCheckListBox->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= lines_.size()) return;
    const TezTerm term = FindTezTerm(ServerThesaurusSearch(workstation_.engine()), lines_[static_cast<size_t>(row)].text);
    if (term.mfn <= 0) return;
    accept();
    emit showInTree(term);
  });
  connect(CloseBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(VocabularyText(workstation_.files().fonts.face)));
}

int TTezFullForm::Open(int mfn, int select_level) {
  if (mfn <= 0 || workstation_.Busy()) return 0;
  select_level_ = select_level;
  FillFormatSelector(workstation_, FormatComboBox, std::string(kThesaurus));
  if (!ShowRecord(mfn)) return 0;
  return exec();
}

bool TTezFullForm::ShowRecord(int mfn) {
  const std::optional<std::vector<AnswerList>> records = ReadRecords(workstation_.engine(), kThesaurus, {mfn});
  if (!records || records->empty() || RecMfn(records->front()) != mfn) return false;
  mfn_ = mfn;
  record_ = records->front();
  const TezSearch search = ServerThesaurusSearch(workstation_.engine());
  lines_ = TezViewLines(
      record_, select_level_, [this](int n) { return workstation_.Message(n); },
      [&search](const std::string& term) {
        const TezTerm found = FindTezTerm(search, term);
        return found.mfn > 0 ? found.level : -1;
      });
  filling_ = true;
  TezFullCheckListBox->clear();
  for (size_t i = 0; i < lines_.size(); ++i) {
    const TezViewLine& line = lines_[i];
    auto* item = new QListWidgetItem(VocabularyText(line.text), TezFullCheckListBox);
    if (line.title) {
      item->setFlags(Qt::NoItemFlags);
      const bool next_tickable = i + 1 < lines_.size() && lines_[i + 1].tickable;
      item->setForeground(next_tickable ? Qt::red : Qt::blue);
      QFont bold = item->font();
      bold.setBold(true);
      item->setFont(bold);
    } else if (line.tickable) {
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(ticked_.IndexOfTerm(line.text) >= 0 ? Qt::Checked : Qt::Unchecked);
    } else {
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
  }
  filling_ = false;
  TezFullCheckListBox->setCurrentRow(1);
  ShowText();
  return true;
}

void TTezFullForm::LineChosen(int row) {
  const bool line = row >= 0 && static_cast<size_t>(row) < lines_.size();
  if (MovePastTitle(TezFullCheckListBox, row, last_row_, line && lines_[static_cast<size_t>(row)].title)) return;
  last_row_ = row;
  RelBitBtn->setEnabled(line && row >= kFirstRelatedLine);
  TezTreeBitBtn->setEnabled(line && lines_[static_cast<size_t>(row)].tickable);
}

void TTezFullForm::LineChanged(QListWidgetItem* item) {
  if (filling_) return;
  const int row = TezFullCheckListBox->row(item);
  if (row < 0 || static_cast<size_t>(row) >= lines_.size() || !lines_[static_cast<size_t>(row)].tickable) return;
  const std::string& term = lines_[static_cast<size_t>(row)].text;
  if ((item->checkState() == Qt::Checked) != (ticked_.IndexOfTerm(term) >= 0)) ticked_.ToggleTerm(term);
}

void TTezFullForm::RelatedClick() {
  const int row = TezFullCheckListBox->currentRow();
  if (row < kFirstRelatedLine || static_cast<size_t>(row) >= lines_.size() || workstation_.Busy()) return;
  const TezTerm term = FindTezTerm(ServerThesaurusSearch(workstation_.engine()), lines_[static_cast<size_t>(row)].text);
  if (term.mfn > 0) ShowRecord(term.mfn);
}

void TTezFullForm::ShowText() {
  if (mfn_ > 0) ShowFormattedRecord(workstation_, TextPane, FormatComboBox, std::string(kThesaurus), record_);
}

}  // namespace talum
