#pragma once
// A "TALUM:" request of the navigator read into its parameters: the items of
// the address before "?" (command, database, format, key ...), the name=value
// pairs after it, and the fields of a form's post data. Pure functions of the
// text: the address and the post data come from the page, so anything may be
// in them.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "web/navigator_names.h"

namespace talum {

struct NavigatorRequest {
  // In the order read: the address items, the query, the post data.
  std::vector<std::pair<std::string, std::string>> parameters;

  // The first value of the parameter (names compared exactly), or nullptr.
  const std::string* Find(std::string_view name) const;
  // The value, or `fallback` when absent.
  std::string Value(std::string_view name, std::string_view fallback = {}) const;
  // The value as an integer, or `fallback` when absent or not a number.
  int Integer(std::string_view name, int fallback) const;
  void Add(std::string name, std::string value) { parameters.emplace_back(std::move(name), std::move(value)); }
};

// The most parameters a request keeps; the rest of a longer one is dropped.
inline constexpr size_t kMaxRequestParameters = 4096;

// Whether the address has the scheme "TALUM:" (any letter case); "TALUMFILE:" has not.
bool IsTalumAddress(std::string_view address);
// The rest of a "TALUMFILE:" address (any letter case), or nullopt for another one.
std::optional<std::string> TalumFilePath(std::string_view address);

// Reads a "TALUM:" address and the post data sent with it (none when it is empty
// or begins with "?"). The command number is under names.Name(kCommand); -1 when
// the request names none is the reader's business (NavigatorRequest::Integer).
NavigatorRequest ReadNavigatorRequest(std::string_view address, std::string_view post_data,
                                      const NavigatorNames& names);

// The name=value pairs of a query string ("&"-separated, "%XX" and "+" decoded).
void ReadQueryString(std::string_view query, NavigatorRequest& request);

// The parameters as a query string, names and values URL-encoded.
std::string QueryStringOf(const NavigatorRequest& request);

// The fields of multipart form data: the parts between the boundary lines (the
// first line names the boundary), each with its headers, a blank line and the
// value. A value keeps its own line breaks: a text area of several lines is one
// value, never the start of another field. A part without a name is skipped.
void ReadMultipart(std::string_view body, NavigatorRequest& request);

}  // namespace talum
