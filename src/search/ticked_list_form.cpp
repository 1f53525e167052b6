/*
 * Modal list of the ticked headings or ticked terms, with delete, take and close buttons. Open
 * sets the kind, the TickedTerms to show and the take callback, renames and relabels the second
 * button for that kind, fills the list and runs the dialog. Delete removes the selected entry from
 * both ticked lists and refills the list. Take, by button or by activating an item, passes the
 * selected entry to the callback and ends the dialog with kTaken. Close rejects the dialog.
 */
#include "search/ticked_list_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "search/qt_vocabulary_widgets.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"

namespace talum {
namespace {

constexpr int kCaption = 710;
constexpr int kDelete = 273;
constexpr int kToDictionary = 800;
constexpr int kToTree = 298;
constexpr int kClose = 90;

}  // namespace

TTickedListForm::TTickedListForm(Workstation& workstation, QWidget* parent)
    : QDialog(parent), workstation_(workstation) {
  setObjectName("TickedListForm");
  setWindowTitle(MessageRef(kCaption));
  ListBox = new QListWidget(this);
  ListBox->setObjectName("ListBox");
  ListBox->setAccessibleName(VocabularyText(workstation_.Message(kCaption)));
  DelBitBtn = MakeVocabularyButton(this, "DelBitBtn", kDelete);
  // The object name given here is replaced in Open to match the kind.
  TakeBitBtn = MakeVocabularyButton(this, "DicBitBtn", kToDictionary);
  CloseBitBtn = MakeVocabularyButton(this, "CloseBitBtn", kClose);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {DelBitBtn, TakeBitBtn, CloseBitBtn}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox, 1);
  layout->addLayout(buttons);
  resize(480, 320);
  connect(DelBitBtn, &QPushButton::clicked, this, &TTickedListForm::DeleteClick);
  connect(TakeBitBtn, &QPushButton::clicked, this, &TTickedListForm::TakeClick);
  connect(CloseBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Activating an item takes it just as the button does.
  connect(ListBox, &QListWidget::itemActivated, this, &TTickedListForm::TakeClick);
  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(VocabularyText(workstation_.files().fonts.face)));
}

int TTickedListForm::Open(Kind kind, TickedTerms& ticked, std::function<void(const std::string& entry)> take) {
  kind_ = kind;
  ticked_ = &ticked;
  take_ = std::move(take);
  const bool headings = kind == Kind::kHeadings;
  setObjectName(kind == Kind::kHeadings ? "AthrSelForm" : kind == Kind::kThesaurus ? "TezSelForm" : "TreeSelForm");
  TakeBitBtn->setObjectName(headings ? "DicBitBtn" : kind == Kind::kThesaurus ? "TezTreeBitBtn" : "TreeTreeBitBtn");
  // Headings go to the dictionary and the thesaurus and tree kinds go to the tree, so only the
  // button's text and accessible name change with the kind.
  TakeBitBtn->setText(VocabularyText(workstation_.Message(headings ? kToDictionary : kToTree)));
  TakeBitBtn->setAccessibleName(TakeBitBtn->text());
  Fill();
  ListBox->setFocus();
  return exec();
}

void TTickedListForm::Fill() {
  ListBox->clear();
  // The headings list is used for the headings kind and the terms list for the other two kinds.
  const std::vector<std::string>& entries = kind_ == Kind::kHeadings ? ticked_->headings() : ticked_->terms();
  for (const std::string& entry : entries) ListBox->addItem(VocabularyText(entry));
  // Selecting the first row lets delete and take work without a click.
  if (ListBox->count() > 0) ListBox->setCurrentRow(0);
}

void TTickedListForm::DeleteClick() {
  const int row = ListBox->currentRow();
  // `ticked_` stays null until Open has run.
  if (row < 0 || ticked_ == nullptr) return;
  ticked_->RemoveAt(row);
  Fill();
  // The selection keeps its position, or moves to the new last row when the last row was deleted.
  // Deleting the only entry gives -1, which leaves nothing selected.
  ListBox->setCurrentRow(std::min(row, ListBox->count() - 1));
}

void TTickedListForm::TakeClick() {
  const QListWidgetItem* item = ListBox->currentItem();
  if (item == nullptr) return;
  // The entry is taken from the item's displayed text, not from the ticked list.
  std::string entry = item->text().toStdString();
  // A heading goes to the key box without its leading double quote.
  if (kind_ == Kind::kHeadings && entry.starts_with('"')) entry.erase(0, 1);
  if (take_) take_(entry);
  // Closes with kTaken even when no callback was given.
  done(kTaken);
}

}  // namespace talum
