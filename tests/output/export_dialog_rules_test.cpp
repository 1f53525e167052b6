// The export dialog's rules: modes, the MFN range, delimiters, the save dialog,
// the table menu, the headings and the closing message.
#include "output/export_dialog_rules.h"

#include <gtest/gtest.h>

#include "records/code_page.h"

namespace talum {
namespace {

namespace m = msg::exporting;

// Catalogue of 1500 lines with only the exporting messages filled, so each expected string below
// is built from these texts and any other index is empty.
MessageCatalogue Catalogue() {
  std::vector<std::string> lines(1500);
  lines[m::kMarked] = "Отмечено:";
  lines[m::kQuery] = "Запрос";
  lines[m::kFound] = "найдено записей";
  lines[m::kFiles] = "файлы";
  lines[m::kDatabase] = "База данных";
  lines[m::kSaveTitle] = "Сохранить в файл";
  lines[m::kDone] = "Экспорт завершён";
  lines[m::kCutRecords] = "Усечены записи, всего";
  lines[m::kCancelled] = "Экспорт прерван";
  lines[m::kServerFailed] = "Сервер не выдал записи";
  lines[m::kWriteFailed] = "Ошибка записи в файл";
  lines[m::kFstFormatFailed] = "Ошибка формата, записей:";
  lines[m::kIncludesMissing] = "Не найдены таблицы:";
  return MessageCatalogue(std::move(lines));
}

// A marked mode with no marks becomes the whole result, while the range mode and modes with marks
// stay as chosen. OpeningMode picks marked as soon as there is one mark, else the whole result.
TEST(ExportDialogRulesTest, MarkedModesFallBackToTheWholeResultWithoutMarks) {
  struct Case {
    ExportMode chosen;
    size_t marked;
    ExportMode effective;
  };
  const Case cases[] = {
      {ExportMode::kMarked, 0, ExportMode::kWholeResult},
      {ExportMode::kWithoutMarked, 0, ExportMode::kWholeResult},
      {ExportMode::kMfnRange, 0, ExportMode::kMfnRange},
      {ExportMode::kMarked, 2, ExportMode::kMarked},
      {ExportMode::kWithoutMarked, 2, ExportMode::kWithoutMarked},
      {ExportMode::kWholeResult, 2, ExportMode::kWholeResult},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EffectiveMode(c.chosen, c.marked), c.effective)
        << static_cast<int>(c.chosen) << " with " << c.marked << " marked";
  }
  EXPECT_EQ(OpeningMode(0), ExportMode::kWholeResult);
  EXPECT_EQ(OpeningMode(3), ExportMode::kMarked);
}

// Empty "from" means 1 and empty "to" means the highest MFN, so "" to "" with highest 10 gives
// 1..10. "From" below 1 becomes 1, and "to" above the highest is capped ("5"-"20" gives 5..10). A
// range is refused when "from" exceeds the highest MFN, when "to" is below "from", or when the
// database is empty (highest 0).
TEST(ExportDialogRulesTest, MfnRangeDefaultsCapAndRefusals) {
  struct Case {
    const char* from;
    const char* to;
    int32_t highest;
    std::optional<std::pair<int32_t, int32_t>> range;
  };
  const Case cases[] = {
      {"", "", 10, {{1, 10}}},
      {"0", "5", 10, {{1, 5}}},  // below 1 counts as 1
      {"3", "", 10, {{3, 10}}},
      {"5", "20", 10, {{5, 10}}},  // capped at the highest MFN
      {"7", "7", 10, {{7, 7}}},
      {"11", "", 10, std::nullopt},  // above the highest MFN
      {"5", "4", 10, std::nullopt},  // to below from
      {"", "", 0, std::nullopt},     // an empty database
  };
  for (const Case& c : cases) {
    const auto range = CheckMfnRange(c.from, c.to, c.highest);
    // ASSERT ends the whole test on a mismatch, so a refused range is never dereferenced below.
    ASSERT_EQ(range.has_value(), c.range.has_value()) << c.from << "-" << c.to;
    if (range) {
      EXPECT_EQ(std::make_pair(range->from, range->to), *c.range) << c.from << "-" << c.to;
    }
  }
}

TEST(ExportDialogRulesTest, DelimiterKeysAndFields) {
  // Typed control characters such as 29 and CR become the delimiter, but backspace is left to edit
  // the field, and a printable '#' is not taken from a key.
  EXPECT_EQ(TypedControlDelimiter(U'\x1D'), '\x1D');
  EXPECT_EQ(TypedControlDelimiter(U'\r'), '\r');
  EXPECT_EQ(TypedControlDelimiter(U'\b'), std::nullopt);  // backspace edits the field
  EXPECT_EQ(TypedControlDelimiter(U'#'), std::nullopt);

  // The field is UTF-8 but the delimiter is one ANSI byte, so the code page decides the result:
  // under CP1251 "Ж" becomes 0xC6.
  ASSERT_TRUE(SetAnsiCodePage("CP1251"));
  struct Case {
    const char* field;
    char expected;
  };
  // An empty field yields the default passed in (0x1E here); a longer field gives only its first
  // character.
  const Case cases[] = {{"", '\x1E'}, {"\x1D", '\x1D'}, {"#", '#'}, {"Ж", '\xC6'}, {"Жx", '\xC6'}};
  for (const Case& c : cases) EXPECT_EQ(DelimiterOfField(c.field, '\x1E'), c.expected) << c.field;

  // The two codes are added in decimal as " (#a #b)". An existing parenthesis, empty or filled, is
  // replaced in place and text after it is kept. '#' gives 35 and '\xFF' gives 255, so the char is
  // read unsigned.
  EXPECT_EQ(IsoCaptionWithDelimiters("ISO 2709", 30, 29), "ISO 2709 (#30 #29)");
  EXPECT_EQ(IsoCaptionWithDelimiters("ISO 2709 ()", '#', 29), "ISO 2709 (#35 #29)");
  EXPECT_EQ(IsoCaptionWithDelimiters("ISO (#30 #29) обмен", '\xFF', 10), "ISO (#255 #10) обмен");

  EXPECT_EQ(CodingOfItem(0), ExportCoding::kDos);
  EXPECT_EQ(CodingOfItem(1), ExportCoding::kWindows);
  EXPECT_EQ(CodingOfItem(kDefaultCodingItem), ExportCoding::kUtf8);
}

TEST(ExportDialogRulesTest, SaveDialogAndExtensions) {
  // The ISO filter prefixes "ISO-" to the kFiles message, and the work folder passes through
  // unchanged.
  const ExportSaveDialog iso = SaveDialogFor(ExportForm::kIso2709, Catalogue(), "/home/r/talumwrk/");
  EXPECT_EQ(iso.title, "Сохранить в файл");
  EXPECT_EQ(iso.filter, "ISO-файлы|*.ISO");
  EXPECT_EQ(iso.default_extension, "ISO");
  EXPECT_EQ(iso.folder, "/home/r/talumwrk/");
  const ExportSaveDialog text = SaveDialogFor(ExportForm::kText, Catalogue(), "/w/");
  EXPECT_EQ(text.filter, "(*.TXT)|*.TXT");
  EXPECT_EQ(text.default_extension, "TXT");
  // Form items by index: 2 MARCXML, 3 RIS, 4 BibTeX, 5 CSV, 6 ISO 2709.
  const ExportSaveDialog bibtex = SaveDialogFor(FormOfItem(4), Catalogue(), "/w/");
  EXPECT_EQ(bibtex.filter, "BibTeX (*.BIB)|*.BIB");
  EXPECT_EQ(bibtex.default_extension, "BIB");
  EXPECT_EQ(SaveDialogFor(FormOfItem(2), Catalogue(), "/w/").filter, "MARCXML (*.XML)|*.XML");
  EXPECT_EQ(FormOfItem(3), ExportForm::kRis);
  EXPECT_EQ(FormOfItem(5), ExportForm::kCsv);
  EXPECT_EQ(FormOfItem(6), ExportForm::kIso2709);

  struct Case {
    const char* path;
    ExportForm form;
    const char* expected;
  };
  // The upper-case extension of the form is added only when the last path component has no dot. An
  // existing extension, or even a bare trailing dot, is left as typed.
  const Case cases[] = {
      {"/w/list", ExportForm::kIso2709, "/w/list.ISO"},
      {"/w/list", ExportForm::kText, "/w/list.TXT"},
      {"/w/list", ExportForm::kMarcXml, "/w/list.XML"},
      {"/w/list", ExportForm::kRis, "/w/list.RIS"},
      {"/w/list", ExportForm::kCsv, "/w/list.CSV"},
      {"/w/list.dat", ExportForm::kIso2709, "/w/list.dat"},
      {"/w/list.", ExportForm::kText, "/w/list."},
      {"/w/a.b/list", ExportForm::kText, "/w/a.b/list.TXT"},  // a dot of a folder is no extension
      {"list", ExportForm::kIso2709, "list.ISO"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithExportExtension(c.path, c.form), c.expected) << c.path;
}

TEST(ExportDialogRulesTest, TableMenuAndTableNames) {
  ASSERT_TRUE(SetAnsiCodePage("CP1251"));
  // The menu file comes in ANSI, so the description is built with Utf8ToAnsi and expected back as
  // UTF-8. Lines pair as name and description until "*****"; the lines after it are never read.
  const AnswerList menu{{"BRIEFEXP", 0}, {Utf8ToAnsi("Краткая запись"), 0}, {"marc", 0}, {"MARC 21", 0},
                        {"*****", 0},    {"LATER", 0},                        {"not read", 0}};
  EXPECT_EQ(ReadFstMenu(menu), (std::vector<std::string>{"BRIEFEXP - Краткая запись", "marc - MARC 21"}));
  // A name without its description line still makes an entry.
  EXPECT_EQ(ReadFstMenu(AnswerList{{"FULL", 0}}), (std::vector<std::string>{"FULL - "}));
  EXPECT_TRUE(ReadFstMenu(AnswerList{}).empty());

  // The name is the text before " - ", upper-cased, Cyrillic included ("табл" gives "ТАБЛ").
  EXPECT_EQ(FstNameOfEntry("marc - MARC 21"), "MARC");
  EXPECT_EQ(FstNameOfEntry("BRIEFEXP - Краткая запись"), "BRIEFEXP");
  EXPECT_EQ(FstNameOfEntry("табл - x"), "ТАБЛ");
}

TEST(ExportDialogRulesTest, Headings) {
  ResultSelection result;
  result.database = "CAT";
  result.query = "Пушкин";
  result.hits = 42;
  result.marked = {5, 9};
  const ExportHeadings headings = HeadingsFor(result, Catalogue());
  EXPECT_EQ(headings.query, "Запрос - Пушкин");
  // The database heading holds the name, two spaces, the found label, and the hit count.
  EXPECT_EQ(headings.database, "База данных - CAT  найдено записей - 42");
  // The marked heading counts the marked MFNs (2) and does not list them.
  EXPECT_EQ(headings.marked, "Отмечено: 2");
}

// The text always opens with the done message and the written count in parentheses, and each
// condition adds one line. The error flag is set only by a source failure or a write failure;
// cancels, cut records, format failures and skipped includes are reported without it.
TEST(ExportDialogRulesTest, ClosingMessageNamesWhatTheReaderMustKnow) {
  struct Case {
    const char* what;
    ExportSummary summary;
    std::string text;
    bool error;
    std::vector<std::string> skipped_includes = {};
  };
  // Builds a summary with only the written count; the conditions are added by index below.
  auto summary = [](int64_t written) {
    ExportSummary s;
    s.written = written;
    return s;
  };
  Case cases[] = {
      {"plain", summary(5), "Экспорт завершён (5)", false},
      {"cancelled", summary(3), "Экспорт завершён (3)\nЭкспорт прерван", false},
      {"cut", summary(4), "Экспорт завершён (4)\nУсечены записи, всего 2: MFN 17, 20", false},
      {"format failed", summary(4), "Экспорт завершён (4)\nОшибка формата, записей: 3 (MFN 8: 56)", false},
      {"server answered", summary(10), "Экспорт завершён (10)\nСервер не выдал записи (-3)", true},
      {"no exchange", summary(10), "Экспорт завершён (10)\nСервер не выдал записи", true},
      {"file", summary(1), "Экспорт завершён (1)\nОшибка записи в файл", true},
      {"includes", summary(2), "Экспорт завершён (2)\nНе найдены таблицы: @A, @B", false, {"@A", "@B"}},
  };
  // These indices follow the order of the cases above, so reordering the cases must move these
  // lines too.
  cases[1].summary.cancelled = true;
  cases[2].summary.cut = {17, 20};
  cases[3].summary.format_failures = 3;
  cases[3].summary.first_format_failure_mfn = 8;
  cases[3].summary.first_format_failure_code = 56;
  // The nonzero server code appears as "(-3)"; case 5 has code 0 and its line carries no
  // parentheses.
  cases[4].summary.source_failure = SourceFailure{1, -3, "hits 11 on"};
  cases[5].summary.source_failure = SourceFailure{2, 0, "hits 11 on"};
  cases[6].summary.write_failed = true;
  for (const Case& c : cases) {
    const ExportClosing closing = ClosingMessage(c.summary, c.skipped_includes, Catalogue());
    EXPECT_EQ(closing.text, c.text) << c.what;
    EXPECT_EQ(closing.error, c.error) << c.what;
  }

  // Many cut records: all counted, the first ones named.
  ExportSummary many = summary(500);
  // 300 cut records: the total says 300, but only the first 100 MFNs are named, followed by ",
  // ...".
  for (int32_t mfn = 1; mfn <= 300; ++mfn) many.cut.push_back(mfn);
  const std::string text = ClosingMessage(many, {}, Catalogue()).text;
  EXPECT_NE(text.find("всего 300: MFN 1, 2, "), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with(", 100, ...")) << text;
}

}  // namespace
}  // namespace talum
