/*
 * Shows the query history in a read-only, single-selection table, and lets the reader put one
 * earlier query into the term grid as "#N" or forget the whole history. The dialog reads the
 * history only through a const reference. Term rows and clearing go through the Hooks callbacks,
 * so after any change the model is refreshed and the buttons are updated. Open refreshes, makes
 * the newest row current and runs the dialog modally. Select and delete leave it open, and only
 * the close button ends it.
 */
#include "search/query_form.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "search/qt_query_history_model.h"
#include "search/query_history.h"
#include "search/query_messages.h"
#include "search/query_reference.h"
#include "station/message_numbers.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"

namespace talum {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

TQueryForm::TQueryForm(Workstation& workstation, const QueryHistory& history, Hooks hooks, QWidget* parent)
    : QDialog(parent), workstation_(workstation), history_(history), hooks_(std::move(hooks)) {
  setObjectName("QueryForm");
  setWindowTitle("@50");
  // The model is built over the same history the form reads, so Refresh alone shows changes made
  // through the hooks.
  model_ = new QueryHistoryModel(history_,
                                 {"#N", Text(workstation_.Message(181)), Text(workstation_.Message(182)),
                                  Text(workstation_.Message(183))},
                                 this);
  QueryGrid = new QTableView(this);
  QueryGrid->setObjectName("QueryGrid");
  QueryGrid->setAccessibleName(Text(workstation_.Message(msg::kQueryHistory)));
  QueryGrid->setModel(model_);
  QueryGrid->verticalHeader()->hide();
  QueryGrid->horizontalHeader()->setStretchLastSection(true);
  QueryGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  QueryGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  QueryGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QuerySelectBitBtn = NamedButton("@1001", "QuerySelectBitBtn", this);
  QuerySelectBitBtn->setToolTip("@53");
  QuerySelectBitBtn->setDefault(true);
  QueryDeleteBitBtn = NamedButton("@55", "QueryDeleteBitBtn", this);
  CloseBitBtn = NamedButton("@90", "CloseBitBtn", this);
  auto* buttons = ButtonRow({QuerySelectBitBtn, QueryDeleteBitBtn, CloseBitBtn});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(QueryGrid, 1);
  layout->addLayout(buttons);
  resize(620, 360);

  connect(QuerySelectBitBtn, &QPushButton::clicked, this, &TQueryForm::SelectClick);
  connect(QueryDeleteBitBtn, &QPushButton::clicked, this, &TQueryForm::DeleteClick);
  connect(CloseBitBtn, &QPushButton::clicked, this, &QDialog::reject);
  // A double click in the grid goes through the same checks as the select button.
  connect(QueryGrid, &QTableView::doubleClicked, this, &TQueryForm::SelectClick);

  // Called last, once every child widget and caption exists.
  LocaliseWindow(this, workstation_.catalogue());
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
}

void TQueryForm::Open() {
  model_->Refresh();
  UpdateButtons();
  // The last grid row is made current, so select or Enter acts on it without a click. An empty
  // history leaves no current row.
  if (model_->rowCount() > 0) QueryGrid->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
  QueryGrid->setFocus();
  exec();
}

void TQueryForm::UpdateButtons() {
  // Both buttons depend only on whether row 1 is used.
  const bool any = history_.Used(1);
  QuerySelectBitBtn->setEnabled(any);
  QueryDeleteBitBtn->setEnabled(any);
}

void TQueryForm::SelectClick() {
  const QModelIndex current = QueryGrid->currentIndex();
  if (!current.isValid()) return;
  const int number = QueryHistoryModel::HistoryRow(current.row());
  // A grid row that maps to no used history row does nothing.
  if (!history_.Used(number)) return;
  const auto tell = [this](int message, PromptIcon icon) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(message), icon);
  };
  switch (CheckQueryReference(history_, number, hooks_.terms())) {
    case ReferenceCheck::kNotReferable:
      tell(msg::kNotReferable, PromptIcon::kExclamation);
      return;
    case ReferenceCheck::kNoFreeRow:
      tell(msg::kNoFreeTermRow, PromptIcon::kExclamation);
      return;
    case ReferenceCheck::kAlreadyReferenced:
      tell(msg::kReferenceExists, PromptIcon::kExclamation);
      return;
    case ReferenceCheck::kAccepted:
      break;
  }
  // Row 7, for example, goes in as "#7". The dialog stays open for another choice.
  hooks_.take_term("#" + std::to_string(number));
  tell(msg::kReferenceTaken, PromptIcon::kInformation);
}

void TQueryForm::DeleteClick() {
  if (workstation_.Busy() || !history_.Used(1)) return;
  hooks_.clear_history();
  // The history changed behind the const reference, so the model and the buttons are refreshed
  // here.
  model_->Refresh();
  UpdateButtons();
}

}  // namespace talum
