/*
 * Turns the texts selected in search mode into the query handed back, with a description and the
 * words to highlight.
 */
#include "web/navigator_query.h"

#include "records/code_page.h"
#include "records/text_functions.h"

namespace talum {

std::optional<NavigatorQuery> ComposeNavigatorQuery(const std::vector<std::string>& texts,
                                                    const std::vector<std::string>& selected,
                                                    std::string_view site_name, int min_highlight_length) {
  if (texts.empty() || texts.front().empty()) return std::nullopt;
  NavigatorQuery query;
  query.expression = texts.front();
  // A leading '!' marks a full-text query. Its description is the text after the '!', and no
  // highlight words are picked here.
  query.full_text = query.expression.front() == '!';
  if (query.full_text) {
    query.description = query.expression.substr(1);
  } else {
    for (const std::string& text : selected) {
      // Example: selected 'CAT' and 'DOGS', site 'S' and minimum 4 give 'CAT; DOGS (S)' and
      // highlight word 'DOGS'.
      query.description += (query.description.empty() ? "" : "; ") + text;
      if (static_cast<int>(Utf8CharacterCount(text)) >= min_highlight_length)
        query.highlight_words.push_back(Utf8UpperCase(text));
    }
  }
  query.description += " (" + std::string(site_name) + ")";
  return query;
}

}  // namespace talum
