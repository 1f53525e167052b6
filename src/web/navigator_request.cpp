/*
 * Parses navigator addresses and form posts into an ordered list of name/value parameters.
 * ReadNavigatorRequest strips the scheme, URL-decodes the part before '?' and passes it to
 * ReadAddressItems, which names the comma-separated items by command number. It then reads the
 * query string, and then the post data: as multipart when it begins with '--', otherwise as a
 * query string. Every parameter goes through AddBounded. Find returns the first match, so an
 * address item wins over a later query or form value of the same name.
 */
#include "web/navigator_request.h"

#include <charconv>

#include "records/escapes.h"
#include "records/text_functions.h"

namespace talum {
namespace {

constexpr std::string_view kTalumScheme = "TALUM:";
constexpr std::string_view kTalumFileScheme = "TALUMFILE:";

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// "%XX" and, as forms send blanks, "+".
std::string FormDecode(std::string_view text) {
  std::string plus(text);
  for (char& c : plus)
    if (c == '+') c = ' ';
  return UrlDecode(plus);
}

void AddBounded(NavigatorRequest& request, std::string name, std::string value) {
  // Parameters past kMaxRequestParameters are discarded without failing the request.
  if (request.parameters.size() < kMaxRequestParameters) request.Add(std::move(name), std::move(value));
}

// The items of the part before "?", split at the first `count` commas; the last
// item holds the rest with its commas.
std::vector<std::string_view> Items(std::string_view text, size_t count) {
  // Example: Items('3,2,IBIS,a,b', 3) gives '3', '2', 'IBIS' and 'a,b'. A text without commas
  // gives one item.
  std::vector<std::string_view> items;
  while (items.size() < count) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) break;
    items.push_back(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
  items.push_back(text);
  return items;
}

void ReadAddressItems(std::string_view path, NavigatorRequest& request, const NavigatorNames& names) {
  const auto add = [&](NavParam p, std::string_view value) {
    if (!value.empty()) AddBounded(request, names.Name(p), std::string(value));
  };
  const std::vector<std::string_view> first = Items(path, 1);
  // A blank first item adds nothing, not even a command.
  if (Trim(first[0]).empty()) return;
  add(NavParam::kCommand, Trim(first[0]));
  int command = -1;
  const std::string_view number = Trim(first[0]);
  // When the item does not start with a number, from_chars leaves command at -1, and the address
  // falls to the general layout below.
  std::from_chars(number.data(), number.data() + number.size(), command);
  // Command 0: everything after the second comma, commas included, is the URL, and the second item
  // is not kept.
  if (command == 0) {
    const std::vector<std::string_view> items = Items(path, 2);
    if (items.size() == 3) add(NavParam::kUrl, items[2]);
    return;
  }
  if (command == 3) {
    const std::vector<std::string_view> items = Items(path, 3);
    if (items.size() < 2) return;
    add(NavParam::kPath, items[1]);
    int code = -1;
    const std::string_view code_text = Trim(items[1]);
    std::from_chars(code_text.data(), code_text.data() + code_text.size(), code);
    // Command 3 with a path code other than 0 or 1: fewer than four items give at most a database.
    // With four, the file name is the fourth item, kept whole for code 12 and cut at its first
    // comma otherwise. Example: '3,2,IBIS,a.txt,x' gives path '2', database 'IBIS' and file
    // 'a.txt'.
    if (items.size() < 4 && code != 0 && code != 1) {
      if (items.size() == 3) add(NavParam::kDbName, items[2]);
      return;
    }
    // Path codes 0 and 1 keep no database; the file name is everything after the third comma.
    if (code == 0 || code == 1) {
      if (items.size() == 4) add(NavParam::kFileName, items[3]);
      return;
    }
    add(NavParam::kDbName, items[2]);
    if (code == 12) {
      add(NavParam::kFileName, items[3]);
      return;
    }
    add(NavParam::kFileName, Items(items[3], 1)[0]);
    return;
  }
  // Any other command: the third item is the database, the fourth the format, and everything after
  // the fourth comma the key, which may therefore contain commas.
  const std::vector<std::string_view> items = Items(path, 4);
  if (items.size() > 2) add(NavParam::kDbName, items[2]);
  if (items.size() > 3) add(NavParam::kPftName, items[3]);
  if (items.size() > 4) add(NavParam::kKey, items[4]);
}

}  // namespace

const std::string* NavigatorRequest::Find(std::string_view name) const {
  // Linear scan for the first entry, so later duplicates are never seen by Find, Value or Integer.
  for (const auto& [n, v] : parameters)
    if (n == name) return &v;
  return nullptr;
}

std::string NavigatorRequest::Value(std::string_view name, std::string_view fallback) const {
  const std::string* value = Find(name);
  return value ? *value : std::string(fallback);
}

int NavigatorRequest::Integer(std::string_view name, int fallback) const {
  const std::string* value = Find(name);
  if (!value) return fallback;
  const std::string_view text = Trim(*value);
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole trimmed text must parse. '12x', an empty value and a number beyond int range all
  // give the fallback.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? number : fallback;
}

bool IsTalumAddress(std::string_view address) { return StartsNoCase(address, kTalumScheme); }

std::optional<std::string> TalumFilePath(std::string_view address) {
  if (!StartsNoCase(address, kTalumFileScheme)) return std::nullopt;
  // The rest is returned as written, without URL decoding.
  return std::string(address.substr(kTalumFileScheme.size()));
}

NavigatorRequest ReadNavigatorRequest(std::string_view address, std::string_view post_data,
                                      const NavigatorNames& names) {
  NavigatorRequest request;
  if (IsTalumAddress(address)) address.remove_prefix(kTalumScheme.size());
  const size_t question = address.find('?');
  ReadAddressItems(UrlDecode(address.substr(0, question)), request, names);
  if (question != std::string_view::npos) ReadQueryString(address.substr(question + 1), request);
  // Post data starting with '?' counts as none.
  if (!post_data.empty() && post_data.front() != '?') {
    if (post_data.starts_with("--"))
      ReadMultipart(post_data, request);
    else
      ReadQueryString(post_data, request);
  }
  return request;
}

void ReadQueryString(std::string_view query, NavigatorRequest& request) {
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // Steps past the '&', or to the end when none is left.
    query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
    // Empty pairs from '&&' or a trailing '&' are skipped. A pair without '=' becomes a name with
    // an empty value.
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    if (eq == std::string_view::npos)
      AddBounded(request, FormDecode(pair), {});
    else
      AddBounded(request, FormDecode(pair.substr(0, eq)), FormDecode(pair.substr(eq + 1)));
  }
}

std::string QueryStringOf(const NavigatorRequest& request) {
  std::string query;
  for (const auto& [name, value] : request.parameters) {
    if (!query.empty()) query += '&';
    // Parameters keep their order, and each name and value is encoded on its own.
    query += UrlEncode(name) + "=" + UrlEncode(value);
  }
  return query;
}

void ReadMultipart(std::string_view body, NavigatorRequest& request) {
  // One line at a time; a line ends with LF, a CR before it is dropped.
  const auto next_line = [&body]() {
    const size_t lf = body.find('\n');
    std::string_view line = body.substr(0, lf);
    body.remove_prefix(lf == std::string_view::npos ? body.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  };
  const std::string_view boundary = next_line();
  // The boundary line needs '--' and at least one more character, or nothing is read.
  if (boundary.size() < 3 || !boundary.starts_with("--")) return;
  const auto closing = [&boundary](std::string_view line) {
    // The closing line is the boundary followed by '--'.
    return line.size() == boundary.size() + 2 && line.starts_with(boundary) && line.ends_with("--");
  };
  while (!body.empty()) {
    // Headers up to the blank line; a part that has none is not whole.
    std::string name;
    bool named = false, whole = false;
    while (!body.empty()) {
      const std::string_view header = next_line();
      if (header.empty()) {
        whole = true;
        break;
      }
      // A closing line among the headers ends reading and drops the pending part.
      if (closing(header)) return;
      // A boundary line among the headers starts a new part's headers and forgets any name seen.
      if (header == boundary) {
        named = false;
        continue;
      }
      constexpr std::string_view kName = "name=\"";
      const size_t at = header.find(kName);
      if (at == std::string_view::npos) continue;
      const std::string_view rest = header.substr(at + kName.size());
      // The name runs to the next double quote: 'form-data; name="q"' gives 'q'.
      name = std::string(rest.substr(0, rest.find('"')));
      named = true;
    }
    // The value: every line up to the next boundary line.
    std::string value;
    bool first = true, last_part = true;
    while (!body.empty()) {
      const std::string_view line = next_line();
      if (line == boundary) {
        last_part = false;
        break;
      }
      if (closing(line)) break;
      // Lines are rejoined with CRLF, so a text area of several lines stays one value. The break
      // before the boundary line is not part of the value.
      if (!first) value += "\r\n";
      value += line;
      first = false;
    }
    // A part counts only when its headers ended with a blank line and gave it a name.
    if (named && whole) AddBounded(request, std::move(name), std::move(value));
    // A part ended by the closing line or by the end of the body is the last.
    if (last_part) return;
  }
}

}  // namespace talum
