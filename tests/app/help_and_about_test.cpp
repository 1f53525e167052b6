// Help and the about box: the help page and topic a control leads to, the help
// window opened at the focused control's topic, the message when there is no
// help, and the version in the about box; the fitted column titles.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTextBrowser>

#include "app/help_form.h"
#include "app/help_topics.h"
#include "app/label_form.h"
#include "started_main_window.h"
#include "station/message_numbers.h"

namespace talum {
namespace {

// The page path replaces the help file's extension with .html, or adds .html when the last part
// has none; the topic comes from the first name, innermost first, that has one, and "" when none
// does.
TEST(HelpTopicsTest, PageBesideTheHelpFileAndTheInnermostTopic) {
  EXPECT_EQ(HelpPagePath("/w/talumr.hlp"), "/w/talumr.html");
  EXPECT_EQ(HelpPagePath("/w.d/help"), "/w.d/help.html") << "a dot in a folder is no extension";
  const struct {
    std::vector<std::string> names;
    std::string topic;
  } cases[] = {
      {{"DictionKeyEdit", "DictionPage", "RmainForm"}, "dictionary"},
      {{"qt_scrollarea_viewport", "BriefRecGrid", "BriefPanel"}, "marks"},
      {{"", "TrancGroup", "QueryArea"}, "truncation"},
      {{"AdressComboBox", "RegistrForm"}, "reader-card"},
      {{"StatusPanel0", "RmainForm"}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HelpTopicFor(c.names), c.topic) << c.names.front();
}

// Only the fixed lead of the version text is checked; whatever revision follows it only has to be
// non-empty.
TEST(AboutBoxTest, NamesTheVersionAndTheSourceRevision) {
  const MessageCatalogue catalogue = testing::DemoCatalogue();
  TLabelForm about(catalogue, "DejaVu Sans");
  const QString text = about.VersionText();
  const QString lead = "Версия 0.1, ревизия исходного текста ";
  ASSERT_TRUE(text.startsWith(lead)) << text.toStdString();
  EXPECT_GT(text.size(), lead.size()) << "the revision is named";
}

class MainWindowHelpTest : public testing::StartedMainWindowTest {
 protected:
  QAction* HelpOnControl() const { return main_->menuItem("HelpOnControlMainMenuItem"); }
};

TEST_F(MainWindowHelpTest, HelpOpensAtTheFocusedControlsTopicOrSaysThereIsNone) {
  // Skips the test when the started main window reports Stopped().
  if (Stopped()) return;
  main_->show();
  QApplication::setActiveWindow(main_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  // The topic is taken from the focused control, so help can only be checked once focus has
  // reached the dictionary key field.
  QLineEdit* key = main_->panels().DictionKeyEdit;
  key->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == key; }, 5000));

  // No help page in the working directory: the reader is told where it was looked for.
  const size_t told_before = prompt_.records.size();
  // No talumr.html exists yet, so one message is shown: the missing-help text, a space, then a
  // path naming the page.
  HelpOnControl()->trigger();
  ASSERT_EQ(prompt_.records.size(), told_before + 1);
  const std::string told = prompt_.records.back().text;
  EXPECT_EQ(told.rfind(workstation_->Message(msg::kHelpMissing) + " ", 0), 0u) << told;
  EXPECT_NE(told.find("talumr.html"), std::string::npos) << told;

  QFile page(work_.filePath("talumr.html"));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<html><head><title>Справка</title></head><body><h2 id=\"start\">Начало</h2>"
             "<h2 id=\"dictionary\">Словарь</h2></body></html>");
  page.close();
  // Focus is set on the key field again before the second trigger, as the topic is looked up from
  // it.
  key->setFocus();
  HelpOnControl()->trigger();
  ASSERT_NE(main_->helpForm(), nullptr);
  EXPECT_TRUE(main_->helpForm()->isVisible());
  // "dictionary" is the topic of DictionKeyEdit and an id in the written page, so the browser
  // opens at that heading.
  EXPECT_EQ(main_->helpForm()->browser()->source().fragment(), "dictionary");
  // The help window's title is taken from the page's title element.
  EXPECT_EQ(main_->helpForm()->windowTitle(), "Справка");
  EXPECT_EQ(prompt_.records.size(), told_before + 1) << "no message once there is help";
}

TEST_F(MainWindowHelpTest, TheCountColumnTitleIsNeverCut) {
  if (Stopped()) return;
  const QTableWidget* dictionary = main_->panels().DictionStringGrid;
  // The count column must be at least as wide as its header needs, so the title is shown in full.
  EXPECT_GE(dictionary->columnWidth(0), dictionary->horizontalHeader()->sectionSizeHint(0));
}

}  // namespace
}  // namespace talum
