#pragma once
// The order road of the workstation's windows: the checks and the composing of
// reader/order_composer.h, the confirmation in the registration window, the
// issue dialog of a periodical order, the worksheet of a retro-fund order and
// its check.

#include "reader/order_command.h"
#include "reader/order_composer.h"
#include "reader/qt_worksheet_helpers.h"
#include "station/workstation.h"

class QWidget;

namespace talum {

class TRegistrForm;
class TRqstForm;
class TWSSForm;

class OrderRoad : public OrderCommand {
 public:
  OrderRoad(Workstation& workstation, TRegistrForm& registration, QWidget* parent_window,
            const WorksheetHelpers& helpers = {});
  ~OrderRoad() override;

  OrderOutcome Order(const AnswerList& record, const std::string& database, bool issue_by_issue) override;
  void OrderRetro(const std::string& database) override;
  void ApplyProfile() override { composer_.ReadSettings(); }
  void SetPrintout(OrderPrintout printout) override { printout_ = std::move(printout); }

  TRqstForm* issueDialog() const { return rqst_form_; }
  TWSSForm* worksheetForm() const { return wss_form_; }
  const OrderComposer& composer() const { return composer_; }

 private:
  // The request with what the reader confirmed in the registration window.
  OrderRequest Confirmed(AnswerList record, const std::string& database) const;
  // The worksheet filled until its check finds no error; false when the reader cancelled.
  bool FillRetroRecord(AnswerList& record);
  // Composes and writes the request's orders, printing those written when the
  // reader wished it; the composer's result.
  int Place(const OrderRequest& request);

  Workstation& workstation_;
  TRegistrForm& registration_;
  OrderComposer composer_;
  TRqstForm* rqst_form_;
  TWSSForm* wss_form_;
  OrderPrintout printout_;
};

}  // namespace talum
