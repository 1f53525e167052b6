// The sequential search window in the started main window against the demo
// library: the field list read from the worksheet, field tests and typed
// conditions found as the server's own scan finds them, an earlier sequential
// search as the base, and the earlier queries offered as bases.
#include "search/seq_search_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/rmain_form.h"
#include "net/commands.h"
#include "records/code_page.h"
#include "records/numbers.h"
#include "search/qt_query_panel.h"
#include "search/sequential_query.h"
#include "started_main_window.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

class SequentialSearchWindowTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    ASSERT_TRUE(main_->menuItem("SearchSeqMainMenuItem")->isEnabled()) << "the catalogue allows it";
    Form()->SetDatabase("CAT");
    Form()->Prepare();
  }
  TSeqSearchForm* Form() const { return main_->sequentialSearch(); }

  void ChooseField(const QString& name) {
    QComboBox* fields = Form()->fieldList();
    const int item = fields->findText(name);
    ASSERT_GT(item, 0) << name.toStdString();
    fields->setCurrentIndex(item);
    emit fields->activated(item);
  }
  // The texts the format gives for every hit of the newest query.
  std::vector<std::string> HitTexts(const std::string& format) {
    const QueryRow& row = NewestQuery();
    const std::optional<SequentialQuery> sent = ReadSequentialQuery(row.expression);
    AnswerList answer;
    if (!sent || SearchSequential(workstation_->engine(), "CAT", sent->base, 0, answer, sent->format,
                                  StrToIntDef(sent->highest, 0), StrToIntDef(sent->lowest, 1), format, 1) != 1)
      return {};
    std::vector<std::string> texts;
    for (size_t i = 2; i < answer.size(); ++i) {
      const size_t mark = answer[i].text.find('#');
      texts.push_back(mark == std::string::npos ? answer[i].text : answer[i].text.substr(mark + 1));
    }
    return texts;
  }
  const QueryRow& NewestQuery() const {
    return main_->queryHistory().Row(main_->queryHistory().FindFreeRow() - 1);
  }
};

TEST_F(SequentialSearchWindowTest, FieldTestsFindWhatTheirConditionHolds) {
  AnswerList next;
  ASSERT_EQ(GetMaxMfn(workstation_->engine(), "CAT", next), kExchangeOk);
  EXPECT_EQ(Form()->mfnFrom()->text(), "1");
  EXPECT_EQ(Form()->mfnTo()->text().toInt(), StrToIntDef(next[0].text, 0) - 1) << "the last MFN";
  EXPECT_FALSE(Form()->runButton()->isEnabled());

  // Field 200 has a subfield worksheet; its elements are offered.
  ChooseField("Заглавие");
  EXPECT_TRUE(Form()->runButton()->isEnabled());
  QComboBox* subfields = Form()->subfieldList();
  const int title = subfields->findText("Основное заглавие");
  ASSERT_GT(title, 0);
  EXPECT_EQ(subfields->itemData(title).toInt(), 'a');

  // Holding a text, letter case aside: every hit's title holds it.
  subfields->setCurrentIndex(title);
  Form()->tests()->setCurrentIndex(1);
  Form()->scanText()->setText("История");
  Form()->runButton()->click();
  const QueryRow& scan = NewestQuery();
  EXPECT_EQ(ReadSequentialQuery(scan.expression)->format, "!(if V200^a : 'История' then '1' else '0' fi)");
  ASSERT_GT(scan.hits, 0);
  EXPECT_EQ(Form()->resultText().toStdString(), workstation_->Message(49) + " " + std::to_string(scan.hits));
  EXPECT_TRUE(Form()->displayButton()->isEnabled());
  for (const std::string& text : HitTexts("v200^a"))
    EXPECT_NE(Utf8UpperCase(text).find("ИСТОРИЯ"), std::string::npos) << text;

  // A range of numbers on field 10 is not enclosed twice; the second value shows only for a range.
  Form()->tests()->setCurrentIndex(2);
  Form()->comparison()->button(0)->setChecked(true);
  EXPECT_FALSE(Form()->value(2)->isVisibleTo(Form()));
  Form()->comparison()->button(6)->setChecked(true);
  EXPECT_TRUE(Form()->value(2)->isVisibleTo(Form()));

  // An absent field: none of the hits has it, and the others make up the rest.
  ChooseField("Заглавие");
  Form()->tests()->setCurrentIndex(0);
  Form()->presence()->button(1)->setChecked(true);
  Form()->runButton()->click();
  const QueryRow& absent = NewestQuery();
  EXPECT_EQ(ReadSequentialQuery(absent.expression)->format, "!(if A(V200) then '1' else '0' fi)");
  Form()->presence()->button(0)->setChecked(true);
  Form()->runButton()->click();
  const QueryRow& present = NewestQuery();
  EXPECT_GT(present.hits, 0);
  for (const std::string& text : HitTexts("v200")) EXPECT_FALSE(text.empty());
  EXPECT_EQ(absent.description, "Последовательный поиск: Заглавие - " + workstation_->Message(186));
  EXPECT_TRUE(prompt_.records.empty());
}

TEST_F(SequentialSearchWindowTest, TypedConditionsAndAnEarlierSequentialSearchAsTheBase) {
  // Typing clears the field choice; Enter in the line runs it.
  ChooseField("Заглавие");
  QTest::keyClicks(Form()->freeCondition(), "?|920 v920='J'");
  EXPECT_EQ(Form()->fieldList()->currentIndex(), 0);
  Form()->show();
  Form()->freeCondition()->setFocus();
  QTest::keyClick(Form()->freeCondition(), Qt::Key_Return);
  const QueryRow& journals = NewestQuery();
  EXPECT_EQ(ReadSequentialQuery(journals.expression)->format,
            "!(if p(v920) then if v920='J' then '1' else '0' fi fi)");
  ASSERT_GT(journals.hits, 0);
  const int journals_row = main_->queryHistory().FindFreeRow() - 1;

  // A query that found nothing is no base; the journals are.
  Form()->freeCondition()->setText("v920='НЕТ ТАКОГО'");
  Form()->runButton()->click();
  EXPECT_EQ(NewestQuery().hits, 0);
  QComboBox* bases = Form()->baseList();
  bases->showPopup();
  bases->hidePopup();
  ASSERT_EQ(bases->count(), 2);
  EXPECT_EQ(bases->itemData(1).toInt(), journals_row);

  // Within the journals: the conditions joined, the base kept.
  bases->setCurrentIndex(1);
  Form()->freeCondition()->setText("p(v210)");
  Form()->runButton()->click();
  const QueryRow& within = NewestQuery();
  const SequentialQuery sent = *ReadSequentialQuery(within.expression);
  EXPECT_EQ(sent.format, "!if p(v210) then if p(v920) then if v920='J' then '1' else '0' fi fi else '0' fi");
  EXPECT_LE(within.hits, journals.hits);
  EXPECT_GT(within.hits, 0);
  Form()->hide();
  EXPECT_TRUE(prompt_.records.empty());
}

TEST_F(SequentialSearchWindowTest, TheMenuItemOpensItAndItsDisplayButtonShowsTheResult) {
  // The window asks the server for the last MFN before it shows itself:
  // the reader acts once it is there.
  QTimer reader;
  reader.setInterval(20);
  QObject::connect(&reader, &QTimer::timeout, Form(), [this, &reader] {
    if (!Form()->isVisible()) return;
    reader.stop();
    Form()->freeCondition()->setText("v920='J'");
    Form()->freeCondition()->textEdited("v920='J'");
    Form()->runButton()->click();
    EXPECT_TRUE(Form()->displayButton()->isEnabled());
    Form()->displayButton()->click();
  });
  reader.start();
  main_->menuItem("SearchSeqMainMenuItem")->trigger();
  EXPECT_FALSE(Form()->isVisible());
  const QueryRow& row = NewestQuery();
  EXPECT_GT(row.hits, 0);
  EXPECT_EQ(main_->querySelector()->currentData().toInt(), main_->queryHistory().FindFreeRow() - 1);
}

}  // namespace
}  // namespace talum
