#pragma once
// The reader's orders: the unserved ones, those reserved for the reader and those
// served or refused, each a row of cells for its grid with the order record kept
// for the description pane; and the withdrawal of an unserved order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"
#include "station/database_menus.h"
#include "station/ini_store.h"
#include "station/workstation.h"

namespace talum {

enum class OrderState { kUnserved, kReserved, kServed };

struct OrderListSettings {
  std::string database;          // RqstDBN
  std::string unserved_prefix;   // RQSTPREFREADERUNSERVED
  std::string reserved_prefix;   // RQSTPREFREADERRESERV
  std::string served_prefix;     // RQSTPREFREADERSERVED
  std::string refused_prefix;    // RQSTPREFREADEROTKAZ
  std::string search_format;     // RQSTALL
  std::string description_format;  // RqstPft
  std::string refusal_menu;      // OTKAZMNU
  int time_tag = 40;             // RQSTTAGTIME0
  int service_time_tag = 41;     // RQSTTAGTIME1
  int reservation_tag = 43;      // RQSTTAGRESERVDATE
  int refusal_tag = 44;          // RQSTTAGOTKAZ
  int copy_tag = 910;            // RQSTTAGEKZ
  char inventory_code = 'B';     // RQSTDELIMINV
  char barcode_code = 'H';       // RQSTDELIMBAR
  char store_code = 'D';         // RQSTDELIMSTORE
  int free_copy_tag = 950;       // RQSTTAGFREEEKZ
  int brief_tag = 201;           // RQSTTAGBRIEF
  int code_tag = 903;            // RQSTTAGSHIFR
  int additional_tag = 100;      // RQSTTAGDOP
  int database_tag = 1;          // RQSTTAGDBN
  char replacement = '?';        // ZABOYCHAR
};
OrderListSettings ReadOrderListSettings(const IniStore& profile);

// The fixed texts of the order grids.
inline constexpr std::string_view kRefused = "ОТКАЗ";
inline constexpr std::string_view kReservationShelf = "Бронеполка";
inline constexpr std::string_view kReservedHeader = "Забронировано";
inline constexpr std::string_view kReservationDateHeader = "Дата бронирования";
inline constexpr std::string_view kRefusalDateSuffix = "/отказа";

// An order's date "mm-dd-yyyy  hh:nn:ss" shown day first.
std::string OrderDateShown(std::string_view stored);

struct OrderRow {
  int mfn = 0;
  std::vector<std::string> cells;  // columns 1 on of the grid
  AnswerList record;               // for the description pane
};

// The cells of an order of each state. `yes` and `no` are messages 42 and 43
// (a free copy exists or not); `refusals` the refusal menu.
std::vector<std::string> UnservedCells(const AnswerList& order, const OrderListSettings& settings,
                                       std::string_view yes, std::string_view no);
std::vector<std::string> ReservedCells(const AnswerList& order, const OrderListSettings& settings);
std::vector<std::string> ServedCells(const AnswerList& order, const OrderListSettings& settings,
                                     const std::vector<MenuPair>& refusals);

// The search expression of a reader's orders of a state; the identifier is
// quoted as every value in an expression is.
std::string OrderListExpression(const OrderListSettings& settings, OrderState state, std::string_view reader);

enum class Withdrawal {
  kWithdrawn,
  kNotRead,       // the order could not be read (or locked): message 165
  kInService,     // no longer unserved: message 160
  kWriteFailed,   // the deleted mark was not written: message 165
};

class ReaderOrders {
 public:
  explicit ReaderOrders(Workstation& workstation);

  // Searches the three lists of the reader of the visit again; a failed
  // search leaves its list empty.
  void Refresh();
  const std::vector<OrderRow>& rows(OrderState state) const { return rows_[static_cast<int>(state)]; }
  const OrderListSettings& settings() const { return settings_; }

  // Withdraws the unserved order `mfn`: read with a lock, refused when it is
  // no longer unserved, marked deleted and written back. Failures are told.
  Withdrawal Withdraw(int mfn);

 private:
  std::vector<OrderRow> Search(OrderState state);
  bool Unserved(const AnswerList& order) const;
  void Tell(int message, int mfn);

  Workstation& workstation_;
  OrderListSettings settings_;
  std::vector<MenuPair> refusals_;
  std::vector<OrderRow> rows_[3];
};

}  // namespace talum
