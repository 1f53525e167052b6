/*
 * Shows a modal dialog that lists the current reader's loans. Open calls Fill, which turns the
 * LoanRows of the record in the workstation's reader state into ModelRows for a RowsModel, then
 * runs exec. The RowsModel is shown in a read-only table that selects one whole row at a time. At
 * construction the header texts come from workstation messages, the window is localised and given
 * the configured font face, and Close accepts the dialog.
 */
#include "reader/reader_info_form.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "reader/order_messages.h"
#include "reader/qt_rows_model.h"
#include "reader/reader_check.h"
#include "reader/reader_loans.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"

namespace talum {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

TReaderInfoForm::TReaderInfoForm(Workstation& workstation, std::function<int32_t()> today, QWidget* parent)
    : QDialog(parent), workstation_(workstation), today_(std::move(today)) {
  setObjectName("ReaderInfoForm");
  auto message = [this](int n) { return Text(workstation_.Message(n)); };
  // Ten headers, one per LoanRow cell; the model is not numbered because LoanRows already writes
  // the occurrence number into cells[0].
  model_ = new RowsModel({"№", "", message(203), message(204), message(195), message(197), message(205),
                          message(196), message(206), message(194)},
                         false, this);
  ReaderStringGrid = new QTableView(this);
  ReaderStringGrid->setObjectName("ReaderStringGrid");
  ReaderStringGrid->setAccessibleName(message(96));
  ReaderStringGrid->setModel(model_);
  ReaderStringGrid->verticalHeader()->hide();
  ReaderStringGrid->setColumnHidden(1, true);  // the second fixed column holds nothing
  ReaderStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ReaderStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ReaderStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ReaderStringGrid->setTabKeyNavigation(false);
  ReaderStringGrid->horizontalHeader()->setStyleSheet("QHeaderView::section { background: grey; color: white; }");
  // The button is the dialog's default, so Enter closes the window as well.
  CloseBitBtn = NamedButton("@90", "CloseBitBtn", this);
  CloseBitBtn->setDefault(true);
  auto* buttons = ButtonRow({CloseBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ReaderStringGrid, 1);
  layout->addLayout(buttons);
  resize(900, 320);
  connect(CloseBitBtn, &QPushButton::clicked, this, &QDialog::accept);
  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
}

void TReaderInfoForm::Fill(const std::string& typed) {
  setWindowTitle(Text(workstation_.Message(96) + " - " + workstation_.Message(msg::kReaderWord) + " " + typed));
  // Settings are re-read on every fill, so a changed profile applies the next time the window
  // opens.
  const ReaderSettings settings = ReadReaderSettings(workstation_.profile());
  std::vector<ModelRow> rows;
  for (LoanRow& loan : LoanRows(workstation_.reader().record, settings, workstation_.Message(msg::kOnLoan), today_()))
    rows.push_back({std::move(loan.cells), loan.on_loan ? 2 : -1, loan.overdue});
  model_->SetRows(std::move(rows));
  // Column widths follow each fill's contents; row 0 becomes current, which is the empty
  // placeholder row when the reader has no loans.
  ReaderStringGrid->resizeColumnsToContents();
  ReaderStringGrid->setCurrentIndex(model_->index(0, 0));
}

void TReaderInfoForm::Open(const std::string& typed) {
  Fill(typed);
  // Focus goes to the grid before exec, so keyboard movement starts in the list.
  ReaderStringGrid->setFocus();
  exec();
}

}  // namespace talum
