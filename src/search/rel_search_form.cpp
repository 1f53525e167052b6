/*
 * Lists the similarity kinds of a database in a modal dialog and returns the one chosen. SetKinds
 * stores the kinds and fills the list. Choose, called after it, makes the first entry current and
 * maps the chosen row back to the stored kinds by index. That mapping holds because the list is
 * filled from kinds_ in order.
 */
#include "search/rel_search_form.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "station/message_numbers.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"

namespace talum {
namespace {

constexpr int kCaption = 101;
constexpr int kNoKinds = 166;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

TRelSearchForm::TRelSearchForm(Workstation& workstation, QWidget* parent)
    : QDialog(parent), workstation_(workstation) {
  setObjectName("RelSearchForm");
  setWindowTitle("@101");
  RelListBox = new QListWidget(this);
  RelListBox->setObjectName("RelListBox");
  RelListBox->setAccessibleName(Text(workstation_.Message(kCaption)));
  RunBitBtn = NamedButton("@47", "RunBitBtn", this);
  RunBitBtn->setDefault(true);
  CancelBitBtn = NamedButton("@92", "CancelBitBtn", this);
  auto* buttons = ButtonRow({RunBitBtn, CancelBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RelListBox, 1);
  layout->addLayout(buttons);
  resize(420, 300);
  // Run closes the dialog as accepted only while a row is current.
  connect(RunBitBtn, &QPushButton::clicked, this, [this] {
    if (RelListBox->currentRow() >= 0) accept();
  });
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  // A double click clicks Run, so it passes the same check.
  connect(RelListBox, &QListWidget::itemDoubleClicked, RunBitBtn, &QPushButton::click);
  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
}

void TRelSearchForm::SetKinds(const std::string& database, const std::vector<SimilarityKind>& kinds) {
  // The list is kept when the same non-empty database comes again and the list holds as many rows
  // as kinds stored. In that case the kinds passed in are not used.
  if (database == database_ && RelListBox->count() == static_cast<int>(kinds_.size()) && !database_.empty()) return;
  database_ = database;
  kinds_ = kinds;
  RelListBox->clear();
  for (const SimilarityKind& kind : kinds_) RelListBox->addItem(Text(kind.name));
}

std::optional<SimilarityKind> TRelSearchForm::Choose() {
  if (kinds_.empty()) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(kNoKinds),
                               PromptIcon::kExclamation);
    return std::nullopt;
  }
  RelListBox->setCurrentRow(0);
  RelListBox->setFocus();
  // A rejected dialog or no current row returns nothing.
  if (exec() != QDialog::Accepted || RelListBox->currentRow() < 0) return std::nullopt;
  return kinds_[static_cast<size_t>(RelListBox->currentRow())];
}

}  // namespace talum
