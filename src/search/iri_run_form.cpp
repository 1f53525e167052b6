/*
 * Lists saved queries in a read-only two-column grid (expression, description) and lets the reader
 * pick one to run with the run button or a double click. Choose fills the grid, selects the first
 * row and shows the window modally. It returns the current row only when the dialog was accepted,
 * which RunClick does only for a row whose expression text is not empty.
 */
#include "search/iri_run_form.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"

namespace talum {
namespace {

// Converts UTF-8 text to a QString.
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

TIriRunForm::TIriRunForm(Workstation& workstation, QWidget* parent) : QDialog(parent) {
  setObjectName("IriRunForm");
  setWindowTitle("@893");
  MNUStringGrid = new QTableWidget(0, 2, this);
  MNUStringGrid->setObjectName("MNUStringGrid");
  MNUStringGrid->setAccessibleName(Text(workstation.Message(893)));
  MNUStringGrid->setHorizontalHeaderLabels({Text(workstation.Message(183)), Text(workstation.Message(177))});
  MNUStringGrid->horizontalHeader()->setStretchLastSection(true);
  MNUStringGrid->verticalHeader()->hide();
  MNUStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  MNUStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  MNUStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab moves to the buttons instead of from cell to cell.
  MNUStringGrid->setTabKeyNavigation(false);
  RunBitBtn = NamedButton("@47", "RunBitBtn", this);
  RunBitBtn->setDefault(true);
  CancelBitBtn = NamedButton("@92", "CancelBitBtn", this);
  auto* buttons = ButtonRow({RunBitBtn, CancelBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MNUStringGrid, 1);
  layout->addLayout(buttons);
  resize(640, 380);
  connect(RunBitBtn, &QPushButton::clicked, this, &TIriRunForm::RunClick);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The double-clicked cell is current, so RunClick reads its row.
  connect(MNUStringGrid, &QTableWidget::cellDoubleClicked, this, &TIriRunForm::RunClick);
  LocaliseWindow(this, workstation.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation.files().fonts.face)));
}

std::optional<int> TIriRunForm::Choose(const std::vector<SavedQuery>& queries) {
  // The grid is rebuilt on every call; setItem hands each new item to the table.
  MNUStringGrid->setRowCount(static_cast<int>(queries.size()));
  for (int row = 0; row < MNUStringGrid->rowCount(); ++row) {
    const SavedQuery& query = queries[static_cast<size_t>(row)];
    MNUStringGrid->setItem(row, 0, new QTableWidgetItem(Text(query.expression)));
    MNUStringGrid->setItem(row, 1, new QTableWidgetItem(Text(query.description)));
  }
  // With no queries no row is current, so Run does nothing.
  if (!queries.empty()) MNUStringGrid->setCurrentCell(0, 0);
  MNUStringGrid->setFocus();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return MNUStringGrid->currentRow();
}

void TIriRunForm::RunClick() {
  const QTableWidgetItem* expression = MNUStringGrid->item(MNUStringGrid->currentRow(), 0);
  // item returns null when no row is current, so a missing row or an empty expression never closes
  // the dialog.
  if (expression && !expression->text().isEmpty()) accept();
}

}  // namespace talum
