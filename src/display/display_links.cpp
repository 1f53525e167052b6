/*
 * Reads the links of both display views into actions without acting on them. ReadRichLink splits a
 * delimited rich-text link into a code and fields. ReadBrowserLink sorts browser URLs by scheme
 * and returns TALUM codes 0 to 2, URL-decoded, for handling as rich-text links. FullTextLink picks
 * a record's full-text link from its field occurrences.
 */
#include "display/display_links.h"

#include "display/server_file_reference.h"
#include "records/code_page.h"
#include "records/escapes.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr std::string_view kTalumScheme = "TALUM:";
constexpr std::string_view kTalumFileScheme = "TALUMFILE:";
constexpr std::string_view kResolveAgainUrl = "about:blank#";

// Only a to z are upper-cased, so the prefix must be given in upper-case ASCII.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Bytes of the UTF-8 character at the start of `text` (1 for a stray byte).
size_t FirstCharacterSize(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  // A Cyrillic lead byte such as 0xD0 gives 2, and a continuation byte (0x80 to 0xBF) counts as 1.
  const size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(size, text.size());
}

}  // namespace

RichLinkAction ReadRichLink(std::string_view link_text) {
  RichLinkAction action;
  if (link_text.empty()) return action;
  // For "|1,,CAT,,A=X|text" the delimiter is "|" and the link is "1,,CAT,,A=X"; without a closing
  // delimiter the link runs to the end.
  const std::string_view delimiter = link_text.substr(0, FirstCharacterSize(link_text));
  std::string_view link = link_text.substr(delimiter.size());
  link = link.substr(0, link.find(delimiter));

  const size_t comma = link.find(',');
  const bool question = link.starts_with('?');
  if (comma == std::string_view::npos && !question) return action;
  // Without a comma the whole link is parsed; a "?" link then reads as 0.
  action.code = StrToIntDef(link.substr(0, comma), 0);
  if (action.code > 2 || question) {
    action.kind = RichLinkAction::Kind::kNavigator;
    action.navigator_link = std::string(kTalumScheme) + std::string(link);
    return action;
  }
  // Continuing the example, code 1 leaves ",CAT,,A=X", and dropping the leading "," gives database
  // CAT, an empty format and the expression A=X.
  std::string_view rest = link.substr(comma + 1);
  if (rest.starts_with('@')) {
    TakeCommaField(rest);  // the label
  } else if (rest.starts_with(',')) {
    rest.remove_prefix(1);
  }
  if (action.code == 0) {
    action.kind = RichLinkAction::Kind::kShell;
    action.target = std::string(rest);
  } else if (action.code == 1 || action.code == 2) {
    action.kind = RichLinkAction::Kind::kSearch;
    action.database = std::string(TakeCommaField(rest));
    action.format = std::string(TakeCommaField(rest));
    action.expression = std::string(rest);
  }
  return action;
}

bool IsTalumLink(std::string_view link) { return StartsWithNoCase(link, kTalumScheme); }

BrowserLinkAction ReadBrowserLink(std::string_view url) {
  using Kind = BrowserLinkAction::Kind;
  if (StartsWithNoCase(url, kTalumFileScheme)) return {Kind::kLocalFile, std::string(url.substr(kTalumFileScheme.size()))};
  if (url.starts_with(kResolveAgainUrl)) return {Kind::kResolveAgain, {}};
  if (!StartsWithNoCase(url, kTalumScheme)) return {Kind::kOther, std::string(url)};

  const std::string_view link = url.substr(kTalumScheme.size());
  const size_t comma = link.find(',');
  const std::optional<int32_t> code = ParseInt(link.substr(0, comma));
  const std::string_view rest = comma == std::string_view::npos ? std::string_view() : link.substr(comma + 1);
  // A "?" anywhere after the first comma, or a code above 3, goes to the navigator; a non-numeric
  // code falls through to the rich-link case.
  if (rest.find('?') != std::string_view::npos || (code && *code > 3)) return {Kind::kNavigator, std::string(url)};
  // "TALUM:3,10,,a.htm" gives the server-file reference "10,,a.htm".
  if (code && *code == 3) return {Kind::kServerFile, UrlDecode(rest)};
  return {Kind::kRichLink, UrlDecode(link)};
}

std::string FullTextLink(const AnswerList& record, int tag) {
  std::string link;
  const int count = RecTagCount(record, tag);
  // The loop stops at the first occurrence that yields a link.
  for (int occurrence = 1; occurrence <= count && link.empty(); ++occurrence) {
    const std::string value = RecFieldValue(record, RecFindField(record, tag, occurrence));
    link = SubfieldValue(value, 'I');
    if (link.empty()) {
      const std::string file = SubfieldValue(value, 'A');
      // A subfield A of "book.pdf" gives "TALUM:3,10,,book.pdf".
      if (!file.empty()) link = "TALUM:3,10,," + file;
    }
  }
  // UrlDecode reads "&" as a line break; in a URL it separates parameters.
  std::string decoded;
  size_t from = 0;
  for (;;) {
    const size_t amp = link.find('&', from);
    // At the last piece amp is npos, and the substring runs to the end; "a%20b&c=d" gives "a
    // b&c=d".
    decoded += UrlDecode(std::string_view(link).substr(from, amp - from));
    if (amp == std::string::npos) break;
    decoded += '&';
    from = amp + 1;
  }
  return decoded;
}

}  // namespace talum
