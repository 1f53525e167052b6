#pragma once
// What search mode's OK hands the main window: the first selected text as the
// query, described by the selection and the site it came from.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talum {

struct NavigatorQuery {
  std::string expression;
  std::string description;
  std::vector<std::string> highlight_words;  // upper case; for a full-text text the caller picks them
  bool full_text = false;                    // the expression begins with "!"
};

// `texts` are the selected results, or what the check format made of them; nullopt
// when there is none. The description is the text after "!" for a full-text
// text and otherwise the selected results joined by "; ", followed by " (",
// the site's name and ")". The highlight words of an ordinary query are the
// selected results of at least `min_highlight_length` characters, upper case.
std::optional<NavigatorQuery> ComposeNavigatorQuery(const std::vector<std::string>& texts,
                                                    const std::vector<std::string>& selected,
                                                    std::string_view site_name, int min_highlight_length);

}  // namespace talum
