// The simple search window in the started main window against the demo
// library: the line finds what the server's full-text search finds and is
// recorded as the current query; the word hint follows the word being typed
// and Enter takes its term; a line of stop words sends nothing.
#include "search/debil_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include "app/rmain_form.h"
#include "net/commands.h"
#include "search/qt_brief_list_panel.h"
#include "started_main_window.h"

namespace talum {
namespace {

class SimpleSearchWindowTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    main_->show();
    main_->menuItem("SearchDebilMainMenuItem")->trigger();
    ASSERT_TRUE(Form()->isVisible()) << "the demo's simple search floats beside the main window";
  }
  TDebilForm* Form() const { return main_->simpleSearch(); }
  QLineEdit* Line() const { return Form()->searchLine(); }
  int ServerHits(const std::string& expression) {
    AnswerList answer;
    if (RunSearchQuery(workstation_->engine(), "CAT", expression, 1, 1, "", answer) != 1 || answer.size() < 2)
      return -1;
    return std::stoi(answer[1].text);
  }
  // Types `text` as the keyboard produces it, one key per character.
  void Type(const QString& text) {
    for (QChar letter : text)
      QTest::sendKeyEvent(QTest::Click, Line(), static_cast<Qt::Key>(letter.toUpper().unicode()), QString(letter),
                          Qt::NoModifier);
  }
  std::string HintTerm(int grid_row) const {
    const QTableWidgetItem* item = Form()->hintGrid()->item(grid_row, 1);
    return item ? item->text().toStdString() : std::string();
  }
};

TEST_F(SimpleSearchWindowTest, TheLineFindsWhatTheFullTextSearchFindsAndBecomesTheCurrentQuery) {
  const int expected = ServerHits("!Пушкин стихотворения");
  ASSERT_GT(expected, 0);
  Type("Пушкин стихотворения");
  QTest::keyClick(Line(), Qt::Key_Return);  // before the hint's pause: the search runs

  EXPECT_EQ(Form()->resultText().toStdString(), "Найдено: " + std::to_string(expected));
  const int row = main_->briefPanel()->list().query();
  ASSERT_GT(row, 0);
  const QueryRow& query = main_->queryHistory().Row(row);
  EXPECT_EQ(query.expression, "!Пушкин стихотворения") << "sent as typed";
  EXPECT_EQ(query.description, "Пушкин стихотворения (Простой поиск)");
  EXPECT_EQ(query.hits, expected);
  EXPECT_EQ(query.kind, -1);
  // Upper case, endings cut as the catalogue's DeflexKW asks.
  EXPECT_EQ(query.highlight_words, (std::vector<std::string>{"ПУШКИН", "СТИХОТВОРЕНИ"}));
  EXPECT_EQ(main_->briefPanel()->list().hits(), expected);
  EXPECT_TRUE(prompt_.records.empty());
}

TEST_F(SimpleSearchWindowTest, TheHintFollowsTheWordAndEnterTakesItsTerm) {
  Type("стихи пушк");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Form()->hintShown() && HintTerm(0).starts_with("ПУШК"); }, 10000))
      << HintTerm(0);
  const std::string term = HintTerm(Form()->hintGrid()->currentRow());
  ASSERT_TRUE(term.starts_with("ПУШК")) << term;
  QTest::keyClick(Line(), Qt::Key_Return);
  EXPECT_EQ(Line()->text().toStdString(), "стихи " + QString::fromStdString(term).toLower().toStdString() + " ");
  EXPECT_EQ(Line()->cursorPosition(), Line()->text().size());

  // Escape switches the hint off: typing leaves it off until F2.
  QTest::keyClick(Line(), Qt::Key_Escape);
  EXPECT_FALSE(Form()->hintShown());
  Type("лес");
  QTest::qWait(400);
  EXPECT_FALSE(Form()->hintShown());
  QTest::keyClick(Line(), Qt::Key_F2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form()->hintShown(); }, 5000));
}

TEST_F(SimpleSearchWindowTest, ALineOfStopWordsSendsNothing) {
  const int free_row = main_->queryHistory().FindFreeRow();
  Type("и в на");
  QTest::keyClick(Line(), Qt::Key_Return);
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].text, workstation_->Message(148));
  EXPECT_EQ(main_->queryHistory().FindFreeRow(), free_row);
  EXPECT_TRUE(Form()->resultText().isEmpty());
}

}  // namespace
}  // namespace talum
