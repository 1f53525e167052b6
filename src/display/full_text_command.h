#pragma once
// The display's full-text command: what it opens for the record on screen. A
// record with one full-text field opens that field's link; a record with
// several gets a page listing them, made by the links format and written into
// the work folder, which opens in the navigator when it holds "TALUM:" links
// and on the desktop otherwise.

#include <functional>
#include <string>
#include <string_view>

#include "records/answer_list.h"

namespace talum {

struct FullTextStep {
  enum class Open {
    kNothing,          // no record, or no full-text link
    kTalumLink,        // `target`: a "TALUM:" link, acted on as the display's links are
    kLink,             // `target`: any other link, for the desktop
    kPageInNavigator,  // `target`: the written page, for the navigator
    kPageOnDesktop,    // `target`: the written page, for the desktop
    kPageNotWritten,   // `target`: the page file that could not be written
  };
  Open open = Open::kNothing;
  std::string target;
};

// The name of the list page in the work folder.
inline constexpr std::string_view kFullTextPageName = "temp.htm";

// Decides what the command opens. `link` is the record's full-text link
// (FullTextLink of field `tag`); `make_page` runs the links format on the
// record and is called only for a record with two or more fields `tag`, whose
// page is then written to `work_folder` (a folder path ending in a separator).
FullTextStep PlanFullText(const AnswerList& record, int tag, const std::string& link,
                          const std::string& work_folder, const std::function<std::string()>& make_page);

}  // namespace talum
