/*
 * Shows a record's relations in a window that stays above others, with a chooser for the display
 * format whose last entry is the per-record format. The display itself is left to whatever
 * receives the formatChosen and recordWanted signals. ShowRelation stores the record to show.
 * ShowPending runs through a 1 ms timer when the window is shown or a new record arrives. It emits
 * recordWanted only when the record, database or format differs from what was last shown.
 */
#include "search/relation_full_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "station/message_numbers.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

constexpr int kDatabaseWord = 67;

}  // namespace

TRelationFullForm::TRelationFullForm(Workstation& workstation, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), workstation_(workstation) {
  setObjectName("RelationFullForm");
  setWindowTitle("@1026");
  auto* label = new QLabel("@72", this);
  RelationFormatComboBox = new TSelectorComboBox(this);
  RelationFormatComboBox->setObjectName("RelationFormatComboBox");
  label->setBuddy(RelationFormatComboBox);
  ViewPage = new QWidget(this);
  ViewPage->setObjectName("RelationViewPage");
  CloseBitBtn = new QPushButton("@90", this);
  CloseBitBtn->setObjectName("CloseBitBtn");
  // The button is not auto-default, so Enter in the window does not close it.
  CloseBitBtn->setAutoDefault(false);
  auto* top = new QHBoxLayout;
  top->addWidget(label);
  top->addWidget(RelationFormatComboBox, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(CloseBitBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(ViewPage, 1);
  layout->addLayout(bottom);
  connect(CloseBitBtn, &QPushButton::clicked, this, &QDialog::close);
  connect(RelationFormatComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0) return;
    // The second argument is true only for the last entry, the per-record format.
    emit formatChosen(RelationFormatComboBox->itemText(index), index == RelationFormatComboBox->count() - 1);
    ShowPending();
  });
  resize(600, 500);
  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(QString::fromStdString(workstation_.files().fonts.face)));
}

void TRelationFullForm::SetFormats(const std::vector<NamedItem>& formats) {
  // Signals are blocked while the list is rebuilt, so formatChosen is emitted once below rather
  // than for each item added.
  const QSignalBlocker quiet(RelationFormatComboBox);
  RelationFormatComboBox->clear();
  for (const NamedItem& format : formats) RelationFormatComboBox->addItem(QString::fromStdString(format.text));
  RelationFormatComboBox->addItem(QString::fromStdString(workstation_.Message(msg::kFormatPerRecord)));
  RelationFormatComboBox->setCurrentIndex(RelationFormatComboBox->count() - 1);
  // Resetting to -1 makes the next ShowPending redisplay, even for the same record.
  shown_format_ = -1;
  emit formatChosen(RelationFormatComboBox->currentText(), true);
}

void TRelationFullForm::ShowRelation(int position, int mfn, const QString& record, const std::string& database) {
  position_ = position;
  mfn_ = mfn;
  record_ = record;
  database_ = database;
  // A hidden window only keeps the values; showEvent shows them later.
  if (isVisible()) QTimer::singleShot(1, this, &TRelationFullForm::ShowPending);
}

void TRelationFullForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  QTimer::singleShot(1, this, &TRelationFullForm::ShowPending);
}

void TRelationFullForm::ShowPending() {
  // While the workstation is busy or the window is hidden, nothing is done and the stored record
  // waits for a later call.
  if (workstation_.Busy() || !isVisible()) return;
  if (position_ <= 0) {
    // Zeroing shown_mfn_ makes the next real record display even when it has the mfn last shown.
    shown_mfn_ = 0;
    emit recordWanted(0, 0, QString());
    return;
  }
  const int format = RelationFormatComboBox->currentIndex();
  if (mfn_ == shown_mfn_ && database_ == shown_database_ && format == shown_format_) return;
  shown_mfn_ = mfn_;
  shown_database_ = database_;
  shown_format_ = format;
  setWindowTitle(QString::fromStdString(workstation_.Message(msg::kRelations) + " - " +
                                        workstation_.Message(msg::kFullRecord) + ": mfn=" + std::to_string(mfn_) +
                                        "/" + workstation_.Message(kDatabaseWord) + " " + database_));
  emit recordWanted(position_, mfn_, record_);
}

}  // namespace talum
