/*
 * Drives an order from the workstation's windows. Order and OrderRetro first stop when the
 * workstation is busy or the composer forbids ordering, then have the registration window confirm
 * the reader. Confirmed copies the notes, place and print choice from that window into an
 * OrderRequest, and Place hands the request to the composer to write, then prints what was
 * written. A periodical record also asks for its issues in the request form. A retro-fund order
 * has the reader fill a worksheet that the composer checks, and repeats until the reader cancels,
 * the write fails or the reader wants no further order.
 */
#include "reader/qt_order_road.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "reader/registr_form.h"
#include "reader/order_messages.h"
#include "reader/rqst_form.h"
#include "reader/wss_form.h"
#include "records/record.h"
#include "station/message_numbers.h"

namespace talum {
namespace {

// Appended to the accepted-order message to form the yes/no question that decides whether
// OrderRetro goes round for another retro-fund order.
constexpr std::string_view kAnotherRetroOrder = ". Хотите создать еще один заказ по РЕТРОФОНДУ?";

}  // namespace

// Both forms get parent_window as their Qt parent, which deletes them along with itself; the
// defaulted destructor leaves them alone.
OrderRoad::OrderRoad(Workstation& workstation, TRegistrForm& registration, QWidget* parent_window,
                     const WorksheetHelpers& helpers)
    : workstation_(workstation),
      registration_(registration),
      composer_(workstation),
      rqst_form_(new TRqstForm(workstation, parent_window)),
      wss_form_(new TWSSForm(workstation, helpers, parent_window)) {}

OrderRoad::~OrderRoad() = default;

OrderRequest OrderRoad::Confirmed(AnswerList record, const std::string& database) const {
  OrderRequest request;
  request.record = std::move(record);
  request.database = database;
  request.notes = registration_.notesEdit()->text().toStdString();
  request.place = registration_.adressComboBox()->currentText().toStdString();
  // A disabled print box counts as no print even when it is ticked.
  request.print = registration_.printCheckBox()->isEnabled() && registration_.printCheckBox()->isChecked();
  return request;
}

OrderOutcome OrderRoad::Order(const AnswerList& record, const std::string& database, bool issue_by_issue) {
  // A busy workstation or a composer that refuses ordering ends quietly with kDone; only a refused
  // reader confirmation returns kNewLogIn.
  if (workstation_.Busy() || !composer_.MayOrder()) return OrderOutcome::kDone;
  // No information means the composer refused the record, so nothing is confirmed or written.
  std::optional<std::vector<std::string>> information = composer_.Information(record, database);
  if (!information) return OrderOutcome::kDone;
  // The confirmation runs before the request is built, so Confirmed reads the notes, place and
  // print box as the reader left them.
  if (!registration_.ConfirmReader(std::move(*information))) return OrderOutcome::kNewLogIn;
  OrderRequest request = Confirmed(record, database);
  request.issue_by_issue = issue_by_issue;
  // Only periodicals ask for issues, and cancelling that dialog drops the whole order; the issues
  // text travels in additional, next to issue_by_issue.
  if (composer_.IsPeriodical(record)) {
    std::optional<std::string> issues = rqst_form_->AskIssues(issue_by_issue);
    if (!issues) return OrderOutcome::kDone;
    request.additional = std::move(*issues);
  }
  // The composer reports Place's count of written orders itself; the outcome is kDone whatever
  // that count is.
  composer_.ReportResult(Place(request));
  return OrderOutcome::kDone;
}

int OrderRoad::Place(const OrderRequest& request) {
  // written() is read after ComposeAndWrite, so it holds this request's orders; printing is
  // skipped without a printout callback or when nothing was written.
  const int written = composer_.ComposeAndWrite(request);
  // The printout comes before the notice that the orders were made.
  if (request.print && printout_ && !composer_.written().empty()) printout_(composer_.written());
  return written;
}

bool OrderRoad::FillRetroRecord(AnswerList& record) {
  const OrderSettings& settings = composer_.settings();
  // The worksheet opens on the retro command, with the reader database, worksheet and tag taken
  // from the composer's current settings.
  const WorksheetPlace place{std::string(kRetroOrderCommand), settings.reader_database, settings.retro_worksheet,
                             settings.retro_tag, 1};
  Prompt& prompt = workstation_.prompt();
  // Ends only on a cancelled worksheet (false) or on a check without an error (true); findings
  // that carry no error are shown once and accepted as they are.
  for (;;) {
    if (!wss_form_->Edit(record, place)) return false;
    const CheckFindings findings = composer_.CheckRetroRecord(record);
    if (findings.empty()) return true;
    prompt.Tell(workstation_.Message(msg::kFillingErrors), findings.Joined(), PromptIcon::kExclamation);
    if (!findings.error) return true;
    // An error: the reader corrects the description in the worksheet again.
    prompt.Tell(workstation_.Message(msg::kAttention), workstation_.Message(msg::kCorrectAndOrderAgain),
                PromptIcon::kExclamation);
  }
}

void OrderRoad::OrderRetro(const std::string& database) {
  if (workstation_.Busy() || !composer_.MayOrder()) return;
  // A retro order confirms the reader with kRetroOrder as the only information line, and a refused
  // confirmation returns without asking for a new log-in, unlike Order.
  if (!registration_.ConfirmReader({std::string(kRetroOrder)})) return;
  Prompt& prompt = workstation_.prompt();
  const std::string& attention = workstation_.Message(msg::kAttention);
  for (;;) {
    AnswerList record;
    // Each round starts from a record made by RecNew, so another order does not reuse the
    // worksheet of the previous one.
    RecNew(record);
    if (!FillRetroRecord(record)) return;
    OrderRequest request = Confirmed(std::move(record), database);
    request.additional = std::string(kRetroOrder);
    // A retro request must yield exactly one order; any other count shows the nothing-ordered
    // notice and ends the loop.
    if (Place(request) != 1) {
      prompt.Tell(attention, workstation_.Message(msg::kNothingOrdered), PromptIcon::kInformation);
      return;
    }
    if (!prompt.AskYesNo(attention, workstation_.Message(msg::kOrderAccepted) + std::string(kAnotherRetroOrder),
                         PromptIcon::kQuestion))
      return;
  }
}

}  // namespace talum
