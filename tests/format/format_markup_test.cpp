/*
 * Checks the passes applied to formatted output: converting [[...]] markup to HTML or RTF, turning
 * record numbers into links, stripping RTF, tidying punctuation and removing markup. CheckAll runs
 * one pass in place on each input and compares the result. The text itself chooses the target: </>
 * selects HTML and { selects RTF. The &&&&& cases show that only the part after that separator is
 * changed.
 */
#include "format/format_markup.h"

#include <gtest/gtest.h>

#include <functional>

namespace talum {
namespace {

struct MarkupCase {
  const char* input;
  const char* expected;
};

// The pass is taken as a std::function so that plain functions and lambdas binding extra
// arguments, such as the MFN for links, both fit.
void CheckAll(const std::function<void(std::string&)>& step, std::initializer_list<MarkupCase> cases) {
  for (const auto& c : cases) {
    std::string text = c.input;
    step(text);
    EXPECT_EQ(text, c.expected) << c.input;
  }
}

TEST(FormatMarkupTest, ConvertToHtml) {
  // Colour numbers outside the table, such as 17 and -1, fall back to black. Unknown or upper-case
  // tags and unclosed tags stay as text, and without the </> marker nothing is converted.
  CheckAll(ConvertMarkup, {
      {"</>[[b]]w[[/b]] [[i]]i[[/i]] [[u]]u[[/u]] [[p]]p[[/p]] [[d]]d[[/d]]",
       "</><b>w</b> <i>i</i> <u>u</u> <sup>p</sup> <sub>d</sub>"},
      {"</>[[c6]]r[[/c]]", "</><font style=\"color: #FF0000\">r</font>"},
      {"</>[[c17]][[c-1]][[c16]]", "</><font style=\"color: #000000\"><font style=\"color: #000000\">"
                                   "<font style=\"color: #C0C0C0\">"},
      {"</>[[s12]]x[[/s]]", "</><font style=\"font-size: 12pt\">x</font>"},
      {"</>[[bold]][[B]][[q]][[/]]", "</><b>[[B]][[q]][[/]]"},
      {"</>[[b]]x[[/b", "</><b>x[[/b"},
      {"plain [[b]]", "plain [[b]]"},
      {"</>b", "</>b"},
      {"[[b]]&&&&&</>[[b]]", "[[b]]&&&&&</><b>"},
  });
}

TEST(FormatMarkupTest, ConvertToRtf) {
  // RTF font size doubles the points (s10 gives \fs20) and closing resets to \fs16. The first
  // colour tag inserts the whole colour table before the text.
  CheckAll(ConvertMarkup, {
      {"{[[b]]w[[/b]][[i]][[/i]][[u]][[/u]][[p]][[/p]][[d]][[/d]]}",
       "{\\b w\\b0 \\i \\i0 \\ul \\ul0 \\up \\up0 \\dn \\dn0 }"},
      {"{[[s10]]x[[/s]]}", "{\\fs20 x\\fs16 }"},
      {"x&&&&&{[[c2]]y}", "x&&&&&{{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
                          "\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;"
                          "\\red255\\green255\\blue0;\\red255\\green255\\blue255;\\red0\\green0\\blue128;"
                          "\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
                          "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;"
                          "\\red192\\green192\\blue192;}\\cf2 y}"},
  });
}

TEST(FormatMarkupTest, RecordLinks) {
  // Links carry the MFN passed in (7). Zero, non-numeric and mixed values are left alone, RTF gets
  // a plain placeholder, and text with neither marker is untouched.
  CheckAll([](std::string& t) { ReplaceRecordLinks(t, 7); },
           {
               {"</>see [[12]] and [[-3]]", "</>see <TALUM TYPE=\"1\" VALUE=\",7,12\">&nbsp; and "
                                           "<TALUM TYPE=\"1\" VALUE=\",7,-3\">&nbsp;"},
               {"{see [[12]]}", "{see  ... }"},
               {"</>[[0]] [[x]] [[1a]]", "</>[[0]] [[x]] [[1a]]"},
               {"see [[12]]", "see [[12]]"},
               {"[[1]]&&&&&</>[[2]]", "[[1]]&&&&&</><TALUM TYPE=\"1\" VALUE=\",7,2\">&nbsp;"},
               {"</>[[x [[4]]", "</>[[x <TALUM TYPE=\"1\" VALUE=\",7,4\">&nbsp;"},
           });
}

TEST(FormatMarkupTest, StripRtf) {
  // Control words and group braces go, escaped backslashes and braces keep their character, and a
  // trailing backslash is dropped.
  CheckAll(StripRtf, {
      {"{\\rtf1 \\b bold\\b0  text\\par}", "bold text"},
      {"a\\\\b\\{c\\}", "a\\b{c}"},
      {"x\\par", "x"},
      {"x\\", "x"},
      {"{\\b}&&&&&{\\b x}", "{\\b}&&&&&x"},
  });
}

TEST(FormatMarkupTest, TidyPunctuation) {
  // Two points collapse to one and four or more become three. A point separated from another only
  // by a markup tag also merges, and ". - " is removed before \par, <br> or a CR.
  CheckAll(TidyPunctuation, {
      {"a..b...c....d", "a.b...c...d"},
      {"x.\\b0 .y", "x.\\b0 y"},
      {"x.</b>..y", "x.</b>y"},
      {"a. - . - \\par", "a\\par"},
      {"a. - <br>b. - \rc. - d", "a<br>b\rc. - d"},
      {"..&&&&&..", "..&&&&&."},
  });
}

TEST(FormatMarkupTest, RemoveMarkup) {
  // Removal runs from [[ to the first ]], so a[[[x]]]b keeps one ], and a [[ with no close stays.
  CheckAll(RemoveMarkup, {
      {"a[[b]]c[[/b]]d", "acd"},
      {"a[[[x]]]b", "a]b"},
      {"a[[b", "a[[b"},
      {"[[b]]&&&&&[[b]]x", "[[b]]&&&&&x"},
  });
}

}  // namespace
}  // namespace talum
