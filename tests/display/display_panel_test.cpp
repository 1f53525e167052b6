// The full record display of the main window against a real talumd serving the
// demo library: records of the catalogue in its RTF and HTML formats, their links,
// barcodes, server files and found words.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <filesystem>
#include <fstream>

#include "display/qt_display_panel.h"
#include "modal_steps.h"
#include "net/commands.h"
#include "station/qt_window_passes.h"
#include "started_main_window.h"
#include "web/web_navigator_form.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

struct Hit {
  int mfn = 0;
  QString record;  // the compact record the brief list passes on
};

struct Fragment {
  QString text;
  QTextCharFormat format;
};

class DisplayPanelTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    panel_ = main_->displayPanel();
  }

  // The first record `expression` finds in CAT, as the search brings it.
  Hit FirstHit(const std::string& expression) {
    AnswerList answer;
    EXPECT_EQ(Search(workstation_->engine(), "CAT", expression, 1, answer, "mpl,&ZUDUDA('+0')'&&&&&'", 1), 1);
    if (answer.size() < 3) return {};
    const std::string& line = answer[2].text;
    return {answer[2].tag, QString::fromStdString(line.substr(0, line.find("&&&&&")))};
  }

  void ChooseFormat(const QString& name) {
    TSelectorComboBox* formats = main_->formatSelector();
    for (int i = 0; i < formats->count(); ++i) {
      if (formats->itemText(i).section(' ', 0, 0) == name) {
        formats->setCurrentIndex(i);
        return;
      }
    }
    ADD_FAILURE() << "no format " << name.toStdString();
  }

  std::vector<Fragment> Fragments() const {
    std::vector<Fragment> fragments;
    const QTextDocument* document = panel_->richEdit()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
      for (auto it = block.begin(); !it.atEnd(); ++it)
        fragments.push_back({it.fragment().text(), it.fragment().charFormat()});
    return fragments;
  }

  // Shows the record and waits for the browser to show it resolved.
  void ShowHtml(const Hit& hit) {
    QSignalSpy shown(panel_, &DisplayPanel::htmlShown);
    panel_->ShowFullRecord(1, hit.mfn, hit.record);
    ASSERT_TRUE(shown.wait(30000));
  }

  QVariant RunScript(const QString& script) {
    QVariant result;
    bool done = false;
    panel_->webBrowser()->page()->runJavaScript(script, [&](const QVariant& value) {
      result = value;
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    return result;
  }

  std::string WorkFolder() const { return work_.path().toStdString() + "/talumwrk/"; }

  DisplayPanel* panel_ = nullptr;
};

TEST_F(DisplayPanelTest, RtfFormatShowsCyrillicLinksAndFoundWords) {
  const Hit hit = FirstHit("\"A=БЛОК$\"");
  ASSERT_GT(hit.mfn, 0);
  ChooseFormat("FULLR");
  panel_->SetHighlightWords({"БЛОК"});
  panel_->ShowFullRecord(1, hit.mfn, hit.record);

  EXPECT_EQ(panel_->frontView(), panel_->richEdit());
  EXPECT_EQ(main_->statusPanel(1)->text(), QString("Текущая запись MFN: %1").arg(hit.mfn));
  const QString text = panel_->richEdit()->toPlainText();
  EXPECT_TRUE(text.contains("Блок, А. А.")) << text.toStdString();
  EXPECT_TRUE(text.contains("Предметные рубрики:")) << text.toStdString();
  EXPECT_FALSE(text.contains(QChar(26)) || text.contains("1,,CAT,,")) << "link data is hidden";

  bool author_link = false;
  bool found_red = false;
  for (const Fragment& fragment : Fragments()) {
    if (fragment.format.isAnchor() && fragment.format.anchorHref().contains("1,,CAT,,A=Блок, А. А.")) {
      author_link = true;
      EXPECT_TRUE(fragment.format.fontUnderline());
    }
    if (fragment.text.startsWith("Блок") && fragment.format.foreground().color() == QColor(255, 0, 0))
      found_red = true;
  }
  EXPECT_TRUE(author_link);
  EXPECT_TRUE(found_red);
}

TEST_F(DisplayPanelTest, ClickingASubjectLinkOfCodeTwoAsksForASearch) {
  const Hit hit = FirstHit("\"A=БЛОК$\"");
  ASSERT_GT(hit.mfn, 0);
  ChooseFormat("FULLR");
  panel_->ShowFullRecord(1, hit.mfn, hit.record);
  main_->show();
  QSignalSpy search(panel_, &DisplayPanel::linkSearchRequested);

  // Click the middle of the first subject heading's link.
  QTextBrowser* view = panel_->richEdit();
  QTextCursor cursor(view->document());
  bool found = false;
  for (QTextBlock block = view->document()->begin(); block.isValid() && !found; block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorHref().startsWith("|2,")) {
        cursor.setPosition(it.fragment().position() + it.fragment().length() / 2);
        found = true;
        break;
      }
    }
  }
  ASSERT_TRUE(found);
  view->ensureCursorVisible();
  view->setTextCursor(cursor);
  view->ensureCursorVisible();
  const QPoint point = view->cursorRect(cursor).center();
  QTest::mouseMove(view->viewport(), point);
  EXPECT_EQ(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);

  ASSERT_EQ(search.count(), 1);
  EXPECT_TRUE(search[0][0].toString().isEmpty()) << "the current database";
  EXPECT_EQ(search[0][1].toString(), "FULLR");
  EXPECT_TRUE(search[0][2].toString().startsWith("S=")) << search[0][2].toString().toStdString();
}

TEST_F(DisplayPanelTest, ALinkToAnotherDatabaseOpensItBeforeTheSearch) {
  QSignalSpy search(panel_, &DisplayPanel::linkSearchRequested);
  panel_->ActivateRichLink("|1,,athr,,A=ПУШКИН$|Пушкин");
  ASSERT_TRUE(main_->openedDatabase());
  EXPECT_EQ(main_->openedDatabase()->name, "ATHR");
  ASSERT_EQ(search.count(), 1);
  EXPECT_EQ(search[0][0].toString(), "athr");  // as the link names it
  EXPECT_EQ(search[0][2].toString(), "A=ПУШКИН$");
  EXPECT_TRUE(prompt_.records.empty());
}

TEST_F(DisplayPanelTest, ALinkToADatabaseOutsideTheListIsRefused) {
  const int free_row = main_->queryHistory().FindFreeRow();
  panel_->ActivateRichLink("|2,,NOSUCH,BRIEF,K=ЛЕС|лес");
  EXPECT_EQ(main_->queryHistory().FindFreeRow(), free_row) << "no query was run";
  EXPECT_EQ(main_->openedDatabase()->name, "CAT");
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].text, "Unknown database - NOSUCH");
  EXPECT_EQ(prompt_.records[0].caption, "Внимание");
  EXPECT_EQ(prompt_.records[0].icon, PromptIcon::kExclamation);
}

TEST_F(DisplayPanelTest, HtmlFormatShowsBarcodesAndServerFilesFromTheWorkFolder) {
  const Hit hit = FirstHit("\"A=БЛОК$\"");
  ASSERT_GT(hit.mfn, 0);
  ChooseFormat("FULLH");
  panel_->SetHighlightWords({"БЛОК"});
  ShowHtml(hit);

  EXPECT_EQ(panel_->frontView(), panel_->webBrowser());
  const std::string& html = panel_->shownHtml();
  EXPECT_EQ(html.find("TALUM:!!"), std::string::npos) << html;
  EXPECT_EQ(html.find("TALUM:10"), std::string::npos) << html;
  const std::string emblem = WorkFolder() + "@TALUM_10_CAT_EMBLEM.SVG";
  ASSERT_TRUE(std::filesystem::exists(emblem));
  bool barcode = false;
  for (const auto& entry : std::filesystem::directory_iterator(WorkFolder())) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("@TALUM_barcode_2")) continue;
    barcode = true;
    std::ifstream in(entry.path(), std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
  }
  EXPECT_TRUE(barcode);

  // The browser shows the files: every picture has loaded.
  EXPECT_EQ(RunScript("Array.from(document.images).filter(i => i.naturalWidth > 0).length").toInt(),
            RunScript("document.images.length").toInt());
  EXPECT_GE(RunScript("document.images.length").toInt(), 2);
  // Found words are red and bold, letter case ignored.
  EXPECT_GE(RunScript("document.querySelectorAll('span.talum-found').length").toInt(), 1);
  EXPECT_EQ(RunScript("getComputedStyle(document.querySelector('span.talum-found')).color").toString(),
            "rgb(255, 0, 0)");

  // The emblem is fetched once: the next record shows the copy already made.
  std::ofstream(emblem, std::ios::binary | std::ios::trunc) << "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
  ShowHtml(FirstHit("\"K=ГРОЗА$\""));
  std::ifstream in(emblem, std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
}

TEST_F(DisplayPanelTest, BrowserLinksSearchOrOpenTheFullTextInTheSameBrowser) {
  const Hit hit = FirstHit("\"IN=101441\"");
  ASSERT_GT(hit.mfn, 0);
  ChooseFormat("FULLH");
  ShowHtml(hit);
  EXPECT_EQ(panel_->fullTextLink(), "TALUM:3,10,,blok_noch.htm");
  EXPECT_TRUE(panel_->fullTextButton()->isEnabled());

  // A link of code 1 in the page: the navigation is refused and the search asked for.
  // The display alone here: the main window's search of a link is the query area's.
  QObject::disconnect(panel_, &DisplayPanel::linkSearchRequested, nullptr, nullptr);
  QSignalSpy search(panel_, &DisplayPanel::linkSearchRequested);
  RunScript("document.querySelector('a[href^=\"TALUM:|1\"]').click()");
  ASSERT_TRUE(search.count() == 1 || search.wait(10000));
  EXPECT_EQ(search[0][0].toString(), "CAT");
  EXPECT_EQ(search[0][1].toString(), "");
  EXPECT_EQ(search[0][2].toString(), "A=Блок, А. А.");

  // The full text (code 3): fetched into the work folder and shown in the display
  // browser, since the demo profile does not open links in new windows.
  QSignalSpy shown(panel_, &DisplayPanel::htmlShown);
  RunScript("document.querySelector('a[href^=\"TALUM:3\"]').click()");
  ASSERT_TRUE(shown.wait(30000));
  EXPECT_EQ(panel_->webBrowser()->url().toLocalFile().toStdString(), WorkFolder() + "@TALUM_10_CAT_blok_noch.htm");
  EXPECT_TRUE(RunScript("document.body.innerText").toString().contains("аптека"));
}

TEST_F(DisplayPanelTest, SeveralFullTextsMakeAPageOfLinksInTheNavigator) {
  const Hit hit = FirstHit("\"IN=100264\"");
  ASSERT_GT(hit.mfn, 0);
  ChooseFormat("FULLR");
  panel_->ShowFullRecord(1, hit.mfn, hit.record);
  ASSERT_TRUE(panel_->fullTextButton()->isEnabled());

  // The links page opens in the web navigator.
  TWebNavigatorForm& navigator = panel_->navigator();
  QSignalSpy shown(&navigator, &TWebNavigatorForm::pageShown);
  std::string opened;
  testing::OnceShown(&navigator, [&] {
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.count() > 0; }, 30000));
    opened = navigator.browser()->url().toLocalFile().toStdString();
    navigator.reject();
  });
  panel_->fullTextButton()->click();
  EXPECT_EQ(opened, WorkFolder() + "temp.htm");
  std::ifstream in(WorkFolder() + "temp.htm", std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(page.find("<A HREF=\"TALUM:3,10,,pushkin_zimnee_utro.htm\">"), std::string::npos) << page;
  EXPECT_TRUE(prompt_.records.empty());
}

TEST_F(DisplayPanelTest, PerRecordChoiceTakesTheFormatOfTheDocumentKind) {
  // After the opening the format selector stands on its per-record item; the
  // demo's table gives books (PAZK) the HTML format and journals (J) the RTF one.
  const Hit book = FirstHit("\"IN=101441\"");
  ShowHtml(book);
  EXPECT_EQ(panel_->frontView(), panel_->webBrowser());
  const Hit journal = FirstHit("\"V=J\"");
  ASSERT_GT(journal.mfn, 0);
  panel_->ShowFullRecord(1, journal.mfn, journal.record);
  EXPECT_EQ(panel_->frontView(), panel_->richEdit());
  EXPECT_FALSE(panel_->richEdit()->toPlainText().isEmpty());
}

// The demo's page picture of a poem (path code 11 with the record's MFN): the
// words found are underlined in red on a copy, which the page shows instead of
// the plain picture.
TEST_F(DisplayPanelTest, FoundWordsAreUnderlinedOnThePagePicture) {
  const Hit hit = FirstHit("\"K=ЗИМНЕЕ\"");
  ASSERT_GT(hit.mfn, 0);
  ChooseFormat("FULLH");
  panel_->SetHighlightWords({"МОРОЗ"});
  ShowHtml(hit);

  std::string plain;
  std::string underlined;
  for (const auto& entry : std::filesystem::directory_iterator(WorkFolder())) {
    const std::string name = entry.path().filename().string();
    // The page's picture references are read upper-cased.
    if (name == "@TALUM_11_CAT_PUSHKIN_ZIMNEE_UTRO.JPG") plain = entry.path().string();
    else if (name.starts_with("@TALUM_11_CAT_") && name.ends_with(".JPG")) underlined = entry.path().string();
  }
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(underlined.empty()) << "no underlined copy";
  EXPECT_NE(panel_->shownHtml().find(std::filesystem::path(underlined).filename().string().substr(1)),
            std::string::npos);

  // The word "Мороз" stands in the box (80,140)-(162,168): red under it on the
  // copy, not on the plain picture.
  auto red_under_the_word = [](const std::string& file) {
    const QImage picture(QString::fromStdString(file));
    int red = 0;
    for (int x = 85; x < 158; ++x) {
      const QColor pixel = picture.pixelColor(x, 170);
      if (pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90) ++red;
    }
    return red;
  };
  EXPECT_GT(red_under_the_word(underlined), 60);
  EXPECT_LT(red_under_the_word(plain), 10);
}

TEST_F(DisplayPanelTest, NoPositionClearsTheDisplay) {
  const Hit hit = FirstHit("\"K=ГРОЗА$\"");
  ChooseFormat("FULLR");
  panel_->ShowFullRecord(1, hit.mfn, hit.record);
  EXPECT_FALSE(panel_->richEdit()->toPlainText().isEmpty());
  panel_->ShowFullRecord(0, 0, QString());
  EXPECT_TRUE(panel_->richEdit()->toPlainText().isEmpty());
  EXPECT_EQ(panel_->frontView(), panel_->richEdit());
  EXPECT_FALSE(panel_->fullTextButton()->isEnabled());
  EXPECT_FALSE(panel_->orderButton()->isEnabled());
}

}  // namespace
}  // namespace talum
