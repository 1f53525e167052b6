#pragma once
// The printout of orders just written, when the reader wished it: each order run
// through the order database's printout format (the profile's PRINTRQSTFORMAT
// of [Reader], a format file of RqstDBN), here on the workstation. The texts make
// one document, a page for each order, printed at once without a dialog (see
// TPrintForm::PrintOrders).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/format_engine.h"
#include "net/server_resources.h"
#include "output/print_document.h"
#include "station/ini_store.h"

namespace talum {

struct OrderPrintout {
  PrintKind kind = PrintKind::kHtml;  // RTF when the first order's text is
  std::string document;               // UTF-8, the texts of all orders
  std::string database;               // the order database, for the HTML's pictures
};

// The printout of `orders` (order records as written, with their MFNs). Empty
// when there are none or the format file does not exist. A format error adds the
// line "***Format error " and its code to that order's text.
std::optional<OrderPrintout> MakeOrderPrintout(FormatEngine& formats, ServerResources& resources,
                                               const IniStore& profile, const std::vector<AnswerList>& orders);

}  // namespace talum
