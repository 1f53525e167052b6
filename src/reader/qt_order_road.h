#pragma once
// The order road of the workstation's windows: the checks and the composing of
// reader/order_composer.h, the confirmation in the registration window, the
// issue dialog of a periodical order.

#include "reader/order_command.h"
#include "reader/order_composer.h"
#include "station/workstation.h"

class QWidget;

namespace talum {

class TRegistrForm;
class TRqstForm;

class OrderRoad : public OrderCommand {
 public:
  OrderRoad(Workstation& workstation, TRegistrForm& registration, QWidget* parent_window);
  ~OrderRoad() override;

  OrderOutcome Order(const AnswerList& record, const std::string& database, bool issue_by_issue) override;
  void ApplyProfile() override { composer_.ReadSettings(); }

  TRqstForm* issueDialog() const { return rqst_form_; }
  const OrderComposer& composer() const { return composer_; }

 private:
  // The request with what the reader confirmed in the registration window.
  OrderRequest Confirmed(AnswerList record, const std::string& database) const;

  Workstation& workstation_;
  TRegistrForm& registration_;
  OrderComposer composer_;
  TRqstForm* rqst_form_;
};

}  // namespace talum
