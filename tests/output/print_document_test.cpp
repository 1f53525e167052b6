// The print document: heading lines escaped for their kind, the head and tail
// around the body, the RTF file that word processors read whatever their code
// page, and the HTML file in the page's font and margins.
#include "output/print_document.h"

#include <gtest/gtest.h>

#include "output/print_text_kinds.h"
#include "station/rtf_reader.h"

namespace talum {
namespace {

TEST(PrintDocumentTest, RtfHeadingLinesAreEscapedAndEmptyOnesLeftOut) {
  const std::string head = DocumentHead(PrintKind::kRtf, "\\paperw1 ", {"Запрос - {\"K=A\\B\"}", "", "База"});
  EXPECT_EQ(head,
            "\\paperw1 {{\\b \\qc \\par Запрос - \\{\"K=A\\\\B\"\\}\\par \\qc \\par База\\par \\par\\pard\\b0 }");
  EXPECT_EQ(DocumentTail(PrintKind::kRtf, "Всего записей: 3"), "\\par Всего записей: 3}");
  // The heading line reads back as typed; no brace of it opens a group.
  const std::string document = head + "{x}" + DocumentTail(PrintKind::kRtf, "end");
  EXPECT_EQ(ReadRtf(document).PlainText(), "\nЗапрос - {\"K=A\\B\"}\n\nБаза\n\nx\nend");
}

TEST(PrintDocumentTest, HtmlHeadingLinesAreEscapedAndTheDocumentDeclaresUtf8) {
  const std::string head = DocumentHead(PrintKind::kHtml, "\\paperw1 ", {"<script>a&b</script>", "line\r\nbreak", ""});
  EXPECT_EQ(head,
            "<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></HEAD><body>"
            "<b><center><br>&lt;script&gt;a&amp;b&lt;/script&gt;<br><br>line  break<br><br></b></center>");
  EXPECT_EQ(DocumentTail(PrintKind::kHtml, "Всего: 2"), "<br>Всего: 2</body></html>");
}

TEST(PrintDocumentTest, KindAndSeparatorFollowTheFirstCharacter) {
  EXPECT_EQ(KindOfBody("{\\rtf1 x}"), PrintKind::kRtf);
  EXPECT_EQ(KindOfBody("</><b>x</b>"), PrintKind::kHtml);
  EXPECT_EQ(KindOfBody(""), PrintKind::kHtml);
  EXPECT_EQ(RecordSeparator("{x}"), "{\\pard \\par \\par }");
  EXPECT_EQ(RecordSeparator("x"), "<br><br>");
}

TEST(PrintDocumentTest, RtfFileWritesEveryCharacterBeyondAsciiAsUnicode) {
  const std::string file = RtfFileText("{\\b Пушкин} 𝄞 ok", "DejaVu Sans");
  EXPECT_EQ(file.find_first_of("\x80\xff"), std::string::npos);
  EXPECT_NE(file.find("\\u1055?\\u1091?"), std::string::npos) << file;  // "Пу"
  EXPECT_NE(file.find("\\u-10188?\\u-8930?"), std::string::npos) << file;  // a surrogate pair
  EXPECT_NE(file.find("{\\fonttbl{\\f0\\fnil\\fcharset204 DejaVu Sans;}}"), std::string::npos);
  // Read back, the text is the document's.
  const RtfDocument read = ReadRtf(file);
  EXPECT_EQ(read.PlainText(), "Пушкин 𝄞 ok");
  EXPECT_EQ(read.FontName(0), "DejaVu Sans");
}

TEST(PrintDocumentTest, HtmlFileTakesThePagesFontAndMargins) {
  PageSetup page;
  page.font = "DejaVu 'Sans\"";
  const std::string document = DocumentHead(PrintKind::kHtml, "", {}) + "x" + DocumentTail(PrintKind::kHtml, "");
  const std::string file = HtmlFileText(document, page);
  EXPECT_NE(file.find("<body style=\"font-family: 'DejaVu Sans'; margin: 2cm 1.5cm 2cm 3cm\">"), std::string::npos)
      << file;
  EXPECT_EQ(file.find("<body>"), std::string::npos);
}

}  // namespace
}  // namespace talum

namespace talum {
namespace {

// A record's text of the other kind than the document's.
TEST(PrintTextKindsTest, HtmlReadAsTextForAnRtfDocument) {
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      {"<p>Книга &amp; <B>автор</B></p><p>2020</p>", "Книга & автор\n2020"},
      {"a<br>b<BR/>c", "a\nb\nc"},
      {"  много \r\n  пробелов  ", "много пробелов"},
      {"&#1046;&#x416;&lt;&gt;&quot;&nbsp;&bogus; &", "ЖЖ<>\" &bogus; &"},
      {"<head><title>T</title></head><style>p{}</style><script>x<y</script>текст<!-- <p>скрыто</p> -->", "текст"},
      {"<table><tr><td>1</td><td>2</td></tr><tr><td>3</td></tr></table>", "12\n3"},
      {"до <b", "до"},       // an unclosed tag ends the text
      {"1 < 2 <b>и</b> 3<4", "1 < 2 и 3<4"},
      {"&#0;&#xD800;", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // no character: the replacement one
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlPlainText(c.html), c.text) << c.html;
  EXPECT_EQ(HtmlAsRtf("<p>{1} \\ 2</p><p>три</p>"), "{\\{1\\} \\\\ 2\\par три}");
  EXPECT_EQ(HtmlAsRtf(""), "{}");
}

TEST(PrintTextKindsTest, RtfAsHtmlKeepsParagraphsAndStyles) {
  EXPECT_EQ(RtfAsHtml("{\\rtf1 {\\b Журнал} <1> & {\\i 2}\\par \\qc центр\\par\\pard x\\line y}"),
            "<b>Журнал</b> &lt;1&gt; &amp; <i>2</i><br><div style=\"text-align: center\">центр</div><br>x<br>y");
}

}  // namespace
}  // namespace talum
