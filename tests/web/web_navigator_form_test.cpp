// The web navigator in the started main window against a real talumd with the
// demo library: the site of the new acquisitions (NEW) in search mode, opened
// by the multi-source command, the stack's rules and the visit history, a
// reader's suggestion entered through a page, and pages from elsewhere that
// must not reach the navigator's commands.
#include "web/web_navigator_form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "display/qt_display_panel.h"
#include "modal_steps.h"
#include "net/commands.h"
#include "records/record.h"
#include "search/int_search_form.h"
#include "search/query_history.h"
#include "station/database_menus.h"
#include "web/navigator_commands.h"
#include "web/navigator_request.h"
#include "started_main_window.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

using testing::OnceShown;
using testing::StartedMainWindowTest;

constexpr int kWait = 30000;
// The demo's search site, on the new acquisitions.
constexpr const char* kSiteName = "Сайт новых поступлений";
constexpr const char* kSiteStart = "TALUM:3,10,NEW,nav_search.htm";
constexpr const char* kSiteTitle = "Поиск в новых поступлениях";

// Runs a script in the page and waits for its value.
QVariant RunScript(QWebEngineView* view, const QString& script) {
  QVariant value;
  bool done = false;
  view->page()->runJavaScript(script, [&](const QVariant& result) {
    value = result;
    done = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kWait)) << script.toStdString();
  return value;
}

class WebNavigatorTest : public StartedMainWindowTest {
 protected:
  void PrepareServer() override { talumd_.OwnDatabase("SUGG"); }

  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    navigator_ = &main_->displayPanel()->navigator();
    shown_ = std::make_unique<QSignalSpy>(navigator_, &TWebNavigatorForm::pageShown);
  }
  void TearDown() override {
    if (navigator_ && navigator_->isVisible()) navigator_->reject();
  }

  // Waits for the next page (`pages` more than were shown so far).
  bool NextPage(qsizetype& seen) {
    const bool shown = QTest::qWaitFor([&] { return shown_->count() > seen; }, kWait);
    seen = shown_->count();
    return shown;
  }
  QString Title() { return RunScript(navigator_->browser(), "document.title").toString(); }
  int ScrollY() { return static_cast<int>(navigator_->browser()->page()->scrollPosition().y()); }
  int MaxMfn(const std::string& database) {
    AnswerList answer;
    EXPECT_EQ(GetMaxMfn(workstation_->engine(), database, answer), 1);
    return answer.empty() ? 0 : std::atoi(answer[0].text.c_str()) - 1;
  }
  // Opens `name` as the reader does: chosen in the database selector.
  void OpenDatabase(const std::string& name) {
    const std::optional<size_t> index = FindDatabase(main_->databases(), name);
    ASSERT_TRUE(index) << name;
    main_->databaseSelector()->setCurrentIndex(static_cast<int>(*index));
    emit main_->databaseSelector()->chosen(static_cast<int>(*index));
    ASSERT_EQ(main_->openedDatabase()->name, name);
  }
  // What `talum ARGUMENTS` prints, as the demo reader against this server.
  QString Talum(QStringList arguments) {
    arguments << "--host" << "127.0.0.1" << "--port" << QString::fromStdString(talumd_.Port()) << "--user"
              << "reader" << "--password" << "reader";
    QProcess talum;
    talum.start(TALUM_TALUM, arguments);
    EXPECT_TRUE(talum.waitForFinished(kWait));
    EXPECT_EQ(talum.exitCode(), 0) << talum.readAllStandardError().toStdString();
    return QString::fromUtf8(talum.readAllStandardOutput());
  }
  // With TALUM_SCREENSHOT_DIR set (scripts/screenshot), a picture of the
  // navigator, drawn by itself.
  void SaveScreenshot(const char* name) {
    const char* folder = std::getenv("TALUM_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    QTest::qWait(500);  // the browser paints on its own
    EXPECT_TRUE(navigator_->grab().save(QString::fromLocal8Bit(folder) + "/" + name)) << name;
  }
  // Fills the search form of the site and sends it.
  void SearchWords(const QString& words) {
    RunScript(navigator_->browser(),
              "document.getElementById('k').value='" + words + "';document.getElementById('search').requestSubmit();");
  }

  TWebNavigatorForm* navigator_ = nullptr;
  std::unique_ptr<QSignalSpy> shown_;
};

TEST_F(WebNavigatorTest, TheMultiSourceCommandOnASiteDatabasePassesTheSelectionBackWithItsHitCount) {
  if (Stopped()) return;
  OpenDatabase("NEW");
  if (Stopped()) return;
  QAction* command = main_->menuItem("SearchIntMainMenuItem");
  ASSERT_TRUE(command->isEnabled()) << "NEW lists a search site and no sources";
  testing::ModalWatchdog watchdog(120000);
  std::string codes;
  OnceShown(navigator_, [&] {
    qsizetype seen = 0;
    ASSERT_TRUE(NextPage(seen));
    EXPECT_EQ(Title(), kSiteTitle);
    EXPECT_EQ(navigator_->windowTitle().toStdString(), workstation_->Message(961));
    EXPECT_EQ(navigator_->siteSelector()->currentText(), kSiteName);
    SearchWords("сказка");
    ASSERT_TRUE(NextPage(seen));
    EXPECT_EQ(Title(), "Результаты поиска");
    ASSERT_GE(RunScript(navigator_->browser(), "document.querySelectorAll('p.hit').length").toInt(), 2);
    // The first two hits are ticked; their codes become the query.
    codes = RunScript(navigator_->browser(),
                      "var b=document.querySelectorAll('p.hit input');b[0].checked=true;b[1].checked=true;"
                      "'\"'+b[0].value+'\"+\"'+b[1].value+'\"'")
                .toString()
                .toStdString();
    QTest::mouseClick(navigator_->okButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator_->displayButton()->isEnabled(); }, kWait));
    EXPECT_EQ(navigator_->resultLabel()->text(), QString::fromStdString(workstation_->Message(49)) + " 2");
    SaveScreenshot("talumr-navigator-search.png");
    EXPECT_TRUE(navigator_->displayButton()->hasFocus());
    QTest::keyClick(navigator_->displayButton(), Qt::Key_Space);
  });
  command->trigger();
  EXPECT_FALSE(main_->multiSourceSearch()->isVisible());
  ASSERT_FALSE(codes.empty());
  // The query is a new row of the history, with the hits talum search finds.
  const TSelectorComboBox* queries = main_->querySelector();
  ASSERT_GT(queries->count(), 0);
  EXPECT_EQ(queries->currentIndex(), queries->count() - 1);
  const QueryRow& row = main_->queryHistory().Row(queries->currentData().toInt());
  EXPECT_EQ(row.expression, codes);
  EXPECT_EQ(row.database, "NEW");
  EXPECT_NE(row.description.find(std::string("(") + kSiteName + ")"), std::string::npos);
  const QString found = Talum({"search", "NEW", QString::fromStdString(codes)});
  EXPECT_EQ(row.hits, found.section('\n', 0, 0).toInt()) << found.toStdString();
  EXPECT_EQ(row.hits, 2);
}

TEST_F(WebNavigatorTest, BackForwardHomeAndRefreshFollowTheStackRules) {
  if (Stopped()) return;
  qsizetype seen = 0;
  navigator_->StartDisplayMode(kSiteStart, "NEW");
  ASSERT_TRUE(NextPage(seen));
  SearchWords("сказка");
  ASSERT_TRUE(NextPage(seen));
  ASSERT_EQ(Title(), "Результаты поиска");
  RunScript(navigator_->browser(), "window.scrollTo(0, 600)");
  ASSERT_TRUE(QTest::qWaitFor([&] { return ScrollY() == 600; }, kWait));
  // The first hit is ticked; its record page shows it ticked too.
  RunScript(navigator_->browser(), "document.querySelector('p.hit input').checked=true");
  RunScript(navigator_->browser(), "document.querySelector('p.hit a').click()");
  ASSERT_TRUE(NextPage(seen));
  EXPECT_EQ(Title(), "Запись каталога");
  EXPECT_TRUE(RunScript(navigator_->browser(), "document.querySelector('input[type=checkbox]').checked").toBool());
  EXPECT_EQ(navigator_->state().selected.texts().size(), 1u);
  const int served = navigator_->requestsServed();

  // Back to the results: the kept page, no request, the same scroll position.
  QTest::keyClick(navigator_, Qt::Key_Left, Qt::AltModifier);
  ASSERT_TRUE(NextPage(seen));
  EXPECT_EQ(Title(), "Результаты поиска");
  EXPECT_TRUE(QTest::qWaitFor([&] { return ScrollY() == 600; }, kWait));
  EXPECT_EQ(navigator_->requestsServed(), served);
  // The tool buttons: forward, home, back; nothing asks the server again.
  QTest::mouseClick(navigator_->findChild<QToolButton*>("ForwardToolButton"), Qt::LeftButton);
  ASSERT_TRUE(NextPage(seen));
  EXPECT_EQ(Title(), "Запись каталога");
  QTest::mouseClick(navigator_->findChild<QToolButton*>("HomeToolButton"), Qt::LeftButton);
  ASSERT_TRUE(NextPage(seen));
  EXPECT_EQ(Title(), kSiteTitle);
  EXPECT_EQ(navigator_->requestsServed(), served);
  EXPECT_FALSE(navigator_->findChild<QToolButton*>("BackToolButton")->isEnabled());
  // Refresh runs the request again.
  QTest::keyClick(navigator_, Qt::Key_F5);
  ASSERT_TRUE(NextPage(seen));
  EXPECT_EQ(navigator_->requestsServed(), served + 1);

  // A page with RELOAD=1 is made again when the reader comes back to it.
  navigator_->Navigate("TALUM:1,,NEW,NAVFULL,@1?RELOAD=1&TOPPFTNAME=NAVRECT&BOTTOMPFTNAME=NAVRECB");
  ASSERT_TRUE(NextPage(seen));
  navigator_->Navigate("TALUM:3,10,NEW,nav_export.htm");
  ASSERT_TRUE(NextPage(seen));
  const int before_back = navigator_->requestsServed();
  navigator_->Back();
  ASSERT_TRUE(NextPage(seen));
  EXPECT_EQ(Title(), "Запись каталога");
  EXPECT_EQ(navigator_->requestsServed(), before_back + 1);
  // Every page visited is in the history, the record page once with two visits.
  ASSERT_GE(navigator_->history().entries().size(), 4u);
  EXPECT_EQ(navigator_->history().entries().front().title, kSiteTitle);
}

TEST_F(WebNavigatorTest, AnEntryOfTheVisitHistoryOpensItsPageAgain) {
  if (Stopped()) return;
  qsizetype seen = 0;
  navigator_->StartDisplayMode(kSiteStart, "NEW");
  ASSERT_TRUE(NextPage(seen));
  SearchWords("сказка");
  ASSERT_TRUE(NextPage(seen));
  const auto hits = [&] { return RunScript(navigator_->browser(), "document.getElementById('hits').textContent"); };
  const QVariant found = hits();
  RunScript(navigator_->browser(), "document.querySelector('p.hit a').click()");
  ASSERT_TRUE(NextPage(seen));
  ASSERT_EQ(Title(), "Запись каталога");

  QTest::mouseClick(navigator_->findChild<QToolButton*>("HistoryToolButton"), Qt::LeftButton);
  QListWidget* list = navigator_->historyList();
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(list->count(), 3);
  ASSERT_EQ(list->item(1)->text(), "Результаты поиска");
  // Enter on the results' entry runs the search again, as a new page of the stack.
  const int served = navigator_->requestsServed();
  const size_t depth = navigator_->stack().size();
  list->setFocus();
  list->setCurrentRow(1);
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_TRUE(NextPage(seen));
  EXPECT_EQ(Title(), "Результаты поиска");
  EXPECT_EQ(hits(), found);
  EXPECT_EQ(navigator_->requestsServed(), served + 1);
  EXPECT_EQ(navigator_->stack().size(), depth + 1);
  EXPECT_TRUE(navigator_->findChild<QToolButton*>("BackToolButton")->isEnabled());
  // The entry counts the visit; the list keeps one row per page.
  EXPECT_EQ(navigator_->history().entries()[1].visits, 2);
  ASSERT_EQ(list->count(), 3);
  // A click on the search form's entry goes there.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  ASSERT_TRUE(NextPage(seen));
  EXPECT_EQ(Title(), kSiteTitle);
  EXPECT_EQ(navigator_->stack().size(), depth + 2);
}

TEST_F(WebNavigatorTest, ASuggestionIsEnteredAndReadBackWithTalum) {
  if (Stopped()) return;
  const int before = MaxMfn("SUGG");
  qsizetype seen = 0;
  navigator_->StartDisplayMode("TALUM:3,10,NEW,nav_suggest.htm", "NEW");
  ASSERT_TRUE(NextPage(seen));
  // The text area holds two lines: they stay in their own field.
  RunScript(navigator_->browser(),
            "document.getElementById('author').value='Ильф И.';"
            "document.getElementById('title').value='Записные книжки';"
            "document.getElementById('reason').value='Нет в фонде.\\nЧасто спрашивают.';"
            "document.getElementById('suggest').requestSubmit();");
  ASSERT_TRUE(NextPage(seen));
  EXPECT_EQ(Title(), "Предложение принято");
  const int mfn = before + 1;
  ASSERT_EQ(MaxMfn("SUGG"), mfn);
  ASSERT_FALSE(prompt_.records.empty());
  EXPECT_EQ(prompt_.records.back().text, workstation_->Message(1250) + " - MFN=" + std::to_string(mfn));

  const QString text = Talum({"read", "SUGG", QString::number(mfn)});
  EXPECT_TRUE(text.contains("#700: Ильф И.")) << text.toStdString();
  EXPECT_TRUE(text.contains("#200: Записные книжки")) << text.toStdString();
  EXPECT_TRUE(text.contains("#330: Нет в фонде. Часто спрашивают.")) << text.toStdString();

  // Without a title the library's check stops the entry.
  navigator_->Navigate("TALUM:3,10,NEW,nav_suggest.htm");
  ASSERT_TRUE(NextPage(seen));
  RunScript(navigator_->browser(),
            "document.getElementById('author').value='Ильф И.';document.getElementById('suggest').requestSubmit();");
  ASSERT_TRUE(QTest::qWaitFor([&] { return prompt_.records.back().text == "Укажите заглавие книги"; }, kWait));
  EXPECT_EQ(MaxMfn("SUGG"), mfn);
}

// A plain web server on loopback serving one page that tries every command
// that writes, and a local file link.
class HostilePage {
 public:
  bool Start() {
    QFile page(folder_.path() + "/page.html");
    if (!page.open(QIODevice::WriteOnly)) return false;
    page.write(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Чужая страница</title></head><body>
<a id="entry" href="TALUM:6,,SUGG,NAVSUGG?ENTRY_MFN=0&200_0R21STR=X">6</a>
<a id="export" href="TALUM:7,,CAT?EXPORT_FROMMFN=1&EXPORT_TOMFN=3&EXP21FMT=TXT">7</a>
<a id="library" href="TALUM:11?USERDLLNAME=libc.so.6&USERFUNCTIONNAME=getenv&USERDATA=HOME">11</a>
<a id="file" href="TALUMFILE:/etc/hostname">file</a>
<form id="form" action="TALUM:6,,SUGG,NAVSUGG" method="post"><input name="ENTRY_MFN" value="0">
<input name="200_0R21STR" value="X"></form>
</body></html>)");
    page.close();
    process_.setWorkingDirectory(folder_.path());
    process_.start("python3", {"-u", "-m", "http.server", "--bind", "127.0.0.1", "0"});
    if (!process_.waitForStarted(kWait)) return false;
    const QRegularExpression port_line("port (\\d+)");
    return QTest::qWaitFor(
        [&] {
          output_ += QString::fromUtf8(process_.readAllStandardOutput());
          const QRegularExpressionMatch match = port_line.match(output_);
          if (match.hasMatch()) port_ = match.captured(1);
          return !port_.isEmpty();
        },
        kWait);
  }
  ~HostilePage() {
    process_.kill();
    process_.waitForFinished();
  }
  std::string Address() const { return "http://127.0.0.1:" + port_.toStdString() + "/page.html"; }

 private:
  QTemporaryDir folder_;
  QProcess process_;
  QString output_;
  QString port_;
};

TEST_F(WebNavigatorTest, APageFromElsewhereCannotRunCommandsOrOpenLocalFiles) {
  if (Stopped()) return;
  HostilePage hostile;
  ASSERT_TRUE(hostile.Start());
  const int suggestions = MaxMfn("SUGG");
  qsizetype seen = 0;
  navigator_->StartDisplayMode(hostile.Address(), "CAT");
  ASSERT_TRUE(NextPage(seen));
  ASSERT_EQ(Title(), "Чужая страница");
  const int served = navigator_->requestsServed();
  const size_t told = prompt_.records.size();
  const QString refusal = QString::fromStdString(workstation_->Message(1266));
  for (const char* action : {"document.getElementById('entry').click()", "document.getElementById('export').click()",
                             "document.getElementById('library').click()", "document.getElementById('file').click()",
                             "document.getElementById('form').submit()"}) {
    RunScript(navigator_->browser(), "var n=document.getElementById('talum-notice');if(n)n.remove();");
    RunScript(navigator_->browser(), action);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return RunScript(navigator_->browser(),
                           "(document.getElementById('talum-notice')||{}).textContent||''")
                     .toString() == refusal;
        },
        kWait))
        << action;
  }
  EXPECT_EQ(Title(), "Чужая страница");
  EXPECT_EQ(navigator_->requestsServed(), served);
  EXPECT_EQ(prompt_.records.size(), told);
  EXPECT_EQ(MaxMfn("SUGG"), suggestions);

  // The navigator's own pages may ask, but the local file allows no library.
  navigator_->Navigate("TALUM:11?USERDLLNAME=libc.so.6&USERFUNCTIONNAME=getenv&USERDATA=HOME");
  ASSERT_TRUE(QTest::qWaitFor([&] { return prompt_.records.size() > told; }, kWait));
  EXPECT_EQ(prompt_.records.back().text, workstation_->Message(1267));
}

TEST_F(WebNavigatorTest, ServerFilesAndLocalFilesOpenFromTheWorkFolderOnly) {
  if (Stopped()) return;
  qsizetype seen = 0;
  // A server file that is no page is copied into the work folder and shown there.
  navigator_->StartDisplayMode("TALUM:3,10,CAT,format.mnu", "CAT");
  ASSERT_TRUE(NextPage(seen));
  const std::string copy = window_.WorkFolder() + "@TALUM_10_CAT_format.mnu";
  EXPECT_EQ(navigator_->browser()->url().toLocalFile().toStdString(), copy);
  // From that page (the navigator's own), a file link opens inside the work
  // folder and is refused outside it.
  navigator_->Navigate("TALUMFILE:" + window_.WorkFolder() + "../talumwrk/@TALUM_10_CAT_format.mnu");
  ASSERT_TRUE(NextPage(seen));
  EXPECT_EQ(navigator_->browser()->url().toLocalFile().toStdString(), copy);
  navigator_->Navigate("TALUMFILE:/etc/hostname");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return RunScript(navigator_->browser(), "(document.getElementById('talum-notice')||{}).textContent||''")
                   .toString()
                   .toStdString() == workstation_->Message(1268);
      },
      kWait));
  EXPECT_EQ(navigator_->browser()->url().toLocalFile().toStdString(), copy);
}

TEST_F(WebNavigatorTest, ExportWritesTheRangeItIsGivenWithinTheDatabase) {
  if (Stopped()) return;
  const std::string file = window_.WorkFolder() + "export";
  NavigatorNames names;
  NavigatorHooks hooks;
  int asked = 0;
  hooks.export_file = [&](bool text_kind) {
    ++asked;
    return file + (text_kind ? "" : ".iso");
  };
  NavigatorCommands commands(*workstation_, names, window_.WorkFolder(), hooks);
  NavigatorState state;
  state.database = "CAT";
  commands.Serve(ReadNavigatorRequest("TALUM:7,,CAT?EXPORT_FROMMFN=2&EXPORT_TOMFN=4&EXP21FMT=TXT", "", names), state);
  ASSERT_EQ(asked, 1);
  QFile text(QString::fromStdString(file + ".TXT"));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  const QString written = QString::fromUtf8(text.readAll());
  EXPECT_EQ(written.count("*****\r\n"), 3);
  EXPECT_TRUE(written.startsWith("#"));
  EXPECT_EQ(prompt_.records.back().text, workstation_->Message(1251) + " 3");
  // A range past the end is cut to the records there are; the ISO form.
  const int last = MaxMfn("CAT");
  commands.Serve(ReadNavigatorRequest("TALUM:7,,CAT?EXPORT_FROMMFN=" + std::to_string(last - 1) +
                                          "&EXPORT_TOMFN=2000000000&EXP21FMT=ISO",
                                      "", names),
                 state);
  QFile iso(QString::fromStdString(file + ".iso"));
  ASSERT_TRUE(iso.open(QIODevice::ReadOnly));
  EXPECT_EQ(iso.readAll().count('\x1D'), 2);
  EXPECT_EQ(prompt_.records.back().text, workstation_->Message(1251) + " 2");
  // Nothing named: nothing is asked and nothing is written.
  commands.Serve(ReadNavigatorRequest("TALUM:7,,CAT", "", names), state);
  EXPECT_EQ(asked, 2);
}

TEST_F(WebNavigatorTest, EveryControlIsNamedAndTheKeysWalkTheWindow) {
  if (Stopped()) return;
  qsizetype seen = 0;
  navigator_->StartSearchMode({{kSiteName, kSiteStart}}, "NEW", 4, {});
  ASSERT_TRUE(NextPage(seen));
  EXPECT_EQ(navigator_->windowTitle().toStdString(), workstation_->Message(961));
  const std::vector<std::pair<const char*, int>> named = {
      {"BackToolButton", 1260},   {"ForwardToolButton", 1261}, {"StopToolButton", 1262},
      {"RefreshToolButton", 104}, {"HomeToolButton", 1263},    {"HistoryToolButton", 1264},
      {"SiteComboBox", 7},        {"HistoryListWidget", 1264}, {"WebBrowser", 89},
  };
  for (const auto& [name, message] : named) {
    const QWidget* control = navigator_->findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_EQ(control->accessibleName().toStdString(), workstation_->Message(message)) << name;
  }
  for (const char* name : {"DisplayButton", "OkButton", "CloseButton", "DeleteHistoryButton", "DeleteAllHistoryButton"}) {
    const auto* button = navigator_->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_TRUE(button->text().contains('&')) << name << ": a mnemonic";
  }
  // Tab walks the tool bar, the site selector and the page, then OK and close.
  auto* back = navigator_->findChild<QToolButton*>("BackToolButton");
  std::vector<QWidget*> order;
  for (QWidget* w = back; order.size() < 12; w = w->nextInFocusChain()) {
    if (w->focusPolicy() & Qt::TabFocus && w->isVisible() && w->isEnabled() && w->window() == navigator_)
      order.push_back(w);
    if (w->nextInFocusChain() == back) break;
  }
  std::vector<std::string> names;
  for (QWidget* w : order) names.push_back(w->objectName().toStdString());
  const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_LT(at("HomeToolButton"), at("SiteComboBox"));
  EXPECT_LT(at("SiteComboBox"), at("OkButton"));
  EXPECT_LT(at("OkButton"), at("CloseButton"));
  // The history key shows the pane with the pages visited; Escape closes the window.
  QTest::mouseClick(navigator_->findChild<QToolButton*>("HistoryToolButton"), Qt::LeftButton);
  EXPECT_TRUE(navigator_->historyList()->isVisible());
  EXPECT_EQ(navigator_->historyList()->count(), 1);
  EXPECT_EQ(navigator_->historyList()->item(0)->text(), kSiteTitle);
  QTest::keyClick(navigator_->okButton(), Qt::Key_Escape);
  EXPECT_FALSE(navigator_->isVisible());
  // OK with nothing selected says so.
  navigator_->StartSearchMode({{kSiteName, kSiteStart}}, "NEW", 4, {});
  QTest::mouseClick(navigator_->okButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt_.records.empty(); }, kWait));
  EXPECT_EQ(prompt_.records.back().text, workstation_->Message(1252));
}

}  // namespace
}  // namespace talum
