/*
 * Runs the periodical issue dialog. AskIssues resets a five-row grid, shows the dialog modally and
 * returns the request that RunBitBtnClick stored before closing it with kAccepted. RunBitBtnClick
 * commits the cell being edited, reads year, volume and issues from every row and passes them to
 * ComposeIssueRequest. A request over the issue limit raises a notice and an empty one clears the
 * grid; both keep the dialog open. The grid's event filter enables the run button on the first key
 * press and ClearGrid disables it again, so each AskIssues starts with the button off.
 */
#include "reader/rqst_form.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

#include "reader/issue_ranges.h"
#include "reader/order_messages.h"
#include "station/message_numbers.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"

namespace talum {
namespace {

// Five order rows. Column 0 holds the read-only row number, so the year, volume and issues columns
// start at 1.
constexpr int kRows = 5;
constexpr int kYearColumn = 1;
constexpr int kVolumeColumn = 2;
constexpr int kIssuesColumn = 3;
// The result code RunBitBtnClick passes to done() and AskIssues compares with exec(); it equals
// QDialog::Accepted.
constexpr int kAccepted = 1;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

TRqstForm::TRqstForm(Workstation& workstation, QWidget* parent) : QDialog(parent), workstation_(workstation) {
  setObjectName("RqstForm");
  setWindowTitle("@105");
  // Four columns: number, year, volume and issues. ClearGrid fills the number column row by row.
  RqstStringGrid = new QTableWidget(kRows, 4, this);
  RqstStringGrid->setObjectName("RqstStringGrid");
  RqstStringGrid->setAccessibleName(Text(workstation_.Message(105)));
  RqstStringGrid->setHorizontalHeaderLabels({"№", Text(workstation_.Message(187)), Text(workstation_.Message(188)),
                                             Text(workstation_.Message(189))});
  RqstStringGrid->verticalHeader()->hide();
  RqstStringGrid->horizontalHeader()->setStretchLastSection(true);
  RqstStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // Every trigger opens the cell editor, so typing in a selected cell starts editing at once.
  RqstStringGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // Tab moves focus out of the grid instead of stepping between cells.
  RqstStringGrid->setTabKeyNavigation(false);
  // Key presses reach eventFilter, which enables the run button.
  RqstStringGrid->installEventFilter(this);
  RunBitBtn = NamedButton("@47", "RunBitBtn", this);
  RunBitBtn->setDefault(true);
  CancelBitBtn = NamedButton("@92", "CancelBitBtn", this);
  auto* buttons = ButtonRow({RunBitBtn, CancelBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RqstStringGrid, 1);
  layout->addLayout(buttons);
  resize(520, 260);

  connect(RunBitBtn, &QPushButton::clicked, this, &TRqstForm::RunBitBtnClick);
  connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
}

void TRqstForm::ClearGrid() {
  // clearContents drops every item, row numbers included, so they are rebuilt below as
  // enabled-only items that cannot be edited or selected.
  RqstStringGrid->clearContents();
  for (int row = 0; row < kRows; ++row) {
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    number->setFlags(Qt::ItemIsEnabled);
    RqstStringGrid->setItem(row, 0, number);
  }
  // The caret starts in the first row's year cell, and the run button stays off until a key is
  // pressed.
  RqstStringGrid->setCurrentCell(0, kYearColumn);
  RunBitBtn->setEnabled(false);
}

std::optional<std::string> TRqstForm::AskIssues(bool issue_by_issue) {
  // The mode is kept in a member because RunBitBtnClick, not AskIssues, composes the request.
  issue_by_issue_ = issue_by_issue;
  issue_request_.clear();
  ClearGrid();
  RqstStringGrid->setFocus();
  // Any result other than kAccepted, such as the cancel button or closing the window, gives
  // nothing.
  if (exec() != kAccepted) return std::nullopt;
  return issue_request_;
}

std::string TRqstForm::Cell(int row, int column) const {
  const QTableWidgetItem* item = RqstStringGrid->item(row, column);
  // A cell never typed into has no item and reads as empty; text is trimmed at both ends.
  return item ? item->text().trimmed().toStdString() : std::string();
}

void TRqstForm::RunBitBtnClick() {
  // A cell still being typed into holds its text only once it is committed.
  RqstStringGrid->setCurrentCell(RqstStringGrid->currentRow(), 0);
  // Every row is passed, empty ones included; ComposeIssueRequest works out what the rows give.
  std::vector<IssueRow> rows;
  for (int row = 0; row < kRows; ++row)
    rows.push_back({Cell(row, kYearColumn), Cell(row, kVolumeColumn), Cell(row, kIssuesColumn)});
  const IssueRequest issue_request = ComposeIssueRequest(rows, issue_by_issue_);
  // The notice appends kMaxOrderIssues to the message. The grid keeps its text so the reader can
  // cut it down.
  if (issue_request.too_many) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention),
                               workstation_.Message(msg::kTooManyIssues) + std::to_string(kMaxOrderIssues),
                               PromptIcon::kExclamation);
    RqstStringGrid->setFocus();
    return;
  }
  // Nothing usable was typed: the grid is cleared, which turns the run button off again, and the
  // dialog stays open.
  if (issue_request.text.empty()) {
    ClearGrid();
    RqstStringGrid->setFocus();
    return;
  }
  issue_request_ = issue_request.text;
  // done(kAccepted) ends the exec() in AskIssues, which then returns issue_request_.
  done(kAccepted);
}

// Any key pressed in the grid enables the run button.
bool TRqstForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RqstStringGrid && event->type() == QEvent::KeyPress) RunBitBtn->setEnabled(true);
  // The event is passed on rather than consumed, so the key still reaches the grid.
  return QDialog::eventFilter(watched, event);
}

}  // namespace talum
