/*
 * Lists and withdraws the current reader's orders in the order database. Refresh reloads
 * OrderListSettings from the profile and the refusal menu from the server, then runs Search for
 * each OrderState; Search and Withdraw use settings_ as Refresh last read them. Search queries a
 * state's prefix with the reader identifier and turns each hit into an OrderRow, with cells from
 * UnservedCells, ReservedCells or ServedCells. Withdraw reads an order, reads it again with the
 * lock flag set, and marks it deleted only while it still has no service, reservation or refusal
 * field.
 */
#include "reader/reader_orders.h"

#include "format/path_codes.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "reader/order_messages.h"
#include "records/record.h"
#include "records/text_functions.h"
#include "station/message_numbers.h"
#include "station/profile_keys.h"
#include "station/quoted_term.h"
#include "station/workstation_profile.h"

namespace talum {
namespace {

char SubfieldCode(const IniStore& profile, const TextKey& key) {
  const std::string code = Read(profile, key);
  return code.empty() ? key.fallback.front() : code.front();
}

// The first occurrence of tag, narrowed by selection when one is given.
std::string First(const AnswerList& order, int tag, std::string_view selection = {}) {
  return RecFieldValue(order, RecFindField(order, tag, 1), selection);
}

// Empty parts are skipped, so no leading or doubled blanks appear: {"A", "", "B"} gives "A B".
std::string Joined(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts)
    if (!part.empty()) text += (text.empty() ? "" : " ") + part;
  return text;
}

// The additional data of every occurrence, joined by blanks.
std::string Additional(const AnswerList& order, int tag) {
  // Only a missing occurrence ends this loop; an empty occurrence does not stop it.
  std::string text;
  for (int occurrence = 1;; ++occurrence) {
    const int field = RecFindField(order, tag, occurrence);
    if (field < 0) return text;
    text += (text.empty() ? "" : " ") + RecFieldValue(order, field);
  }
}

// YYYYMMDD as dd-mm-yyyy.
std::string RefusalDate(std::string_view date) {
  // Example: "20240131" becomes "31-01-2024"; a shorter text stays as it is.
  if (date.size() < 8) return std::string(date);
  return std::string(date.substr(6, 2)) + "-" + std::string(date.substr(4, 2)) + "-" + std::string(date.substr(0, 4));
}

}  // namespace

OrderListSettings ReadOrderListSettings(const IniStore& profile) {
  OrderListSettings s;
  s.database = Read(profile, profile::kRqstDbn);
  s.unserved_prefix = Read(profile, profile::kRqstPrefReaderUnserved);
  s.reserved_prefix = Read(profile, profile::kRqstPrefReaderReserv);
  s.served_prefix = Read(profile, profile::kRqstPrefReaderServed);
  s.refused_prefix = Read(profile, profile::kRqstPrefReaderOtkaz);
  s.search_format = Read(profile, profile::kRqstAll);
  s.description_format = RequestFormatName(profile);
  s.refusal_menu = Read(profile, profile::kOtkazMnu);
  s.time_tag = Read(profile, profile::kRqstTagTime0);
  s.service_time_tag = Read(profile, profile::kRqstTagTime1);
  s.reservation_tag = Read(profile, profile::kRqstTagReservDate);
  s.refusal_tag = Read(profile, profile::kRqstTagOtkaz);
  s.copy_tag = Read(profile, profile::kRqstTagEkz);
  s.inventory_code = SubfieldCode(profile, profile::kRqstDelimInv);
  s.barcode_code = SubfieldCode(profile, profile::kRqstDelimBar);
  s.store_code = SubfieldCode(profile, profile::kRqstDelimStore);
  s.free_copy_tag = Read(profile, profile::kRqstTagFreeEkz);
  s.brief_tag = Read(profile, profile::kRqstTagBrief);
  s.code_tag = Read(profile, profile::kRqstTagShifr);
  s.additional_tag = Read(profile, profile::kRqstTagDop);
  s.database_tag = Read(profile, profile::kRqstTagDbn);
  s.replacement = ReplacementChar(profile);
  return s;
}

std::string OrderDateShown(std::string_view stored) { return SwapDayMonth(stored); }

std::vector<std::string> UnservedCells(const AnswerList& order, const OrderListSettings& settings,
                                       std::string_view yes, std::string_view no) {
  // Cell 0 is yes when RecFindField returns a positive index for the free-copy field, otherwise
  // no; then description with additional data, code, order date and database.
  return {std::string(RecFindField(order, settings.free_copy_tag, 1) > 0 ? yes : no),
          Joined({First(order, settings.brief_tag), Additional(order, settings.additional_tag)}),
          First(order, settings.code_tag), OrderDateShown(First(order, settings.time_tag)),
          First(order, settings.database_tag)};
}

std::vector<std::string> ReservedCells(const AnswerList& order, const OrderListSettings& settings) {
  // Only the first copy field is read; a barcode is appended to the inventory number in
  // parentheses, as in "123 (456)".
  const std::string copy = First(order, settings.copy_tag);
  const std::string barcode = SubfieldValue(copy, settings.barcode_code);
  std::string inventory = SubfieldValue(copy, settings.inventory_code);
  if (!barcode.empty()) inventory += " (" + barcode + ")";
  return {Joined({First(order, settings.code_tag), First(order, settings.brief_tag),
                  Additional(order, settings.additional_tag)}),
          inventory, OrderDateShown(First(order, settings.time_tag)),
          OrderDateShown(First(order, settings.reservation_tag)), First(order, settings.database_tag),
          SubfieldValue(copy, settings.store_code)};
}

std::vector<std::string> ServedCells(const AnswerList& order, const OrderListSettings& settings,
                                     const std::vector<MenuPair>& refusals) {
  // Cells 1 and 3 stay empty here, to be filled below with copy and service date or with refusal
  // and its date.
  std::vector<std::string> cells = {Joined({First(order, settings.code_tag), First(order, settings.brief_tag),
                                            Additional(order, settings.additional_tag)}),
                                    "", OrderDateShown(First(order, settings.time_tag)), "",
                                    First(order, settings.database_tag)};
  const std::string service_time = First(order, settings.service_time_tag);
  // A service time marks the order as served; otherwise it is shown as refused, with subfield A of
  // the refusal field as the reason code and B as the date.
  if (!service_time.empty()) {
    const std::string copy = First(order, settings.copy_tag);
    cells[1] = Joined({SubfieldValue(copy, settings.inventory_code), SubfieldValue(copy, settings.barcode_code)});
    cells[3] = OrderDateShown(service_time);
    return cells;
  }
  const std::string refusal = First(order, settings.refusal_tag);
  cells[1] = std::string(kRefused);
  const std::string reason = SubfieldValue(refusal, 'A');
  // The reason code is matched against every menu pair, so a code listed twice appends two texts,
  // and an empty code appends none.
  for (const MenuPair& pair : refusals)
    if (!reason.empty() && pair.code == reason) cells[1] += " (" + pair.text + ")";
  cells[3] = RefusalDate(SubfieldValue(refusal, 'B'));
  return cells;
}

std::string OrderListExpression(const OrderListSettings& settings, OrderState state, std::string_view reader) {
  switch (state) {
    case OrderState::kUnserved:
      return QuotedTerm(settings.unserved_prefix, reader, false);
    case OrderState::kReserved:
      return QuotedTerm(settings.reserved_prefix, reader, false);
    // Served lists cover served and refused orders alike: the two quoted terms joined by "+".
    case OrderState::kServed:
      return QuotedTerm(settings.served_prefix, reader, false) + "+" +
             QuotedTerm(settings.refused_prefix, reader, false);
  }
  // Reached only with a value outside the enumerators; the expression is then empty.
  return {};
}

ReaderOrders::ReaderOrders(Workstation& workstation) : workstation_(workstation) {}

std::vector<OrderRow> ReaderOrders::Search(OrderState state) {
  AnswerList answer;
  // The identifier is taken from the workstation's reader state at the moment of the call.
  const std::string expression = OrderListExpression(settings_, state, workstation_.reader().identifier);
  std::vector<OrderRow> rows;
  // A failed exchange, an empty answer or a first line other than "0" yields no rows rather than
  // an error.
  if (talum::Search(workstation_.engine(), settings_.database, expression, 0, answer, "@" + settings_.search_format,
                    1) != kExchangeOk ||
      answer.empty() || answer[0].text != "0")
    return rows;
  // Hits start at answer[2]; each line's tag carries the MFN and its text the stored record.
  for (size_t i = 2; i < answer.size(); ++i) {
    OrderRow row;
    row.mfn = answer[i].tag;
    StoredLineToRec(answer[i].text, row.record);
    switch (state) {
      case OrderState::kUnserved:
        // Messages 42 and 43 are the yes and no texts for the free-copy column.
        row.cells = UnservedCells(row.record, settings_, workstation_.Message(42), workstation_.Message(43));
        break;
      case OrderState::kReserved:
        row.cells = ReservedCells(row.record, settings_);
        break;
      case OrderState::kServed:
        row.cells = ServedCells(row.record, settings_, refusals_);
        break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void ReaderOrders::Refresh() {
  settings_ = ReadOrderListSettings(workstation_.profile());
  AnswerList menu;
  // When the menu cannot be fetched, refusals_ keeps what it held before.
  if (workstation_.resources().GetServerText(kDatabaseSettings, settings_.database, settings_.refusal_menu, menu) ==
      kExchangeOk)
    refusals_ = ReadMenuPairs(menu);
  // rows_ is indexed by each state's underlying value.
  for (OrderState state : {OrderState::kUnserved, OrderState::kReserved, OrderState::kServed})
    rows_[static_cast<int>(state)] = Search(state);
}

bool ReaderOrders::Unserved(const AnswerList& order) const {
  // An order counts as unserved only while it is not deleted and has no service time, reservation
  // date or refusal field.
  return !RecIsDeleted(order) && RecFindField(order, settings_.service_time_tag, 1) < 0 &&
         RecFindField(order, settings_.reservation_tag, 1) < 0 && RecFindField(order, settings_.refusal_tag, 1) < 0;
}

void ReaderOrders::Tell(int message, int mfn) {
  workstation_.prompt().Tell(workstation_.Message(msg::kAttention),
                             workstation_.Message(message) + std::to_string(mfn), PromptIcon::kExclamation);
}

Withdrawal ReaderOrders::Withdraw(int mfn) {
  ExchangeEngine& engine = workstation_.engine();
  // The order as it stands now: a librarian may have served it since the list was read.
  AnswerList order;
  // This read passes false and the reread below passes true; a failed exchange, empty answer or
  // status other than "0" reports failure with the MFN.
  if (ReadRecord(engine, settings_.database, mfn, false, order) != kExchangeOk || order.empty() ||
      order[0].text != "0") {
    Tell(msg::kWithdrawalFailed, mfn);
    return Withdrawal::kNotRead;
  }
  // An order already in service is turned down before the second read.
  if (!Unserved(order)) {
    Tell(msg::kOrderInService, mfn);
    return Withdrawal::kInService;
  }
  // Read again so the decision below uses the record as it stands at the second read.
  if (ReadRecord(engine, settings_.database, mfn, true, order) != kExchangeOk || order.empty() ||
      order[0].text != "0") {
    Tell(msg::kWithdrawalFailed, mfn);
    return Withdrawal::kNotRead;
  }
  // Checked again because the order may have been served between the two reads.
  const bool still_unserved = Unserved(order);
  // Writing frees the lock: an order served meanwhile goes back as it was read.
  if (still_unserved) RecMarkDeleted(order);
  AnswerList answer;
  const int written = WriteRecord(engine, settings_.database, 0, 1, answer, order);
  // A served order reports as in service even when its write of the unchanged record failed.
  if (!still_unserved) {
    Tell(msg::kOrderInService, mfn);
    return Withdrawal::kInService;
  }
  // Success needs a good exchange, a "0" status and a record that is still marked deleted.
  if (written != kExchangeOk || answer.empty() || answer[0].text != "0" || !RecIsDeleted(order)) {
    Tell(msg::kWithdrawalFailed, mfn);
    return Withdrawal::kWriteFailed;
  }
  return Withdrawal::kWithdrawn;
}

}  // namespace talum
