// The print dialog's rules: refused targets, the opening's heading lines and the
// save dialog by kind.
#include "output/print_dialog_rules.h"

#include <gtest/gtest.h>

#include "output/print_mail.h"

namespace talum {
namespace {

TEST(PrintDialogRulesTest, TargetsTheProfileDoesNotAllowGoBackToTheFile) {
  struct Case {
    std::string_view profile;
    PrintTarget chosen, target;
    std::string_view refusal;
  };
  // Mail is refused when MAILHOST is present but empty, and paper when Paperable is 0. A refused
  // choice falls back to the file target with its reason, an allowed one keeps an empty refusal,
  // and the file target stays even when paper is off.
  for (const Case& c : {Case{"[MAIN]\nMAILHOST=\n", PrintTarget::kMail, PrintTarget::kFile, kMailHostMissing},
                        Case{"[MAIN]\nMAILHOST=smtp\n", PrintTarget::kMail, PrintTarget::kMail, ""},
                        Case{"[MAIN]\nPaperable=0\n", PrintTarget::kPaper, PrintTarget::kFile, kNoPaperPrinting},
                        Case{"[MAIN]\n", PrintTarget::kPaper, PrintTarget::kPaper, ""},
                        Case{"[MAIN]\nPaperable=0\n", PrintTarget::kFile, PrintTarget::kFile, ""}}) {
    std::string refusal;
    EXPECT_EQ(CheckTarget(c.chosen, IniStore::Parse(c.profile), &refusal), c.target) << c.profile;
    EXPECT_EQ(refusal, c.refusal) << c.profile;
  }
}

TEST(PrintDialogRulesTest, OpeningHeadingsAndSaveDialogs) {
  // With this catalogue each heading's caption comes out empty, so the first two lines start with
  // " - ". The third line is left empty.
  const MessageCatalogue catalogue({"", "x"});
  ResultSelection result;
  result.database = "CAT";
  result.query = "K=POEM";
  const std::vector<std::string> headings = OpeningHeadings(result, catalogue);
  ASSERT_EQ(headings.size(), 3u);
  EXPECT_EQ(headings[0], " - K=POEM");
  EXPECT_EQ(headings[1], " - CAT");
  EXPECT_EQ(headings[2], "");
  // An RTF save dialog lists RTF first and still offers HTML and all files, while an HTML one
  // drops RTF. Each kind keeps its own case in the default extension: "RTF" against "htm".
  EXPECT_EQ(PrintSaveDialog(PrintKind::kRtf, catalogue, "/w").filter,
            "RTF files|*.RTF|HTML files|*.htm;*.html|All files|*.*");
  EXPECT_EQ(PrintSaveDialog(PrintKind::kRtf, catalogue, "/w").default_extension, "RTF");
  EXPECT_EQ(PrintSaveDialog(PrintKind::kHtml, catalogue, "/w").filter, "HTML files|*.htm;*.html|All files|*.*");
  EXPECT_EQ(PrintSaveDialog(PrintKind::kHtml, catalogue, "/w").default_extension, "htm");
}

}  // namespace
}  // namespace talum
