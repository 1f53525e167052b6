// The print dialog against a real talumd serving the demo library: opened from
// the main window, records printed to an RTF file, an HTML file, to paper (no
// printer installed: a PDF file through QPrinter, read back with pdftotext and
// pdfinfo) and by e-mail to a real mail server on loopback; the page setup and
// the e-mail parameters, their accessible names and keyboard paths; a cancel in
// the middle; and the print browser printing at once (the order printout).
#include "output/print_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "net/commands.h"
#include "net/protocol.h"
#include "output/mailpar_form.h"
#include "output/page_size_form.h"
#include "output/print_mail.h"
#include "output/print_web_browser_form.h"
#include "started_main_window.h"
#include "station/qt_rtf_document.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

namespace fs = std::filesystem;
namespace m = msg::printing;

// Reads the file as raw bytes. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A program's standard output; empty when it could not run.
std::string Output(const QString& program, const QStringList& arguments) {
  // Waits at most 60 seconds. When waitForFinished fails, because the program could not start or
  // ran too long, the result is empty.
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput()).toStdString();
}

// The shell's `command -v` prints the path of each tool it finds. The check only asks whether
// anything was printed.
bool HavePoppler() {
  return !Output("sh", {"-c", "command -v pdftotext && command -v pdfinfo"}).empty();
}
// "-layout" keeps the page's columns and "-" sends the text to standard output, which Output
// returns.
std::string PdfText(const std::string& pdf) { return Output("pdftotext", {"-layout", QString::fromStdString(pdf), "-"}); }
// pdfinfo's "Page size:" line: width and height in points and the paper's name.
struct PageSize {
  double width = 0, height = 0;
  std::string paper;
};
// A line such as "Page size: 595.276 x 841.89 pts (A4)" is read after its ten-character label into
// width, "x", height, "pts" and the name. The name comes out with its parentheses, and with
// several pages the last line wins.
PageSize PdfPageSize(const std::string& pdf) {
  std::istringstream lines(Output("pdfinfo", {QString::fromStdString(pdf)}));
  PageSize size;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("Page size:")) continue;
    std::istringstream words(line.substr(10));
    std::string x, pts;
    words >> size.width >> x >> size.height >> pts >> size.paper;
  }
  return size;
}

// The text of an RTF file as our RTF reader lays it out.
std::string RtfText(const std::string& rtf) {
  // Lays the RTF out in a QTextDocument, whose plain text gives one line per paragraph.
  QTextDocument text;
  LoadRtf(text, rtf);
  return text.toPlainText().toStdString();
}

// Runs `act` on a dialog once it is shown modally (polling from the event loop).
void WhenShown(QDialog* dialog, std::function<void()> act) {
  // Parenting the timer to the dialog ties its life to the dialog. exec() blocks the caller, so
  // the action can only run from inside the dialog's own event loop, and the timer checks there
  // every 10 ms.
  auto* poll = new QTimer(dialog);
  QObject::connect(poll, &QTimer::timeout, dialog, [dialog, poll, act = std::move(act)] {
    // The timer stops and deletes itself before acting, so the action runs once even if it opens
    // further dialogs.
    if (!dialog->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act();
  });
  poll->start(10);
}

// The mail server of tests/integration/smtp_sink.py on a free loopback port.
class SmtpSink {
 public:
  SmtpSink() {
    // The sink gets the temporary folder, where it stores each message. Its first output line
    // announces the port as "listening <port>".
    process_.start("/usr/bin/python3", {TALUM_SOURCE_DIR "/tests/integration/smtp_sink.py", folder_.path()});
    // The line may come in pieces.
    while (!process_.canReadLine()) {
      // Each wait allows 20 seconds for more output. A timeout leaves the port empty and keeps the
      // process error and its standard error as the reason.
      if (!process_.waitForReadyRead(20000)) {
        why_ = process_.errorString().toStdString() + " " + process_.readAllStandardError().toStdString();
        return;
      }
    }
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    // "listening " is ten characters long, so mid(10) is the port. Any other first line leaves the
    // port empty. why_ is filled either way but only reported when there is no port.
    if (line.startsWith("listening ")) port_ = line.mid(10).toStdString();
    why_ = line.toStdString() + " " + process_.readAllStandardError().toStdString();
  }
  // Stops the sink and waits at most five seconds for it, so a test never hangs on the mail
  // server.
  ~SmtpSink() {
    process_.terminate();
    process_.waitForFinished(5000);
  }
  const std::string& Port() const { return port_; }
  // Why there is no port.
  const std::string& why() const { return why_; }
  std::string File(const std::string& name) const { return folder_.path().toStdString() + "/" + name; }
  std::string Message(int n) const { return ReadFile(File(std::to_string(n) + ".eml")); }
  // Counts 1.eml, 2.eml and so on up to the first missing number, so a gap would end the count.
  int Messages() const {
    int count = 0;
    while (fs::exists(File(std::to_string(count + 1) + ".eml"))) ++count;
    return count;
  }
  // The message as Python's mail reader decodes it, one "name: value" a line.
  std::string Decoded(int n) const {
    // get_payload(decode=True) undoes the Base64 transfer encoding. The body is decoded as cp1251
    // unless the charset is utf-8. The script reads a single-part message and prints one field per
    // line for find() to match.
    const char* script =
        "import email, email.policy, sys\n"
        "m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=email.policy.default)\n"
        "print('to:', m['To'])\n"
        "print('subject:', m['Subject'])\n"
        "print('from:', m['From'].addresses[0].display_name, m['From'].addresses[0].addr_spec)\n"
        "print('type:', m.get_content_type())\n"
        "print('charset:', m.get_param('charset'))\n"
        "print('body:', m.get_payload(decode=True).decode('cp1251' if m.get_param('charset') != 'utf-8' else 'utf-8'))\n";
    return Output("/usr/bin/python3", {"-c", script, QString::fromStdString(File(std::to_string(n) + ".eml"))});
  }

 private:
  QTemporaryDir folder_;
  QProcess process_;
  std::string port_;
  std::string why_;
};

class PrintFormTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    // When the base fixture could not start the workstation, the form is not built, and every test
    // returns at its own Stopped() check.
    if (Stopped()) return;
    print_ = std::make_unique<TPrintForm>(*workstation_);
    // The print form goes in the seventh companion slot, and the slots between are left null.
    main_->SetCompanions({window_.splash.get(), window_.connect.get(), window_.wait.get(), nullptr, nullptr, nullptr,
                          print_.get()});
    // The main window's current result is the last Search: its query as both text and expression,
    // the hit count, and marked_.
    main_->SetResultSource([this](ResultSelection& result) {
      result.query = query_;
      result.expression = query_;
      result.hits = static_cast<int>(hits_.size());
      result.marked = marked_;
    });
    // Instead of showing a save dialog, each request is recorded and answered with file_.
    print_->SetSaveDialog([this](const ExportSaveDialog& dialog) {
      save_dialogs_.push_back(dialog);
      return file_;
    });
    // Reports no printer installed, so printing to paper always goes through the PDF offer.
    print_->SetPrinterCheck([] { return false; });
    // Records the path instead of opening the file, and reports success.
    print_->SetFileOpener([this](const std::string& path) {
      opened_.push_back(path);
      return true;
    });
  }

  void Search(const std::string& query) {
    query_ = query;
    AnswerList answer;
    // Searches CAT through the engine with a limit of 10000 hits from the first one. The hit MFNs
    // are the tags of the answer's lines from index 2 on.
    ASSERT_EQ(RunSearchQuery(workstation_->engine(), "CAT", query, 10000, 1, "", answer), kExchangeOk);
    hits_.clear();
    for (size_t i = 2; i < answer.size(); ++i) hits_.push_back(answer[i].tag);
  }

  template <typename T>
  T* Child(const char* name) const {
    // A missing child fails the test with its name but still returns null, so a caller that
    // dereferences it crashes the test.
    T* child = print_->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QButtonGroup* Group(const char* name) const { return Child<QButtonGroup>(name); }
  void Activate() { print_->Activate(main_->CurrentResult()); }
  // The format of the main window's list whose entry begins with `name`.
  void ChooseFormat(const QString& name) {
    // Compares only the first word of each entry. The last match wins, and the assertion fails
    // when nothing matched.
    auto* formats = Child<QComboBox>("FormatComboBox");
    for (int i = 0; i < formats->count(); ++i) {
      if (formats->itemText(i).section(' ', 0, 0) == name) formats->setCurrentIndex(i);
    }
    ASSERT_EQ(formats->currentText().section(' ', 0, 0), name);
  }
  // The target group's button ids are the PrintTarget values.
  void Target(PrintTarget target) { Group("TargetRadioGroup")->button(static_cast<int>(target))->click(); }
  void Run() {
    // Clearing the recorded prompts first leaves only this run's messages in prompt_.records.
    prompt_.records.clear();
    Child<QPushButton>("RunBitBtn")->click();
  }

  std::unique_ptr<TPrintForm> print_;
  std::string query_;
  std::vector<int32_t> hits_;
  std::vector<int32_t> marked_;
  std::vector<ExportSaveDialog> save_dialogs_;
  std::vector<std::string> opened_;
  // The name has no extension; the form adds one by kind, ".RTF" or ".htm", and the tests read
  // those paths back.
  std::string file_ = work_.path().toStdString() + "/list";
};

TEST_F(PrintFormTest, OpensFromTheMainWindowWithItsHeadingsFormatsAndTargetRules) {
  if (Stopped()) return;
  // Every message the print dialog uses must have text in the workstation's catalogue.
  for (const int message : m::kAll) EXPECT_FALSE(workstation_->Message(message).empty()) << message;
  QAction* item = main_->menuItem("PrintMainMenuItem");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isVisible()) << "Printable";
  EXPECT_FALSE(item->isEnabled()) << "nothing found yet";
  QWidget* button = main_->toolBar(ToolBarId::kService)->findChild<QWidget*>("PrintToolButton");
  ASSERT_NE(button, nullptr);

  Search("\"A=ПУШКИН$\"");
  // With records marked, the dialog opens in marked mode, as checked below.
  marked_ = {hits_.at(0), hits_.at(2)};
  main_->EnableExport(true);
  EXPECT_TRUE(button->isEnabled());
  bool shown = false;
  // trigger() below returns only once the modal dialog has closed, so Escape is pressed from
  // inside it and shown is checked afterwards.
  WhenShown(print_.get(), [&] {
    shown = true;
    QTest::keyClick(print_.get(), Qt::Key_Escape);
  });
  item->trigger();
  ASSERT_TRUE(shown);
  EXPECT_EQ(print_->result(), QDialog::Rejected);

  EXPECT_EQ(print_->windowTitle().toStdString(), workstation_->Message(68));
  // Each heading line is its caption message, " - ", then the query or the database name.
  EXPECT_EQ(Child<QLineEdit>("edittab1")->text().toStdString(), workstation_->Message(183) + " - \"A=ПУШКИН$\"");
  EXPECT_EQ(Child<QLineEdit>("edittab2")->text().toStdString(), workstation_->Message(377) + " - CAT");
  EXPECT_TRUE(Child<QLineEdit>("Edittab3")->text().isEmpty());
  EXPECT_EQ(Group("ModeRadioGroup")->checkedId(), static_cast<int>(ExportMode::kMarked));
  // The main window's formats, the last (per record) chosen.
  auto* formats = Child<QComboBox>("FormatComboBox");
  TSelectorComboBox* main_formats = main_->formatSelector();
  ASSERT_EQ(formats->count(), main_formats->count());
  for (int i = 0; i < formats->count(); ++i) EXPECT_EQ(formats->itemText(i), main_formats->itemText(i));
  // The last entry, the format per record, is chosen by default.
  EXPECT_EQ(formats->currentIndex(), formats->count() - 1);
  EXPECT_FALSE(formats->isEditable());
  // Saves a screenshot of the dialog in the build folder.
  EXPECT_TRUE(print_->grab().save(TALUM_BINARY_DIR "/talumr-print-dialog.png"));

  // The demo library names no mail server: e-mail goes back to the file, with the reason.
  Target(PrintTarget::kMail);
  // The demo profile names no mail server, so the group flips back to the file target. Message 140
  // is the caption and kMailHostMissing the text. Paper is allowed and stays chosen.
  EXPECT_EQ(Group("TargetRadioGroup")->checkedId(), static_cast<int>(PrintTarget::kFile));
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].caption, workstation_->Message(140));
  EXPECT_EQ(prompt_.records[0].text, std::string(kMailHostMissing));
  Target(PrintTarget::kPaper);
  EXPECT_EQ(Group("TargetRadioGroup")->checkedId(), static_cast<int>(PrintTarget::kPaper));
}

TEST_F(PrintFormTest, EveryControlIsNamedAndTheKeyboardWalksTheDialogs) {
  if (Stopped()) return;
  Search("\"A=ПУШКИН$\"");
  Activate();
  print_->show();
  for (QDialog* dialog : {static_cast<QDialog*>(print_.get()), static_cast<QDialog*>(print_->pageSetup()),
                          static_cast<QDialog*>(print_->mailParameters())}) {
    // Every focusable control visible in the dialog needs an accessible name. Buttons with text
    // are named by it, and the inner editors of spin and combo boxes through their parent.
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
      if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(dialog)) continue;
      if (control->inherits("QAbstractButton") && !static_cast<QAbstractButton*>(control)->text().isEmpty()) continue;
      if (control->parentWidget() && control->parentWidget()->inherits("QAbstractSpinBox")) continue;
      if (control->parentWidget() && control->parentWidget()->inherits("QComboBox")) continue;
      EXPECT_FALSE(control->accessibleName().isEmpty())
          << dialog->objectName().toStdString() << ": " << control->metaObject()->className() << " "
          << control->objectName().toStdString();
    }
  }
  // The MFN-to field's name joins two messages with a space. The third heading line's name is the
  // heading message followed by " 3".
  EXPECT_EQ(Child<QLineEdit>("MFNToEdit")->accessibleName().toStdString(),
            workstation_->Message(320) + " " + workstation_->Message(592));
  EXPECT_EQ(Child<QComboBox>("FormatComboBox")->accessibleName().toStdString(), workstation_->Message(m::kFormat));
  EXPECT_EQ(Child<QLineEdit>("Edittab3")->accessibleName().toStdString(), workstation_->Message(m::kHeading) + " 3");
  EXPECT_EQ(Child<QProgressBar>("PrintProgressBar")->accessibleName().toStdString(),
            workstation_->Message(m::kProgress));
  EXPECT_EQ(print_->pageSetup()->findChild<QDoubleSpinBox*>("EditLeft")->accessibleName().toStdString(),
            workstation_->Message(m::kLeft));
  EXPECT_EQ(print_->mailParameters()->addressEdit()->accessibleName().toStdString(), workstation_->Message(1302));

  // Tab from the first heading line reaches the other two, then the buttons;
  // Alt and a line's number reaches it.
  Child<QLineEdit>("edittab1")->setFocus();
  // Tab from the first heading line lands on the second, and two more reach the run button.
  QTest::keyClick(print_->focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(print_->focusWidget(), Child<QLineEdit>("edittab2"));
  QTest::keyClick(print_->focusWidget(), Qt::Key_Tab);
  QTest::keyClick(print_->focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(print_->focusWidget(), Child<QPushButton>("RunBitBtn"));
  QTest::keyClick(print_->focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(print_->focusWidget(), Child<QPushButton>("CancelBitBtn"));
  // Alt+3 is only tried once the window is active, since a mnemonic needs an active window.
  if (QTest::qWaitForWindowActive(print_.get())) {
    QTest::keyClick(print_.get(), Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(print_->focusWidget(), Child<QLineEdit>("Edittab3"));
  }
  // The MFN fields follow the modes; the format and the targets follow them.
  Child<QLineEdit>("MFNToEdit")->setFocus();
  QTest::keyClick(print_->focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(print_->focusWidget(), Child<QComboBox>("FormatComboBox"));
  // Enter is the run button, Escape closes the dialog.
  EXPECT_TRUE(Child<QPushButton>("RunBitBtn")->isDefault());
  QTest::keyClick(print_->focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(print_->isVisible());

  // The page setup: its fields in order down to its buttons; Enter is OK, Escape Cancel.
  TFormPageSize* page = print_->pageSetup();
  bool page_done = false;
  // exec() below blocks, so every check on the page setup runs inside it.
  WhenShown(page, [&] {
    auto* paper = page->findChild<QComboBox*>("ComboBoxPageSize");
    paper->setFocus();
    QTest::keyClick(paper, Qt::Key_Tab);
    EXPECT_EQ(page->focusWidget(), page->findChild<QDoubleSpinBox*>("EditWidth"));
    page->findChild<QDoubleSpinBox*>("EditDown")->setFocus();
    QTest::keyClick(page->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(page->focusWidget(), page->findChild<QComboBox*>("ComboBoxFont"));
    QTest::keyClick(page->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(page->focusWidget(), page->findChild<QPushButton*>("ButtonOK"));
    EXPECT_TRUE(page->findChild<QPushButton*>("ButtonOK")->isDefault());
    QTest::keyClick(page->focusWidget(), Qt::Key_Escape);
    page_done = true;
  });
  EXPECT_EQ(page->exec(), QDialog::Rejected);
  EXPECT_TRUE(page_done);

  // The e-mail parameters: empty at each showing, the address focused; OK
  // without an address keeps the dialog; Enter moves from the address to the
  // subject, and Enter there is OK.
  TMailparForm* mail = print_->mailParameters();
  // Text set before the showing must be gone once the dialog is shown.
  mail->addressEdit()->setText("old@example.org");
  bool mail_done = false;
  WhenShown(mail, [&] {
    EXPECT_TRUE(mail->addressEdit()->text().isEmpty());
    EXPECT_EQ(mail->focusWidget(), mail->addressEdit());
    // OK with an empty address must leave the dialog open.
    mail->findChild<QPushButton*>("OKBitBtn")->click();
    EXPECT_TRUE(mail->isVisible());
    QTest::keyClicks(mail->addressEdit(), "reader@example.org");
    // Return in the address field moves the focus to the subject without accepting the dialog.
    QTest::keyClick(mail->addressEdit(), Qt::Key_Return);
    EXPECT_TRUE(mail->isVisible());
    EXPECT_EQ(mail->focusWidget(), mail->subjectEdit());
    QTest::keyClicks(mail->subjectEdit(), "List");
    QTest::keyClick(mail->subjectEdit(), Qt::Key_Return);
    mail_done = true;
  });
  EXPECT_EQ(mail->exec(), QDialog::Accepted);
  EXPECT_TRUE(mail_done);
  EXPECT_EQ(mail->address(), "reader@example.org");
  EXPECT_EQ(mail->subject(), "List");
  WhenShown(mail, [&] { QTest::keyClick(mail->addressEdit(), Qt::Key_Escape); });
  EXPECT_EQ(mail->exec(), QDialog::Rejected);
}

TEST_F(PrintFormTest, MarkedRecordsToAnRtfFileAndTheResultToAnHtmlFileOnThePageOfThePageSetup) {
  if (Stopped()) return;
  Search("\"A=ПУШКИН$\"");
  ASSERT_GT(hits_.size(), 5u);
  // The marks are out of MFN order, and three of them give the total of 3 checked below.
  marked_ = {hits_[4], hits_[1], hits_[3]};
  Activate();
  ChooseFormat("FULLR");
  // The braces must survive RTF escaping and read back as typed.
  Child<QLineEdit>("Edittab3")->setText("Стихи {Пушкина}");

  // The page setup: A4 turned to landscape, kept by its OK.
  TFormPageSize* page = print_->pageSetup();
  WhenShown(page, [&] {
    // Index 0 of the paper list is A4, and button 1 of the orientation group is landscape, which
    // makes the width 29.7.
    page->findChild<QComboBox*>("ComboBoxPageSize")->setCurrentIndex(0);
    page->findChild<QButtonGroup*>("RadioGroupOr")->button(1)->click();
    EXPECT_DOUBLE_EQ(page->findChild<QDoubleSpinBox*>("EditWidth")->value(), 29.7);
    page->findChild<QPushButton*>("ButtonOK")->click();
  });
  // This button opens the page setup, where the WhenShown action above runs.
  Child<QPushButton>("ButtonPrintPar")->click();
  // At 567 twips a centimetre, cut and not rounded: 29.7 cm gives 16839, 21 cm gives 11907, and
  // the margins of 3, 1.5 and 2 cm give 1701, 850 and 1134.
  EXPECT_EQ(page->rtfPrefix(), "\\paperw16839\\paperh11907\\margl1701\\margr850\\margt1134\\margb1134 \\lndscpsxn ");

  Run();
  ASSERT_EQ(save_dialogs_.size(), 1u);
  EXPECT_EQ(save_dialogs_[0].title, workstation_->Message(549));
  EXPECT_EQ(save_dialogs_[0].filter, "RTF files|*.RTF|HTML files|*.htm;*.html|All files|*.*");
  EXPECT_EQ(save_dialogs_[0].folder, main_->startSettings().work_folder);
  // Asked whether to open the file: not this time.
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_TRUE(prompt_.records[0].question);
  // The question joins message 569, the file with ".RTF" added and message 570, with two spaces
  // between them. No answer is queued, so it is declined and opened_ stays empty.
  EXPECT_EQ(prompt_.records[0].text, workstation_->Message(569) + "  " + file_ + ".RTF  " + workstation_->Message(570));
  EXPECT_TRUE(opened_.empty());
  EXPECT_EQ(print_->result(), QDialog::Accepted);
  const std::string rtf = ReadFile(file_ + ".RTF");
  EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf.substr(0, 60);
  // The page prefix comes right before the bold heading group.
  EXPECT_NE(rtf.find(page->rtfPrefix() + "{{\\b "), std::string::npos);
  const std::string text = RtfText(rtf);
  EXPECT_NE(text.find("Стихи {Пушкина}"), std::string::npos) << text;
  EXPECT_NE(text.find(workstation_->Message(183) + " - \"A=ПУШКИН$\""), std::string::npos);
  EXPECT_NE(text.find("Всего записей: 3"), std::string::npos) << text;

  // The whole result in HTML.
  marked_.clear();
  // With nothing marked the whole result is printed, so the total below equals the hit count.
  Activate();
  ChooseFormat("FULLH");
  Run();
  EXPECT_EQ(save_dialogs_.back().filter, "HTML files|*.htm;*.html|All files|*.*");
  const std::string html = ReadFile(file_ + ".htm");
  EXPECT_TRUE(html.starts_with("<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"))
      << html.substr(0, 100);
  // The HTML body takes the page setup's margins in top, right, bottom, left order.
  EXPECT_NE(html.find("margin: 2cm 1.5cm 2cm 3cm\">"), std::string::npos) << html.substr(0, 300);
  EXPECT_NE(html.find("<br>Всего записей: " + std::to_string(hits_.size()) + "</body></html>"), std::string::npos);
  EXPECT_EQ(print_->result(), QDialog::Accepted);

  // A range past the highest MFN: message 373, nothing asked, nothing written.
  const size_t dialogs = save_dialogs_.size();
  // A start beyond the highest MFN: only message 373 is shown, and no save dialog is asked for.
  Child<QLineEdit>("MFNFromEdit")->setText(QString::number(main_->openedDatabase()->record_count + 1));
  Group("ModeRadioGroup")->button(static_cast<int>(ExportMode::kMfnRange))->click();
  Run();
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].text, workstation_->Message(373));
  EXPECT_EQ(save_dialogs_.size(), dialogs);
}

// The last entry of the format list, chosen at every activation: each record in
// the format the database's selection table gives it, as the full display shows
// it (a journal in RTF, a book in HTML); the document takes the first record's
// kind, and the book comes into the RTF as text.
TEST_F(PrintFormTest, TheFormatPerRecordPrintsEachRecordInItsOwnFormat) {
  if (Stopped()) return;
  std::vector<std::string> titles;
  // Journals (V=J) and then books (V=PAZK). The first hit of each is marked, journal first, so the
  // document takes RTF.
  for (const char* kind : {"\"V=J\"", "\"V=PAZK\""}) {
    Search(kind);
    ASSERT_FALSE(hits_.empty()) << kind;
    marked_.push_back(hits_[0]);
    AnswerList answer;
    // Formats v200^a for the hit. The title is the text after the answer line's '#'.
    ASSERT_EQ(FormatRecord(workstation_->engine(), "CAT", "v200^a", hits_[0], answer), kExchangeOk);
    ASSERT_GT(answer.size(), 1u);
    titles.push_back(answer[1].text.substr(answer[1].text.find('#') + 1));
  }
  Activate();
  auto* formats = Child<QComboBox>("FormatComboBox");
  EXPECT_EQ(formats->currentIndex(), formats->count() - 1);
  Run();
  ASSERT_EQ(save_dialogs_.size(), 1u);
  EXPECT_EQ(save_dialogs_[0].default_extension, "RTF") << "the journal comes first";
  const std::string text = RtfText(ReadFile(file_ + ".RTF"));
  for (const std::string& title : titles)
    EXPECT_NE(text.find(title.substr(0, title.find(' '))), std::string::npos) << title << "\n" << text;
  // No angle bracket is left, so the book's HTML came in as plain text.
  EXPECT_EQ(text.find_first_of("<>"), std::string::npos) << text;
  EXPECT_NE(text.find("Всего записей: 2"), std::string::npos);
}

TEST_F(PrintFormTest, PaperWithoutAPrinterOffersAPdfFileOfTheSamePage) {
  if (Stopped()) return;
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext or pdfinfo is not installed";
  Search("\"A=ПУШКИН$\"");
  marked_ = {hits_.at(0), hits_.at(1)};
  Activate();
  ChooseFormat("FULLR");
  Child<QLineEdit>("Edittab3")->setText("Для читального зала");
  Target(PrintTarget::kPaper);

  // Declined: nothing printed, the dialog stays.
  Run();
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].text, workstation_->Message(m::kNoPrinter));
  EXPECT_TRUE(save_dialogs_.empty());

  file_ = work_.path().toStdString() + "/paper";
  // This time the question is accepted. A PDF save dialog follows, then message 545.
  prompt_.answers = {true};
  Run();
  ASSERT_EQ(save_dialogs_.size(), 1u);
  EXPECT_EQ(save_dialogs_[0].filter, workstation_->Message(m::kPdfFiles) + "|*.pdf");
  ASSERT_EQ(prompt_.records.size(), 2u);
  EXPECT_EQ(prompt_.records[1].text, workstation_->Message(545));
  // A4 portrait is about 595 by 842 points.
  const PageSize a4 = PdfPageSize(file_ + ".pdf");  // the profile's A4 portrait
  EXPECT_EQ(a4.paper, "(A4)");
  EXPECT_NEAR(a4.width, 595, 1);
  EXPECT_NEAR(a4.height, 842, 1);
  std::string text = PdfText(file_ + ".pdf");
  EXPECT_NE(text.find("Для читального зала"), std::string::npos) << text;
  EXPECT_NE(text.find("Всего записей: 2"), std::string::npos) << text;

  // HTML through the print browser, on A5 landscape.
  TFormPageSize* page = print_->pageSetup();
  WhenShown(page, [&] {
    page->findChild<QComboBox*>("ComboBoxPageSize")->setCurrentIndex(1);
    auto* paper = page->findChild<QComboBox*>("ComboBoxPageSize");
    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice, so
    // the test emits it; index 1 is A5.
    emit paper->activated(1);
    page->findChild<QButtonGroup*>("RadioGroupOr")->button(1)->click();
    page->findChild<QPushButton*>("ButtonOK")->click();
  });
  Child<QPushButton>("ButtonPrintPar")->click();
  Activate();
  ChooseFormat("FULLH");
  Target(PrintTarget::kPaper);
  Child<QLineEdit>("Edittab3")->setText("Новые поступления");
  // The name already ends in ".pdf", and the test checks that exact path.
  file_ = work_.path().toStdString() + "/paper-html.pdf";
  prompt_.answers = {true};
  Run();
  ASSERT_TRUE(fs::exists(file_));
  // The browser engine's PDF rounds the page to its own units (594.96 x 419.04
  // points), a hair off what pdfinfo names A5.
  const PageSize a5 = PdfPageSize(file_);
  // A5 landscape, 21 by 14.8 cm, is about 595.3 by 419.5 points.
  EXPECT_NEAR(a5.width, 595.3, 1);  // landscape
  EXPECT_NEAR(a5.height, 419.5, 1);
  text = PdfText(file_);
  EXPECT_NE(text.find("Новые поступления"), std::string::npos) << text;
  EXPECT_NE(text.find("Всего записей: 2"), std::string::npos) << text;
  EXPECT_EQ(print_->result(), QDialog::Accepted);
}

TEST_F(PrintFormTest, CancelInTheMiddleEndsTheCollectionAndClosesTheDialog) {
  if (Stopped()) return;
  // This query gives more than a hundred hits, so the collection runs over several portions.
  Search("\"K=А$\"");
  ASSERT_GT(hits_.size(), 100u) << "a result of several portions";
  Activate();
  ChooseFormat("BRIEF");
  print_->show();
  bool clicked = false;
  // Cancel is clicked once, at 30 percent progress while the run is still going. clicked keeps
  // later progress from clicking again.
  QObject::connect(Child<QProgressBar>("PrintProgressBar"), &QProgressBar::valueChanged, [&](int value) {
    if (value < 30 || !print_->running() || clicked) return;
    clicked = true;
    Child<QPushButton>("CancelBitBtn")->click();
  });
  // Run returns once the collection has ended. The dialog is then hidden and rejected, with no
  // save dialog and no prompt.
  Run();
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(print_->running());
  EXPECT_FALSE(print_->isVisible());
  EXPECT_EQ(print_->result(), QDialog::Rejected);
  EXPECT_TRUE(save_dialogs_.empty()) << "nothing is written";
  EXPECT_TRUE(prompt_.records.empty());
}

TEST_F(PrintFormTest, ThePrintBrowserPrintsAtOnceInModeZeroAndClosesWithOk) {
  if (Stopped()) return;
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext or pdfinfo is not installed";
  TPrintWebBrowserForm* browser = print_->printBrowser();
  // The browser starts in browser-only mode and is switched below.
  EXPECT_EQ(browser->mode(), TPrintWebBrowserForm::kBrowserOnly);
  EXPECT_EQ(browser->windowTitle().toStdString(), workstation_->Message(68));
  const std::string page = work_.path().toStdString() + "/order.htm";
  std::ofstream(page) << "<html><head><meta charset=\"utf-8\"></head><body><h1>Заказ № 17</h1></body></html>";
  ASSERT_TRUE(browser->LoadFile(page));
  // A PDF printer stands in for a real one, so pdftotext can read the printout back.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string pdf = work_.path().toStdString() + "/order.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf));
  browser->SetPrinter(&printer);
  browser->SetMode(TPrintWebBrowserForm::kPrintAtOnce);
  // In print-at-once mode exec() prints the loaded page and closes with OK.
  EXPECT_EQ(browser->exec(), QDialog::Accepted);
  EXPECT_TRUE(browser->printed());
  EXPECT_NE(PdfText(pdf).find("Заказ № 17"), std::string::npos);
}

// The workstation with a mail server: MAILHOST names the sink on loopback.
class PrintFormMailTest : public PrintFormTest {
 protected:
  // Runs before the server starts. It puts the sink's loopback address in place of an empty
  // MAILHOST line, in both CR LF and LF forms. Without a port the profile stays as it is and the
  // tests skip.
  void PrepareServer() override {
    if (sink_.Port().empty()) return;
    talumd_.ReplaceInFile("server/profiles/R.ini", "MAILHOST=\r\n", "MAILHOST=127.0.0.1:" + sink_.Port() + "\r\n");
    talumd_.ReplaceInFile("server/profiles/R.ini", "MAILHOST=\n", "MAILHOST=127.0.0.1:" + sink_.Port() + "\n");
  }
  // Fills the e-mail parameters once they are shown.
  void AnswerMail(const std::string& address, const QString& subject) {
    TMailparForm* mail = print_->mailParameters();
    WhenShown(mail, [mail, address, subject] {
      QTest::keyClicks(mail->addressEdit(), QString::fromStdString(address));
      QTest::keyClick(mail->addressEdit(), Qt::Key_Return);
      // Each character is sent as the key event's text with no key code, which carries the
      // Cyrillic subject into the field.
      for (const QChar c : subject)
        QTest::sendKeyEvent(QTest::KeyAction::Click, mail->subjectEdit(), Qt::Key_unknown, c, Qt::NoModifier);
      QTest::keyClick(mail->subjectEdit(), Qt::Key_Return);
    });
  }

  // Built with the fixture, before SetUp, so its port is known when PrepareServer runs.
  SmtpSink sink_;
};

TEST_F(PrintFormMailTest, BothDocumentsAreSentWithoutLogInAndAMissingServerIsAnError) {
  if (Stopped()) return;
  if (sink_.Port().empty()) GTEST_SKIP() << "no mail server (python3-aiosmtpd): " << sink_.why();
  Search("\"A=ПУШКИН$\"");
  marked_ = {hits_.at(0), hits_.at(1), hits_.at(2)};
  Activate();
  ChooseFormat("FULLH");
  Target(PrintTarget::kMail);
  ASSERT_EQ(Group("TargetRadioGroup")->checkedId(), static_cast<int>(PrintTarget::kMail));
  AnswerMail("reader@example.org", "Список литературы");
  Run();
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].text, std::string(kMailSent));
  EXPECT_EQ(prompt_.records[0].caption, workstation_->Message(138));
  ASSERT_EQ(sink_.Messages(), 1);
  // The sink writes the envelope recipients of message 1 to 1.rcpt.
  EXPECT_EQ(ReadFile(sink_.File("1.rcpt")), "reader@example.org\n");
  const std::string html = sink_.Decoded(1);
  EXPECT_NE(html.find("subject: Список литературы\n"), std::string::npos) << html;
  // The sender's name, decoded from its encoded word, and the address come from the served
  // profile.
  EXPECT_NE(html.find("from: Демонстрационная библиотека library@example.org\n"), std::string::npos) << html;
  EXPECT_NE(html.find("type: text/html\ncharset: utf-8\n"), std::string::npos) << html;
  EXPECT_NE(html.find("Всего записей: 3</body></html>"), std::string::npos) << html;

  Activate();
  ChooseFormat("FULLR");
  Target(PrintTarget::kMail);
  AnswerMail("other@example.org", "RTF");
  Run();
  ASSERT_EQ(sink_.Messages(), 2);
  const std::string rtf = sink_.Decoded(2);
  EXPECT_NE(rtf.find("type: application/msword\ncharset: Windows-1251\nbody: {\\rtf1"), std::string::npos) << rtf;
  // An empty auth.log shows that no login was attempted.
  EXPECT_EQ(ReadFile(sink_.File("auth.log")), "") << "Autentification is off";

  // Cancelled parameters send nothing.
  Activate();
  Target(PrintTarget::kMail);
  // Rejecting the e-mail parameters ends the run with nothing sent and no message shown.
  WhenShown(print_->mailParameters(), [this] { print_->mailParameters()->reject(); });
  Run();
  EXPECT_EQ(sink_.Messages(), 2);
  EXPECT_TRUE(prompt_.records.empty());

  // Nobody listens: the error, and no "sent".
  IniStore profile = workstation_->profile();
  // Nothing listens on port 1 of loopback, so the connection fails.
  profile.WriteString("MAIN", "MAILHOST", "127.0.0.1:1");
  workstation_->SetProfile(std::move(profile));
  Activate();
  Target(PrintTarget::kMail);
  AnswerMail("reader@example.org", "s");
  // Setting the result first lets the last check show that a failed send does not accept the
  // dialog.
  print_->setResult(QDialog::Rejected);
  Run();
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].caption, workstation_->Message(140));
  EXPECT_TRUE(prompt_.records[0].text.starts_with(std::string(kMailFailed))) << prompt_.records[0].text;
  EXPECT_EQ(sink_.Messages(), 2);
  EXPECT_NE(print_->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace talum
