/*
 * Builds dialog pieces that export and print windows share. RadioGroup puts one radio button per
 * caption into a group box and returns their button group. AddMfnRange appends two digit-only
 * number fields below those buttons, and AskFileName turns a pipe-separated filter string into a
 * Qt save dialog. AddMfnRange reads the box's vertical layout, so RadioGroup must run on the same
 * box first. NameMfnRange reads the label and button texts, so it belongs after localisation.
 */
#include "output/qt_dialog_parts.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace talum {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

QButtonGroup* RadioGroup(QWidget* owner, const char* name, QGroupBox* box, const QStringList& captions) {
  auto* group = new QButtonGroup(owner);
  group->setObjectName(name);
  // The layout is installed on the box itself; AddMfnRange later casts box->layout() back to
  // QVBoxLayout and depends on this.
  auto* layout = new QVBoxLayout(box);
  int id = 0;
  for (const QString& caption : captions) {
    auto* item = new QRadioButton(caption, box);
    item->setObjectName(QString(name) + QString::number(id));
    // Ids follow caption order from 0, so an ExportMode value cast to int picks its button, as the
    // range fields do.
    group->addButton(item, id++);
    layout->addWidget(item);
  }
  return group;
}

MfnRangeEdits AddMfnRange(QGroupBox* box, QButtonGroup* modes) {
  MfnRangeEdits edits{new QLineEdit("1", box), new QLineEdit(box), new QLabel("@591", box), new QLabel("@592", box)};
  edits.from->setObjectName("MFNFromEdit");
  edits.to->setObjectName("MFNToEdit");
  edits.from_label->setBuddy(edits.from);
  edits.to_label->setBuddy(edits.to);
  auto* range = new QHBoxLayout;
  range->addWidget(edits.from_label);
  range->addWidget(edits.from);
  range->addWidget(edits.to_label);
  range->addWidget(edits.to);
  for (QLineEdit* edit : {edits.from, edits.to}) {
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    // Only textEdited triggers this, not textChanged, so text set from code leaves the chosen mode
    // alone.
    QObject::connect(edit, &QLineEdit::textEdited, modes, [modes] {
      modes->button(static_cast<int>(ExportMode::kMfnRange))->setChecked(true);
    });
  }
  static_cast<QVBoxLayout*>(box->layout())->addLayout(range);
  return edits;
}

void NameMfnRange(const MfnRangeEdits& range, QButtonGroup* modes) {
  const QString mode = modes->button(static_cast<int>(ExportMode::kMfnRange))->text();
  range.from->setAccessibleName(mode + " " + range.from_label->text());
  range.to->setAccessibleName(mode + " " + range.to_label->text());
}

std::string AskFileName(QWidget* parent, const ExportSaveDialog& dialog) {
  QStringList filters;
  const QStringList parts = Text(dialog.filter).split('|');
  // Parts are taken in name/pattern pairs: "Text|*.txt;*.log" gives "Text (*.txt *.log)". A
  // trailing part without a pattern is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  QFileDialog files(parent, Text(dialog.title), Text(dialog.folder));
  files.setNameFilters(filters);
  files.setAcceptMode(QFileDialog::AcceptSave);
  files.setDefaultSuffix(Text(dialog.default_extension));
  // Cancelling, or accepting with nothing selected, gives an empty string.
  if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return {};
  return files.selectedFiles().front().toStdString();
}

}  // namespace talum
