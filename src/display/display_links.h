#pragma once
// What a link of the full display asks for. Links of the rich-text view carry
// their data enclosed in a delimiter ("|1,,CAT,,A=Пушкин, А. С.|visible text");
// the browser view sees URLs ("TALUM:3,10,,blok_noch.htm", "TALUMFILE:/path",
// "http://..."). These functions only decide; the display panel acts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "station/database_menus.h"

#include "records/answer_list.h"

namespace talum {

// A link of the rich-text view (or a "TALUM:" link of codes 0 to 2 of the browser).
struct RichLinkAction {
  enum class Kind {
    kIgnore,     // not a link this view acts on
    kNavigator,  // `navigator_link` goes to the web navigator window
    kShell,      // `target` is opened by the desktop shell
    kSearch,     // code 1 or 2: database, format and expression
  };
  Kind kind = Kind::kIgnore;
  int code = 0;
  std::string navigator_link;  // "TALUM:" + the link
  std::string target;          // kShell
  std::string database;        // kSearch; empty for the current database
  std::string format;          // kSearch; empty when none is named
  std::string expression;      // kSearch; empty: only the database is opened
};

// The link is the text between the first character and its next occurrence; the
// number before its first "," is the code (0 when not a number). Code 3 and
// above, and links beginning with "?", go to the navigator; a link without ","
// is ignored. The rest after the first "," loses a leading "@label," (a message
// number used as a label) or a leading ",". Code 0 opens the rest; codes 1 and 2
// read database, format and expression from it (the expression keeps its commas).
RichLinkAction ReadRichLink(std::string_view link_text);

// A navigation of the display browser.
struct BrowserLinkAction {
  enum class Kind {
    kLocalFile,     // "TALUMFILE:" + path: `text` is the path
    kResolveAgain,  // "about:blank#": the page shown is resolved again
    kNavigator,     // `text` (the whole link) goes to the web navigator window
    kServerFile,    // "TALUM:3,": `text` is the URL-decoded file reference
    kRichLink,      // "TALUM:" codes 0 to 2: `text` (URL-decoded, without the
                    // scheme) is handled as a link of the rich-text view
    kOther,         // any other URL: `text` is the URL
  };
  Kind kind = Kind::kOther;
  std::string text;
};

// Whether the link has the scheme "TALUM:" (letter case ignored).
bool IsTalumLink(std::string_view link);

// "TALUM:" + n + "," + rest goes to the navigator when the rest holds "?" or n is
// above 3. Schemes are compared without regard to letter case.
BrowserLinkAction ReadBrowserLink(std::string_view url);

// The full-text link of a record: for each occurrence of field `tag`, its
// subfield I, or "TALUM:3,10,," + its subfield A; the first that gives a text,
// URL-decoded ("%XX" and "+"). Empty when the record has none. An "&" stays as it
// is: full-text links are URLs, and their parameters must survive.
std::string FullTextLink(const AnswerList& record, int tag);

}  // namespace talum
