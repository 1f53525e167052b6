// The export dialog against a real talumd serving the demo library: opened from
// the main window, an MFN range and a search result written to ISO 2709 (read
// back by yaz-marcdump) and to the text form, the marked records, a cancel in the
// middle and the closing messages.
#include "output/export_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "app/connect_form.h"
#include "app/label_form.h"
#include "app/rmain_form.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "output/export_sources.h"
#include "station/qt_window_passes.h"
#include "station/wait_form.h"
#include "recording_prompt.h"
#include "talumd_process.h"
#include "test_workstation.h"

namespace talum {
namespace {

namespace fs = std::filesystem;
namespace m = msg::exporting;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What yaz-marcdump makes of an ISO 2709 file: the records and the diagnostics
// (lines in parentheses); -1 records when yaz-marcdump is missing.
struct YazReading {
  int records = -1;
  std::vector<std::string> diagnostics;
  std::vector<std::string> leaders;
};

YazReading YazRead(const std::string& path) {
  YazReading reading;
  if (std::system("command -v yaz-marcdump > /dev/null 2>&1") != 0) return reading;
  FILE* pipe = ::popen(("yaz-marcdump -p '" + path + "' 2>&1").c_str(), "r");
  if (!pipe) return reading;
  reading.records = 0;
  std::string output;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  ::pclose(pipe);
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("<!-- Record ")) ++reading.records;
    if (line.starts_with("(")) reading.diagnostics.push_back(line);
    if (line.size() == 24 && std::isdigit(static_cast<unsigned char>(line[0]))) reading.leaders.push_back(line);
  }
  return reading;
}

int TextRecords(const std::string& text) {
  int records = 0;
  for (size_t at = text.find("*****\r\n"); at != std::string::npos; at = text.find("*****\r\n", at + 1)) ++records;
  return records;
}

class ExportFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!testing::TalumdProcess::Available(&why)) GTEST_SKIP() << why;
    talumd_ = std::make_unique<testing::TalumdProcess>();
    ASSERT_TRUE(work_.isValid());
    talumd_->UseUniversalReader();
    ASSERT_TRUE(talumd_->Start());
    workstation_ = std::make_unique<Workstation>(
        testing::TestStartupFiles(talumd_->Port(), "reader", "reader", work_.path().toStdString() + "/"), prompt_,
        TransportTimeouts{2000, 10000});
    splash_ = std::make_unique<TLabelForm>(workstation_->catalogue(), ResolveFontFace("DejaVu Sans"));
    main_ = std::make_unique<TRmainForm>(*workstation_);
    connect_ = std::make_unique<TConnectForm>(*workstation_);
    export_ = std::make_unique<TExportForm>(*workstation_);
    wait_ = std::make_unique<TWaitForm>(workstation_->engine(), TransportTimeouts{2000, 10000});
    main_->SetCompanions({splash_.get(), connect_.get(), wait_.get(), nullptr, nullptr, export_.get()});
    main_->SetResultSource([this](ResultSelection& result) {
      result.query = query_;
      result.expression = query_;
      result.hits = static_cast<int>(hits_.size());
      result.marked = marked_;
    });
    ASSERT_TRUE(QTest::qWaitFor([this] { return main_->started(); }, 30000));
    export_->SetSaveDialog([this](const ExportSaveDialog& dialog) {
      save_dialogs_.push_back(dialog);
      return file_;
    });
  }

  // Runs the query as the current one: its hits in result order.
  void Search(const std::string& query) {
    query_ = query;
    AnswerList answer;
    ASSERT_EQ(RunSearchQuery(workstation_->engine(), "CAT", query, 10000, 1, "", answer), kExchangeOk);
    hits_.clear();
    for (size_t i = 2; i < answer.size(); ++i) hits_.push_back(answer[i].tag);
    ASSERT_EQ(std::to_string(hits_.size()), answer.at(1).text);
  }

  template <typename T>
  T* Child(const char* name) const {
    T* child = export_->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QButtonGroup* Group(const char* name) const { return Child<QButtonGroup>(name); }

  // Opens the dialog for the current result, as the main window's menu item
  // does, but without its modal loop.
  void Activate() { export_->Activate(main_->CurrentResult()); }

  void Run() {
    prompt_.records.clear();
    Child<QPushButton>("RunBitBtn")->click();
  }

  std::string Closing(int64_t written) const {
    return workstation_->Message(m::kDone) + " (" + std::to_string(written) + ")";
  }

  QTemporaryDir work_;
  std::unique_ptr<testing::TalumdProcess> talumd_;
  testing::RecordingPrompt prompt_;
  std::unique_ptr<Workstation> workstation_;
  std::unique_ptr<TLabelForm> splash_;
  std::unique_ptr<TRmainForm> main_;
  std::unique_ptr<TConnectForm> connect_;
  std::unique_ptr<TExportForm> export_;
  std::unique_ptr<TWaitForm> wait_;
  std::string query_;
  std::vector<int32_t> hits_;
  std::vector<int32_t> marked_;
  std::vector<ExportSaveDialog> save_dialogs_;
  std::string file_ = work_.path().toStdString() + "/list";
};

TEST_F(ExportFormTest, OpensFromTheMainWindowWithTheResultsCaptionsAndTables) {
  for (const int message : m::kAll) EXPECT_FALSE(workstation_->Message(message).empty()) << message;

  QAction* item = main_->menuItem("ExportMainMenuItem");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isVisible()) << "Exportable";
  EXPECT_FALSE(item->isEnabled()) << "nothing found yet";
  QWidget* button = main_->toolBar(ToolBarId::kService)->findChild<QWidget*>("ExportToolButton");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());

  Search("\"A=ПУШКИН$\"");
  marked_ = {hits_.at(0), hits_.at(2)};
  main_->EnableExport(true);
  EXPECT_TRUE(button->isEnabled());
  // The opening reads the table menu first (the event loop runs meanwhile), then
  // shows the dialog modally: close it once it is shown.
  bool shown = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (!export_->isVisible()) return;
    shown = true;
    export_->reject();
  });
  closer.start(10);
  item->trigger();
  closer.stop();
  ASSERT_TRUE(shown);

  const std::string database_line = workstation_->Message(377) + " - CAT  " + workstation_->Message(331) + " - " +
                                    std::to_string(hits_.size());
  EXPECT_EQ(export_->windowTitle().toStdString(), workstation_->Message(375));
  EXPECT_EQ(Child<QLabel>("QueryLabel")->text().toStdString(), workstation_->Message(183) + " - \"A=ПУШКИН$\"");
  EXPECT_EQ(Child<QLabel>("DBLabel")->text().toStdString(), database_line);
  EXPECT_EQ(Child<QLabel>("MarkedLabel")->text().toStdString(), workstation_->Message(66) + " 2");
  EXPECT_EQ(Group("ModeRadioGroup")->checkedId(), static_cast<int>(ExportMode::kMarked));
  EXPECT_EQ(Child<QLineEdit>("MFNFromEdit")->text(), "1");
  EXPECT_EQ(Child<QLineEdit>("MFNToEdit")->text().toInt(), main_->openedDatabase()->record_count);
  auto* tables = Child<QComboBox>("FSTComboBox");
  ASSERT_EQ(tables->count(), 2);
  EXPECT_TRUE(tables->itemText(0).startsWith("BRIEFEXP - ")) << tables->itemText(0).toStdString();
  EXPECT_TRUE(tables->itemText(1).startsWith("MARC - ")) << tables->itemText(1).toStdString();
  EXPECT_EQ(tables->currentIndex(), -1);
  EXPECT_EQ(Group("FormatRadioGroup")->button(0)->text().toStdString(), workstation_->Message(354) + " (#30 #29)");
  EXPECT_EQ(Group("CodingRadioGroup")->checkedButton()->text(), "UTF8");
  // The picture of the dialog as it opens.
  EXPECT_TRUE(export_->grab().save(TALUM_BINARY_DIR "/talumr-export-dialog.png"));

  // A control character typed into a delimiter field is the field; the ISO item shows it.
  QLineEdit* field = Child<QLineEdit>("DelimFieldEdit");
  field->setFocus();
  QKeyEvent control(QEvent::KeyPress, Qt::Key_BracketRight, Qt::ControlModifier, QString(QChar(u'\x1D')));
  QApplication::sendEvent(field, &control);
  EXPECT_EQ(field->text(), QString(QChar(u'\x1D')));
  EXPECT_EQ(Group("FormatRadioGroup")->button(0)->text().toStdString(), workstation_->Message(354) + " (#29 #29)");
  // MFN fields take digits only, and typing there chooses the range.
  QTest::keyClicks(Child<QLineEdit>("MFNToEdit"), "x5");
  EXPECT_TRUE(Child<QLineEdit>("MFNToEdit")->text().endsWith("5"));
  EXPECT_FALSE(Child<QLineEdit>("MFNToEdit")->text().contains('x'));
  EXPECT_EQ(Group("ModeRadioGroup")->checkedId(), static_cast<int>(ExportMode::kMfnRange));

  // Without marks the marked modes fall back to the whole result; a new opening
  // resets the delimiters and keeps the typed range (same database).
  marked_.clear();
  Activate();
  EXPECT_EQ(field->text(), QString(QChar(u'\x1E')));
  EXPECT_TRUE(Child<QLineEdit>("MFNToEdit")->text().endsWith("5"));
  EXPECT_EQ(Group("ModeRadioGroup")->checkedId(), static_cast<int>(ExportMode::kWholeResult));
  Group("ModeRadioGroup")->button(static_cast<int>(ExportMode::kWithoutMarked))->click();
  EXPECT_EQ(Group("ModeRadioGroup")->checkedId(), static_cast<int>(ExportMode::kWholeResult));
}

TEST_F(ExportFormTest, RangeAndResultToIsoAndTextMarkedRecordsAndABadRange) {
  Search("\"A=ПУШКИН$\"");
  ASSERT_GT(hits_.size(), 10u);
  main_->EnableExport(true);
  Activate();

  // The hits from the third to the sixth as an MFN range, through the MARC table.
  QLineEdit* from = Child<QLineEdit>("MFNFromEdit");
  QLineEdit* to = Child<QLineEdit>("MFNToEdit");
  from->clear();
  QTest::keyClicks(from, QString::number(hits_[2]));
  to->setText(QString::number(hits_[5]));
  Child<QComboBox>("FSTComboBox")->setCurrentIndex(1);
  Run();
  ASSERT_EQ(save_dialogs_.size(), 1u);
  EXPECT_EQ(save_dialogs_[0].filter, "ISO-" + workstation_->Message(361) + "|*.ISO");
  EXPECT_EQ(save_dialogs_[0].folder, main_->startSettings().work_folder);
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].caption, workstation_->Message(138));
  EXPECT_EQ(prompt_.records[0].text, Closing(4));
  EXPECT_EQ(Child<QProgressBar>("ExportProgressBar")->value(), 100);
  const YazReading marc = YazRead(file_ + ".ISO");
  if (marc.records >= 0) {
    EXPECT_EQ(marc.records, 4);
    EXPECT_TRUE(marc.diagnostics.empty()) << marc.diagnostics.front();
    for (const std::string& leader : marc.leaders) EXPECT_EQ(leader.substr(5, 5), "nam a") << leader;
  }

  // The whole result as text.
  Activate();
  Group("FormatRadioGroup")->button(1)->click();
  Run();
  EXPECT_EQ(save_dialogs_.back().filter, "(*.TXT)|*.TXT");
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].text, Closing(static_cast<int64_t>(hits_.size())));
  const std::string text = ReadFile(file_ + ".TXT");
  EXPECT_EQ(TextRecords(text), static_cast<int>(hits_.size()));
  EXPECT_TRUE(text.starts_with("#")) << text.substr(0, 40);

  // The whole result for a spreadsheet: CSV through the catalogue's mapping table,
  // a header line and a line per record, UTF-8 whatever the coding group says.
  Activate();
  Group("FormatRadioGroup")->button(5)->click();
  Group("CodingRadioGroup")->button(0)->click();
  Run();
  EXPECT_EQ(save_dialogs_.back().filter, "CSV (*.CSV)|*.CSV");
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].text, Closing(static_cast<int64_t>(hits_.size())));
  const std::string csv = ReadFile(file_ + ".CSV");
  EXPECT_TRUE(csv.starts_with("mfn,type,author,editor,title,")) << csv.substr(0, 80);
  EXPECT_EQ(static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')), hits_.size() + 1);
  EXPECT_NE(csv.find("Пушкин"), std::string::npos) << csv.substr(0, 400);
  Group("CodingRadioGroup")->button(2)->click();

  // The whole result as plain ISO 2709 without a table.
  Activate();
  Group("FormatRadioGroup")->button(0)->click();
  Run();
  const YazReading iso = YazRead(file_ + ".ISO");
  if (iso.records >= 0) {
    EXPECT_EQ(iso.records, static_cast<int>(hits_.size()));
    EXPECT_TRUE(iso.diagnostics.empty()) << iso.diagnostics.front();
  }

  // Two marked records, in one request.
  marked_ = {hits_[7], hits_[1]};
  Activate();
  Run();
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].text, Closing(2));
  const YazReading marked = YazRead(file_ + ".ISO");
  if (marked.records >= 0) {
    EXPECT_EQ(marked.records, 2);
  }

  // A range past the highest MFN: message 373, no save dialog, the file untouched.
  const std::string before = ReadFile(file_ + ".ISO");
  const size_t dialogs = save_dialogs_.size();
  from->setText(QString::number(main_->openedDatabase()->record_count + 1));
  to->clear();
  Group("ModeRadioGroup")->button(static_cast<int>(ExportMode::kMfnRange))->click();
  Run();
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].caption, workstation_->Message(140));
  EXPECT_EQ(prompt_.records[0].text, workstation_->Message(373));
  EXPECT_EQ(save_dialogs_.size(), dialogs);
  EXPECT_EQ(ReadFile(file_ + ".ISO"), before);

  // A cancelled save dialog does nothing.
  Group("ModeRadioGroup")->button(static_cast<int>(ExportMode::kWholeResult))->click();
  file_.clear();
  Run();
  EXPECT_TRUE(prompt_.records.empty());
}

// Cancel in the middle: the run stops after the record in hand; the file holds
// every record written before it, each one whole, and the closing message says
// how many and that the run was cancelled.
TEST_F(ExportFormTest, CancelInTheMiddleKeepsTheWholeRecordsWrittenAndSaysSo) {
  Search("\"K=А$\"");
  ASSERT_GT(hits_.size(), 100u) << "a result of several portions";
  main_->EnableExport(true);
  Activate();
  // What the librarian does once half of the result is fetched.
  std::function<void()> at_half = [this] { Child<QPushButton>("CancelBitBtn")->click(); };
  QObject::connect(Child<QProgressBar>("ExportProgressBar"), &QProgressBar::valueChanged, [&](int value) {
    if (value < 50 || !export_->running() || !at_half) return;
    at_half();
    at_half = nullptr;
  });
  Run();
  EXPECT_FALSE(export_->running());
  ASSERT_EQ(prompt_.records.size(), 1u);
  const std::string& text = prompt_.records[0].text;
  const std::string done = workstation_->Message(m::kDone) + " (";
  ASSERT_TRUE(text.starts_with(done)) << text;
  const int written = std::stoi(text.substr(done.size()));
  EXPECT_GT(written, 0);
  EXPECT_LT(written, static_cast<int>(hits_.size()));
  EXPECT_EQ(text, Closing(written) + "\n" + workstation_->Message(m::kCancelled));
  EXPECT_TRUE(Child<QPushButton>("RunBitBtn")->isEnabled());
  const YazReading iso = YazRead(file_ + ".ISO");
  if (iso.records >= 0) {
    EXPECT_EQ(iso.records, written);
    EXPECT_TRUE(iso.diagnostics.empty()) << iso.diagnostics.front();
  }
  // Whole records only: the file ends with a record delimiter.
  const std::string bytes = ReadFile(file_ + ".ISO");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.back(), '\x1D');

  // Closing the window in the middle cancels as well; the window closes after
  // the closing message.
  export_->show();
  at_half = [this] { export_->reject(); };
  Run();
  ASSERT_EQ(prompt_.records.size(), 1u);
  const std::string& closing = prompt_.records[0].text;
  EXPECT_TRUE(closing.ends_with("\n" + workstation_->Message(m::kCancelled))) << closing;
  EXPECT_FALSE(export_->isVisible());
}

}  // namespace
}  // namespace talum
