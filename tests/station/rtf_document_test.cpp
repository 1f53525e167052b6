/*
 * Tests LoadRtf, which fills a QTextDocument from RTF text. The tests compare the document's plain
 * text, then walk each block's fragments to check character formats. A link written by the link
 * function becomes an underlined blue anchor whose href joins the hidden data and the visible
 * text. Colour table entries, superscript and centring survive the load, and a second load
 * replaces what the first one put in.
 */
#include "station/qt_rtf_document.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <string>
#include <vector>

namespace talum {
namespace {

// Holds a fragment's text and format by value, so the checks can use them after the block
// iterators are gone.
struct Fragment {
  QString text;
  QTextCharFormat format;
};

// Goes through every block in document order and records each fragment; a link's text with its
// anchor format comes out as one entry.
std::vector<Fragment> Fragments(const QTextDocument& document) {
  std::vector<Fragment> fragments;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      fragments.push_back({it.fragment().text(), it.fragment().charFormat()});
    }
  }
  return fragments;
}

// Returns the first fragment whose text matches exactly, or null; each caller asserts a non-null
// result before dereferencing it.
const Fragment* Find(const std::vector<Fragment>& fragments, const QString& text) {
  for (const Fragment& fragment : fragments) {
    if (fragment.text == text) return &fragment;
  }
  return nullptr;
}

// What a full display format writes: the header with a Cyrillic font, its own
// colour table, a link made by the link function, Cyrillic in UTF-8, in "\'xx"
// and in "\u" escapes.
const std::string kDisplay =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue192;}\\f0\\fs20 "
    "\\b {\\v \x1A|1,,CAT,,A=Пушкин, А. С.|}Пушкин, А. С.{\\v \x1B}\\b0  (1799-1837)\\par "
    "\\b Евгений Онегин\\b0 : роман в стихах\\par "
    "\\'d6\\'e5\\'ed\\'e0: \\u1089?\\u1090?\\u1086? \\'f0. 10{\\up 2}\\par "
    "\\qc\\cf2 экз. 3\\cf0\\par }";

TEST(RtfDocumentTest, CyrillicIntactAndLinksAreAnchors) {
  QTextDocument document;
  LoadRtf(document, kDisplay);
  EXPECT_EQ(document.toPlainText(),
            QString::fromUtf8("Пушкин, А. С. (1799-1837)\nЕвгений Онегин: роман в стихах\n"
                              "Цена: сто р. 102\nэкз. 3"));

  const std::vector<Fragment> fragments = Fragments(document);
  const Fragment* link = Find(fragments, QString::fromUtf8("Пушкин, А. С."));
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->format.isAnchor());
  // The href is the hidden data, bars included, followed by the visible text.
  EXPECT_EQ(link->format.anchorHref(), QString::fromUtf8("|1,,CAT,,A=Пушкин, А. С.|Пушкин, А. С."));
  // The link is drawn in pure blue, 0,0,255, which is not an entry of kDisplay's colour table.
  EXPECT_EQ(link->format.foreground().color(), QColor(0, 0, 255));
  EXPECT_TRUE(link->format.fontUnderline());
  EXPECT_EQ(link->format.fontWeight(), QFont::Bold);
  // The family comes from font table entry f0; the 10 points come from "\fs20", since RTF sizes
  // are in half-points.
  EXPECT_EQ(link->format.fontFamilies().toStringList(), QStringList{"Arial"});
  EXPECT_DOUBLE_EQ(link->format.fontPointSize(), 10.0);

  // The text after the closing mark is neither an anchor nor bold, so the anchor ends at that mark
  // and "\b0" applies.
  const Fragment* after = Find(fragments, " (1799-1837)");
  ASSERT_NE(after, nullptr);
  EXPECT_FALSE(after->format.isAnchor());
  EXPECT_EQ(after->format.fontWeight(), QFont::Normal);

  const Fragment* superscript = Find(fragments, "2");
  ASSERT_NE(superscript, nullptr);
  EXPECT_EQ(superscript->format.verticalAlignment(), QTextCharFormat::AlignSuperScript);

  // "\cf2" picks the second real entry, because the table's first entry is empty; that entry is
  // 0,0,192.
  const Fragment* coloured = Find(fragments, QString::fromUtf8("экз. 3"));
  ASSERT_NE(coloured, nullptr);
  EXPECT_EQ(coloured->format.foreground().color(), QColor(0, 0, 192));
  EXPECT_EQ(document.lastBlock().blockFormat().alignment(), Qt::AlignHCenter);
}

TEST(RtfDocumentTest, LoadingAgainReplacesTheContent) {
  QTextDocument document;
  LoadRtf(document, kDisplay);
  // "\line" becomes a line separator inside one block, and nothing of kDisplay remains.
  LoadRtf(document, "{\\rtf1 a\\line b}");
  EXPECT_EQ(document.toRawText(), QString("a") + QChar(QChar::LineSeparator) + "b");
  EXPECT_EQ(document.blockCount(), 1);
}

}  // namespace
}  // namespace talum
