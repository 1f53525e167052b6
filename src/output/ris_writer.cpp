/*
 * Writes one bibliographic record as RIS text appended to a string. It starts with a TY line whose
 * type comes from the record's document kind, follows with one tagged line per mapped value in a
 * fixed tag order, and ends with ER and an empty line. A page value is split into start and end
 * pages only when a dash has text on both sides.
 */
#include "output/ris_writer.h"

#include <string_view>

namespace talum {
namespace {

constexpr std::string_view kEnDash = "\xE2\x80\x93";

// Kinds without a tag of their own, kOther among them, fall through to GEN.
std::string_view KindTag(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::kBook: return "BOOK";
    case DocumentKind::kArticle: return "JOUR";
    case DocumentKind::kChapter: return "CHAP";
    case DocumentKind::kPeriodical: return "JFULL";
    case DocumentKind::kOther: break;
  }
  return "GEN";
}

void AppendLine(std::string_view tag, std::string_view value, std::string& out) {
  out += tag;
  out += "  - ";
  // CR and LF each become one blank, so "a\r\nb" becomes "a  b".
  for (const char c : value) out += (c == '\r' || c == '\n') ? ' ' : c;
  out += "\r\n";
}

void AppendAll(std::string_view tag, const std::vector<std::string>& values, std::string& out) {
  for (const std::string& value : values) AppendLine(tag, value, out);
}

void AppendPages(std::string_view pages, std::string& out) {
  // A hyphen is looked for first; the en dash only when there is no hyphen.
  size_t dash = pages.find('-');
  size_t dash_length = 1;
  if (dash == std::string_view::npos) {
    dash = pages.find(kEnDash);
    dash_length = kEnDash.size();
  }
  // A dash at the start or end leaves one side empty, so "-34" and "12-" stay whole in SP. "12-34"
  // has its dash at 2 and gives SP "12" and EP "34".
  if (dash == std::string_view::npos || dash == 0 || dash + dash_length >= pages.size()) {
    AppendLine("SP", pages, out);
    return;
  }
  AppendLine("SP", pages.substr(0, dash), out);
  AppendLine("EP", pages.substr(dash + dash_length), out);
}

}  // namespace

void AppendRisRecord(const MappedRecord& record, std::string& out) {
  using E = ExportElement;
  AppendLine("TY", KindTag(DocumentKindOf(record)), out);
  AppendAll("AU", record[E::kAuthor], out);
  AppendAll("ED", record[E::kEditor], out);
  AppendAll("TI", record[E::kTitle], out);
  AppendAll("T2", record[E::kContainer], out);
  AppendAll("T3", record[E::kSeries], out);
  AppendAll("VL", record[E::kVolume], out);
  AppendAll("IS", record[E::kIssue], out);
  AppendAll("PY", record[E::kYear], out);
  AppendAll("PB", record[E::kPublisher], out);
  AppendAll("CY", record[E::kPlace], out);
  AppendAll("SN", record[E::kIsbn], out);
  // ISBN and ISSN share the SN tag, ISBNs first.
  AppendAll("SN", record[E::kIssn], out);
  for (const std::string& pages : record[E::kPages]) AppendPages(pages, out);
  AppendAll("LA", record[E::kLanguage], out);
  AppendAll("KW", record[E::kSubject], out);
  AppendAll("UR", record[E::kUrl], out);
  AppendAll("N1", record[E::kNotes], out);
  AppendLine("ER", "", out);
  out += "\r\n";
}

}  // namespace talum
