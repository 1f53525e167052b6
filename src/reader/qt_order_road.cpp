#include "reader/qt_order_road.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "reader/registr_form.h"
#include "reader/rqst_form.h"

namespace talum {

OrderRoad::OrderRoad(Workstation& workstation, TRegistrForm& registration, QWidget* parent_window)
    : workstation_(workstation),
      registration_(registration),
      composer_(workstation),
      rqst_form_(new TRqstForm(workstation, parent_window)) {}

OrderRoad::~OrderRoad() = default;

OrderRequest OrderRoad::Confirmed(AnswerList record, const std::string& database) const {
  OrderRequest request;
  request.record = std::move(record);
  request.database = database;
  request.notes = registration_.notesEdit()->text().toStdString();
  request.place = registration_.adressComboBox()->currentText().toStdString();
  request.print = registration_.printCheckBox()->isEnabled() && registration_.printCheckBox()->isChecked();
  return request;
}

OrderOutcome OrderRoad::Order(const AnswerList& record, const std::string& database, bool issue_by_issue) {
  if (workstation_.Busy() || !composer_.MayOrder()) return OrderOutcome::kDone;
  std::optional<std::vector<std::string>> information = composer_.Information(record, database);
  if (!information) return OrderOutcome::kDone;
  if (!registration_.ConfirmReader(std::move(*information))) return OrderOutcome::kNewLogIn;
  OrderRequest request = Confirmed(record, database);
  request.issue_by_issue = issue_by_issue;
  if (composer_.IsPeriodical(record)) {
    std::optional<std::string> issues = rqst_form_->AskIssues(issue_by_issue);
    if (!issues) return OrderOutcome::kDone;
    request.additional = std::move(*issues);
  }
  composer_.ReportResult(composer_.ComposeAndWrite(request));
  return OrderOutcome::kDone;
}

}  // namespace talum
