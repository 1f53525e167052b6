/*
 * Formats each order record with the profile's order format and joins the texts into one document,
 * with a page break between orders. The first order's text decides whether the document is RTF or
 * HTML, and later texts are converted to match.
 */
#include "output/order_printout.h"

#include "format/path_codes.h"
#include "output/print_text_kinds.h"
#include "station/profile_keys.h"

namespace talum {
namespace {

// Each order on a page of its own.
constexpr std::string_view kRtfPageBreak = "{\\page }";
constexpr std::string_view kHtmlPageBreak = "<div style=\"break-after: page\"></div>";

std::string FormatOrder(FormatEngine& formats, std::string_view database, std::string_view format,
                        const AnswerList& order) {
  // The engine gets a copy, so the caller's order stays as it was whatever the engine does to its
  // record.
  AnswerList record = order;
  AnswerList lines;
  const int code = formats.FormatRecordByName(record, database, format, lines);
  std::string text;
  for (const TaggedLine& line : lines) {
    if (!text.empty()) text += "\r\n";
    text += line.text;
  }
  if (code != 0) text += "\r\n***Format error " + std::to_string(code);
  return text;
}

}  // namespace

std::optional<OrderPrintout> MakeOrderPrintout(FormatEngine& formats, ServerResources& resources,
                                               const IniStore& profile, const std::vector<AnswerList>& orders) {
  if (orders.empty()) return std::nullopt;
  OrderPrintout printout;
  printout.database = Read(profile, profile::kRqstDbn);
  const std::string format = Read(profile, profile::kPrintRqstFormat);
  AnswerList file;
  // The format is used only when its .PFT file comes back from the server for the order database
  // with at least one line; otherwise there is no printout.
  if (format.empty() || resources.GetServerText(kDatabaseSettings, printout.database, format + ".PFT", file) != 1 ||
      file.empty())
    return std::nullopt;
  for (size_t i = 0; i < orders.size(); ++i) {
    std::string text = FormatOrder(formats, printout.database, format, orders[i]);
    if (i == 0) {
      printout.kind = KindOfBody(text);
    } else {
      // The break goes before every order but the first, in the document's kind.
      printout.document += printout.kind == PrintKind::kRtf ? kRtfPageBreak : kHtmlPageBreak;
      if (KindOfBody(text) != printout.kind)
        text = printout.kind == PrintKind::kRtf ? HtmlAsRtf(text) : RtfAsHtml(text);
    }
    printout.document += text;
  }
  return printout;
}

}  // namespace talum
