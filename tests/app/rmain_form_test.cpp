// The main window against a real talumd serving the demo library: the start
// sequence end to end, database switching, closing, shortcuts and the error
// paths of the start.
#include "app/rmain_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/connect_form.h"
#include "app/label_form.h"
#include "station/message_numbers.h"
#include "station/qt_window_passes.h"
#include "station/wait_form.h"
#include "loopback_server.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "net/session.h"
#include "recording_prompt.h"
#include "script_server.h"
#include "talumd_process.h"
#include "test_workstation.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

// Copies the combo's texts in index order into UTF-8 strings, so a whole list can be compared with
// one EXPECT_EQ; an empty combo gives an empty vector.
std::vector<std::string> Items(const QComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
  return items;
}

// Every text of the window that still reads "@" and a number: captions,
// hints, menu items, combo items, tab texts, grid titles.
std::vector<std::string> UnlocalisedTexts(QObject* root) {
  // regex_match needs the whole text to match, so "@12" is reported but "see @12" or "@12 a" are
  // not; the regex is built once for all calls.
  static const std::regex reference("@[0-9]+");
  std::vector<std::string> found;
  auto check = [&](const QString& text, const QObject* where) {
    if (std::regex_match(text.toStdString(), reference))
      found.push_back(where->objectName().toStdString() + ": " + text.toStdString());
  };
  // findChildren walks all descendants but leaves out the root itself, so the root is put first to
  // check the window's own title and hints too.
  QList<QObject*> objects = root->findChildren<QObject*>();
  objects.prepend(root);
  for (QObject* object : objects) {
    const QMetaObject* meta = object->metaObject();
    // The count includes inherited properties such as objectName, windowTitle, toolTip and
    // statusTip, so texts are found through the meta-object without listing them per class.
    for (int i = 0; i < meta->propertyCount(); ++i) {
      const QMetaProperty property = meta->property(i);
      // Only properties of type QString are read; string lists and other types are not checked.
      if (property.metaType().id() == QMetaType::QString) check(property.read(object).toString(), object);
    }
    // Combo items, tab texts and header items are not properties, so each kind is read on its own.
    if (auto* combo = qobject_cast<QComboBox*>(object))
      for (int i = 0; i < combo->count(); ++i) check(combo->itemText(i), object);
    if (auto* tabs = qobject_cast<QTabBar*>(object))
      for (int i = 0; i < tabs->count(); ++i) check(tabs->tabText(i), object);
    if (auto* grid = qobject_cast<QTableWidget*>(object))
      for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->horizontalHeaderItem(i)) check(grid->horizontalHeaderItem(i)->text(), object);
  }
  return found;
}

// SetUp only prepares the server and the temporary folder; each test calls Start itself, so
// subclasses can edit the server's files in between.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // GTEST_SKIP only leaves this SetUp; subclasses that extend it must check IsSkipped before
    // touching talumd_.
    if (!testing::TalumdProcess::Available(&why)) GTEST_SKIP() << why;
    talumd_ = std::make_unique<testing::TalumdProcess>();
    talumd_->UseUniversalReader();
    // WorkingDirectory is built from this folder and the work folder is expected to be created
    // inside it, so it must exist before Start.
    ASSERT_TRUE(work_.isValid());
  }

  // Starts talumd, creates the windows as the program does and runs the start
  // sequence until it finishes or the main window closes.
  void Start(const std::string& user = "reader", const std::string& password = "reader") {
    ASSERT_TRUE(talumd_->Start());
    // The workstation is given the recording prompt, so every message of the start sequence is
    // stored in prompt_.records instead of being shown.
    workstation_ = std::make_unique<Workstation>(
        testing::TestStartupFiles(talumd_->Port(), user, password, WorkingDirectory()), prompt_,
        TransportTimeouts{2000, 10000});
    const QString face = ResolveFontFace("DejaVu Sans");
    // The splash is shown before the main window exists, as the program does; one test checks that
    // it hides when the log-in needs the reader.
    splash_ = std::make_unique<TLabelForm>(workstation_->catalogue(), face);
    splash_->show();
    main_ = std::make_unique<TRmainForm>(*workstation_);
    connect_ = std::make_unique<TConnectForm>(*workstation_);
    wait_ = std::make_unique<TWaitForm>(workstation_->engine(), TransportTimeouts{2000, 10000});
    // The main window gets the splash, the connection dialog and the wait window before the event
    // loop runs, because the start sequence uses them.
    main_->SetCompanions({splash_.get(), connect_.get(), wait_.get(), nullptr});
    // closed_ is set only by the closed signal, which tells an ended program apart from a window
    // that is simply not started yet.
    QObject::connect(main_.get(), &TRmainForm::closed, [this] { closed_ = true; });
    // qWaitFor spins the event loop, so the whole start sequence, prompts included, runs inside
    // this wait; a timeout only adds a failure, so callers still assert started().
    if (!QTest::qWaitFor([this] { return main_->started() || closed_; }, 30000))
      ADD_FAILURE() << "the start sequence neither ended nor closed the window";
  }

  // The trailing slash lets callers append names such as "talumwrk/" directly.
  std::string WorkingDirectory() const { return work_.path().toStdString() + "/"; }
  // Reads catalogue texts through workstation_, so it is valid only after Start or LogIn has
  // created the workstation.
  const std::string& Message(int n) const { return workstation_->Message(n); }

  QTemporaryDir work_;
  std::unique_ptr<testing::TalumdProcess> talumd_;
  testing::RecordingPrompt prompt_;
  // Members are destroyed in reverse order, so the forms built from *workstation_ go before the
  // workstation, and it goes before prompt_ and the temporary folder.
  std::unique_ptr<Workstation> workstation_;
  std::unique_ptr<TLabelForm> splash_;
  std::unique_ptr<TRmainForm> main_;
  std::unique_ptr<TConnectForm> connect_;
  std::unique_ptr<TWaitForm> wait_;
  bool closed_ = false;
};

TEST_F(MainWindowTest, StartSequenceLogsInFetchesTheStartFilesAndOpensTheFirstDatabase) {
  Start();
  ASSERT_TRUE(main_->started());
  // A clean start records no prompt at all, neither error nor question.
  EXPECT_TRUE(prompt_.records.empty());
  EXPECT_TRUE(main_->isVisible());
  EXPECT_FALSE(splash_->isVisible());
  EXPECT_EQ(connect_->lastResult(), kModalRegistered);

  EXPECT_EQ(Items(main_->databaseSelector()),
            (std::vector<std::string>{"CAT - Электронный каталог", "NEW - Новые поступления",
                                      "ATHR - Авторитетный файл авторов", "TEZ - Тезаурус"}));
  // The first database is opened at start; index 2 is ATHR, the one closed to orders.
  EXPECT_EQ(main_->databaseSelector()->currentIndex(), 0);
  EXPECT_FALSE(main_->databases()[0].closed_to_orders);
  EXPECT_TRUE(main_->databases()[2].closed_to_orders);
  ASSERT_TRUE(main_->openedDatabase());
  const OpenedDatabase& opened = *main_->openedDatabase();
  EXPECT_EQ(opened.name, "CAT");
  EXPECT_GE(opened.record_count, 3000);
  // The status panel joins the short database word, the name, the count word and the number with
  // single spaces.
  EXPECT_EQ(main_->statusPanel(0)->text().toStdString(),
            Message(msg::kDatabaseShort) + " CAT " + Message(msg::kRecordCount) + " " +
                std::to_string(opened.record_count));
  EXPECT_EQ(main_->windowIconText().toStdString(),
            Message(msg::kProgramName) + " " + Message(msg::kDatabaseShort) + " CAT");
  EXPECT_EQ(main_->windowTitle().toStdString(),
            Message(msg::kElectronicCatalogue) + " - " + Message(msg::kProgramName));

  // The catalogue's settings and menus.
  EXPECT_EQ(main_->dictionarySelector()->count(), 15);
  EXPECT_EQ(main_->dictionarySelector()->itemText(0).toStdString(), "Ключевые слова");
  const auto formats = Items(main_->formatSelector());
  ASSERT_FALSE(formats.empty());
  EXPECT_EQ(formats.back(), Message(msg::kFormatPerRecord));
  // The per-record entry is last and is the one selected after start, so current index equals
  // count - 1.
  EXPECT_EQ(main_->formatSelector()->currentIndex(), main_->formatSelector()->count() - 1);
  EXPECT_EQ(formats.front(), "FULLH - Полное описание (HTML)");
  EXPECT_EQ(main_->panels().SortComboBox->itemText(0).toStdString(), Message(msg::kNoSorting));
  EXPECT_GT(main_->panels().SortComboBox->count(), 1);
  EXPECT_FALSE(opened.format_table.empty());
  EXPECT_TRUE(main_->menuItem("RelationsMainMenuItem")->isEnabled());
  EXPECT_TRUE(main_->panels().CvalifComboBox->isEnabled()) << "the first kind is the keyword kind";

  // The start files and the profile.
  EXPECT_TRUE(main_->alphabet().any());
  EXPECT_FALSE(main_->startResources().address_menu.empty());
  EXPECT_FALSE(workstation_->engine().BlockingMode()) << "BlockSocket=0 once start-up is complete";
  // The work folder is the working directory plus "talumwrk/", and start-up creates it.
  EXPECT_EQ(main_->startSettings().work_folder, WorkingDirectory() + "talumwrk/");
  EXPECT_TRUE(std::filesystem::is_directory(main_->startSettings().work_folder));
  EXPECT_TRUE(main_->panels().DisplayPageControl->tabBar()->isVisible()) << "PRRELATION=1";

  // Captions from the catalogue everywhere; the configured face.
  EXPECT_EQ(UnlocalisedTexts(main_.get()), std::vector<std::string>{});
  EXPECT_EQ(main_->panels().DictionStringGrid->horizontalHeaderItem(1)->text().toStdString(),
            Message(176)) << "the term column";
  EXPECT_EQ(main_->toolBar(ToolBarId::kDatabase)->windowTitle().toStdString(), Message(977))
      << "a floated database bar";
  EXPECT_EQ(main_->font().family(), ResolveFontFace("DejaVu Sans"));

  // The picture of the window after start-up.
  const char* target = std::getenv("TALUM_SCREENSHOT");
  // TALUM_SCREENSHOT wins only when set and non-empty; otherwise the picture goes into the build
  // folder.
  const QString path = target && *target ? QString(target) : QString(TALUM_BINARY_DIR "/talumr-main-window.png");
  // Processing events for 300 ms lets pending layout and paint run before the window is grabbed.
  QTest::qWait(300);
  EXPECT_TRUE(main_->grab().save(path));
}

// Choosing another database with the keyboard loads its settings and menus;
// going back takes the catalogue's from the cache.
TEST_F(MainWindowTest, DatabaseSwitchReloadsItsMenus) {
  Start();
  ASSERT_TRUE(main_->started());
  const auto catalogue_formats = Items(main_->formatSelector());
  TSelectorComboBox* selector = main_->databaseSelector();
  main_->activateWindow();
  selector->setFocus();
  // Down on the focused selector opens its list instead of changing the current item.
  QTest::keyClick(selector, Qt::Key_Down);
  ASSERT_TRUE(selector->listOpen());
  // Past the new acquisitions to the authority file.
  QTest::keyClick(selector->view(), Qt::Key_Down);
  QTest::keyClick(selector->view(), Qt::Key_Down);
  QTest::keyClick(selector->view(), Qt::Key_Return);

  ASSERT_TRUE(main_->openedDatabase());
  EXPECT_EQ(main_->openedDatabase()->name, "ATHR");
  // The demo authority file holds 157 records.
  EXPECT_EQ(main_->openedDatabase()->record_count, 157);
  const auto athr_formats = Items(main_->formatSelector());
  EXPECT_NE(athr_formats, catalogue_formats);
  EXPECT_EQ(athr_formats.back(), Message(msg::kFormatPerRecord));
  EXPECT_NE(main_->dictionarySelector()->itemText(0).toStdString(), "");
  EXPECT_FALSE(main_->menuItem("RelationsMainMenuItem")->isEnabled()) << "ATHR has no relation kinds";
  EXPECT_TRUE(main_->statusPanel(0)->text().contains("ATHR"));
  EXPECT_TRUE(main_->windowIconText().endsWith("ATHR"));

  // Opening by index skips the selector; the catalogue's format list must equal the one captured
  // before the switch.
  main_->OpenDatabase(0);
  EXPECT_EQ(main_->openedDatabase()->name, "CAT");
  EXPECT_EQ(Items(main_->formatSelector()), catalogue_formats);
  EXPECT_EQ(main_->dictionarySelector()->count(), 15);
  // Neither switch produced a prompt.
  EXPECT_TRUE(prompt_.records.empty());
}

// Closing while an exchange runs is refused; afterwards the window closes,
// unregisters its user and deletes the files it fetched into the work folder.
TEST_F(MainWindowTest, CloseIsRefusedDuringAnExchangeThenUnregistersAndClearsTheWorkFolder) {
  Start();
  ASSERT_TRUE(main_->started());
  // The rest talks to a scripted server that can take its time.
  testing::LoopbackServer server;
  // The first answer is held back 300 ms, so the exchange is still running when the close below
  // fires at 100 ms.
  server.AddAnswer({"0"}, 300);  // N
  server.AddAnswer({"0"});       // B
  // From here on the engine sends its requests to the loopback server instead of talumd.
  workstation_->engine().SetServer("127.0.0.1", server.Port(), "R");
  const std::string folder = main_->startSettings().work_folder;
  // Only the file with the "@TALUM_" prefix is expected to be deleted on close; notes.txt must
  // survive.
  std::ofstream(folder + "@TALUM_picture.gif") << "x";
  std::ofstream(folder + "notes.txt") << "kept";

  bool visible_after_close = false;
  // The timer fires inside NoOperation's wait, so close() is tried during a running exchange and
  // the window's visibility is taken right after.
  QTimer::singleShot(100, [&] {
    main_->close();
    visible_after_close = main_->isVisible();
  });
  AnswerList answer;
  ASSERT_EQ(NoOperation(workstation_->engine(), answer), kExchangeOk);
  EXPECT_TRUE(visible_after_close);
  EXPECT_FALSE(closed_);

  // The second close comes after the exchange has ended, so it goes through and sends the
  // unregistration.
  main_->close();
  EXPECT_TRUE(closed_);
  EXPECT_FALSE(main_->isVisible());
  // Exactly two requests: the no-operation and the unregistration; the refused close sent nothing.
  ASSERT_EQ(server.Requests().size(), 2u);
  // The second line of the request carries the command code, and its only parameter is the user
  // name.
  EXPECT_EQ(testing::RequestLines(server.Requests()[1])[1], "B");
  EXPECT_EQ(testing::RequestParameters(server.Requests()[1]), std::vector<std::string>{"reader"});
  EXPECT_FALSE(std::filesystem::exists(folder + "@TALUM_picture.gif"));
  EXPECT_TRUE(std::filesystem::exists(folder + "notes.txt"));
}

class ShortcutProfileTest : public MainWindowTest {
 protected:
  // The profile is edited after the base SetUp and before Start launches talumd, so the server
  // hands out the changed file.
  void SetUp() override {
    MainWindowTest::SetUp();
    if (IsSkipped()) return;
    // Adds an Alt+R shortcut for the relations item and turns Closeable off for the close checks
    // below.
    talumd_->AppendToFile("server/profiles/R.ini", "\n[MAIN]\nSHORTCUT_RelationsMainMenuItem=r\n");
    talumd_->ReplaceInFile("server/profiles/R.ini", "Closeable=1", "Closeable=0");
  }
};

// Alt+1 (SHORTCUT_FOCUSTODICTION) moves the focus; Alt+R clicks the menu item,
// Alt+Shift+R does not. With Closeable=0 neither the window nor Exit closes.
TEST_F(ShortcutProfileTest, ShortcutsAndCloseable) {
  Start();
  ASSERT_TRUE(main_->started());
  main_->activateWindow();
  main_->databaseSelector()->setFocus();
  QTest::keyClick(main_->databaseSelector(), Qt::Key_1, Qt::AltModifier);
  EXPECT_EQ(main_->focusWidget(), main_->panels().DictionKeyEdit);

  QTabWidget* display = main_->panels().DisplayPageControl;
  ASSERT_EQ(display->currentIndex(), 0);
  // Modifiers must match exactly, so Alt+Shift+R triggers nothing and the display stays on tab 0.
  QTest::keyClick(main_->panels().DictionKeyEdit, Qt::Key_R, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(display->currentIndex(), 0);
  QTest::keyClick(main_->panels().DictionKeyEdit, Qt::Key_R, Qt::AltModifier);
  // Alt+R triggers the relations item, which switches the display to tab 1.
  EXPECT_EQ(display->currentIndex(), 1);
  // The shortcut is shown after a tab in the item's text.
  EXPECT_TRUE(main_->menuItem("RelationsMainMenuItem")->text().endsWith("\tAlt+R"));

  EXPECT_FALSE(main_->menuItem("ExitMainMenuItem")->isEnabled());
  main_->close();
  EXPECT_TRUE(main_->isVisible());
  EXPECT_FALSE(closed_);
}

class MissingDatabaseListTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    if (IsSkipped()) return;
    // Points the database list at a file the server does not have, so the start sequence fails
    // while reading it.
    talumd_->ReplaceInFile("server/profiles/R.ini", "DBNNAMECAT=dbnam3.mnu", "DBNNAMECAT=nosuch.mnu");
  }
};

TEST_F(MissingDatabaseListTest, EndsTheProgramAfterMessage139AndTheFileName) {
  Start();
  EXPECT_FALSE(main_->started());
  EXPECT_TRUE(closed_);
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].caption, Message(msg::kErrorCaption));
  // The file name follows the message after one space.
  EXPECT_EQ(prompt_.records[0].text, Message(msg::kDatabaseListMissing) + " nosuch.mnu");
  EXPECT_EQ(prompt_.records[0].icon, PromptIcon::kError);
}

// A blocked user: the dialog fails with message 1013 (access denied), the
// start loop asks message 1238 + 143; No ends the program.
TEST_F(MainWindowTest, LogInLoopAsksAgainAfterAFailureAndNoEndsTheProgram) {
  // Question prompts take these answers in order: the first retries the log-in, the second ends
  // the program.
  prompt_.answers = {true, false};
  Start("blocked", "blocked");
  EXPECT_FALSE(main_->started());
  EXPECT_TRUE(closed_);
  ASSERT_EQ(prompt_.records.size(), 4u) << "error, question (Yes), error, question (No)";
  EXPECT_EQ(prompt_.records[0].text, Message(msg::kAccessDenied));
  EXPECT_FALSE(prompt_.records[0].question);
  EXPECT_EQ(prompt_.records[1].text, Message(msg::kRegistrationFailed) + Message(msg::kTryAgain));
  EXPECT_EQ(prompt_.records[1].caption, Message(msg::kAttention));
  EXPECT_TRUE(prompt_.records[1].question);
  // The second round asks the same question as the first.
  EXPECT_EQ(prompt_.records[3].text, prompt_.records[1].text);
}

// A wrong password: the splash, which stays on top of everything, gives way
// before the error is told, and the reader types the right one into the dialog.
TEST_F(MainWindowTest, TheSplashGivesWayWhenTheLogInNeedsTheReader) {
  bool splash_shown_at_error = true;
  QTimer poll;
  // Polls every 20 ms; it acts only once an error is recorded and the dialog is up, then types the
  // right password and confirms.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // connect_ is null until Start creates it, since the timer starts before Start.
    if (prompt_.records.empty() || !connect_ || !connect_->isVisible()) return;
    poll.stop();
    splash_shown_at_error = splash_->isVisible();
    connect_->userEdit()->setText("reader");
    connect_->passwordEdit()->setText("reader");
    connect_->okButton()->click();
  });
  // The timer is started before Start because Start blocks in its own event loop.
  poll.start(20);
  Start("reader", "wrong");
  EXPECT_TRUE(main_->started());
  EXPECT_FALSE(splash_shown_at_error);
  ASSERT_FALSE(prompt_.records.empty());
  EXPECT_EQ(prompt_.records[0].text, Message(msg::kUserUnknown));
}

class ConnectToTalumdTest : public MainWindowTest {
 protected:
  // Adds a user whose entry lists only workstation C, and starts talumd once so every LogIn in the
  // test uses the same server.
  void SetUp() override {
    MainWindowTest::SetUp();
    if (IsSkipped()) return;
    talumd_->AppendToFile("server/users.ini", "\n[cataloguer]\nPassword=c\nWorkstations=C\nBlocked=0\n");
    ASSERT_TRUE(talumd_->Start());
  }

  // The dialog alone, registering by itself with the configured values.
  void LogIn(const std::string& user, const std::string& password) {
    // Cleared so each case sees only its own prompts.
    prompt_.records.clear();
    // The wait window and dialog are dropped before workstation_ is replaced, because both were
    // built on the old workstation.
    wait_.reset();
    connect_.reset();
    workstation_ = std::make_unique<Workstation>(
        testing::TestStartupFiles(talumd_->Port(), user, password, WorkingDirectory()), prompt_,
        TransportTimeouts{2000, 10000});
    connect_ = std::make_unique<TConnectForm>(*workstation_);
    wait_ = std::make_unique<TWaitForm>(workstation_->engine(), TransportTimeouts{2000, 10000});
    connect_->show();
    // Returns as soon as the dialog hides or anything is prompted, whichever comes first.
    if (!QTest::qWaitFor([&] { return !connect_->isVisible() || !prompt_.records.empty(); }, 10000))
      ADD_FAILURE() << "the connection dialog neither closed nor said anything";
  }
};

// -3333 keeps the dialog open with empty fields; -3336 and -3338 close it with 2.
TEST_F(ConnectToTalumdTest, ResultCodesOfARealServer) {
  struct Case {
    const char* user;
    const char* password;
    int message;
    bool closes;
  };
  const Case cases[] = {
      {"reader", "wrong", msg::kUserUnknown, false},
      {"nobody", "x", msg::kUserUnknown, false},
      {"cataloguer", "c", msg::kAccessDenied, true},
      {"blocked", "blocked", msg::kAccessDenied, true},  // a blocked user is refused as access denied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    LogIn(c.user, c.password);
    ASSERT_EQ(prompt_.records.size(), 1u);
    EXPECT_EQ(prompt_.records[0].text, Message(c.message));
    EXPECT_EQ(prompt_.records[0].caption, Message(msg::kAttention));
    // The dialog is visible exactly when the case does not close it.
    EXPECT_EQ(connect_->isVisible(), !c.closes);
    if (c.closes) {
      EXPECT_EQ(connect_->lastResult(), kModalFailed);
    } else {
      EXPECT_TRUE(connect_->userEdit()->text().isEmpty());
      EXPECT_TRUE(connect_->passwordEdit()->text().isEmpty());
      // The open dialog is cancelled before the next case builds a new one.
      connect_->cancelButton()->click();
    }
  }
  LogIn("librarian", "librarian");
  EXPECT_TRUE(prompt_.records.empty());
  EXPECT_EQ(connect_->lastResult(), kModalRegistered);
  // A successful registration leaves the workstation with a non-empty profile.
  EXPECT_FALSE(workstation_->profile().empty());
}

}  // namespace
}  // namespace talum
