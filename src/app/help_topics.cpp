/*
 * Finds the HTML help page for the configured help file, and maps a chain of control object names
 * to a help anchor through a fixed table. The caller passes names from the innermost control
 * outward, so the nearest control that has a topic decides.
 */
#include "app/help_topics.h"

#include <utility>

namespace talum {
namespace {

// Controls (and the windows and panels that hold them) and their topics.
constexpr std::pair<std::string_view, std::string_view> kTopics[] = {
    {"DictionKeyEdit", "dictionary"},
    {"DictionStringGrid", "dictionary"},
    {"DictionPage", "dictionary"},
    {"DictionComboBox", "search-kinds"},
    {"SelectTermBitBtn", "terms"},
    {"DeleteTermBitBtn", "terms"},
    {"ClearTermBitBtn", "terms"},
    {"TermGrid", "terms"},
    {"LogicGroup", "operators"},
    {"TrancGroup", "truncation"},
    {"NarrowComboBox", "operators"},
    {"CvalifComboBox", "operators"},
    {"RunQueryBitBtn", "search"},
    {"QueryArea", "terms"},
    {"QueryComboBox", "queries"},
    {"SortComboBox", "sorting"},
    {"SortKeyEdit", "sorting"},
    {"BriefRecGrid", "marks"},
    {"BriefPanel", "brief-list"},
    {"FormatComboBox", "formats"},
    {"DisplayPageControl", "display"},
    {"DBOpenComboBox", "databases"},
    {"ExportForm", "export"},
    {"RegistrForm", "reader-card"},
    {"DBRegistrToolButton", "reader-card"},
    {"UnicodeForm", "symbols"},
    {"ConnectForm", "start"},
};

}  // namespace

std::string HelpPagePath(std::string_view help_file) {
  const size_t slash = help_file.rfind('/');
  const size_t dot = help_file.rfind('.');
  // A dot is an extension only when it lies after the last slash. "/w.d/help" has none and becomes
  // "/w.d/help.html", and "talumr.hlp" with no slash becomes "talumr.html".
  const bool has_extension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  return std::string(has_extension ? help_file.substr(0, dot) : help_file) + ".html";
}

// Each name is tried against the whole table in the caller's order, with exact, case-sensitive
// matching. So for {"TermGrid", "DictionPage"} the answer is "terms", not "dictionary".
std::string HelpTopicFor(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    for (const auto& [control, topic] : kTopics)
      if (name == control) return std::string(topic);
  return {};
}

}  // namespace talum
