// The complex search window in the started main window against the demo
// library: it borrows the dictionary page and gives it back, dictionary terms
// go into the current row with their kind, the composed expression finds what
// the server finds for it, and the rows that stop a search or give nothing.
#include "search/compl_search_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/rmain_form.h"
#include "net/commands.h"
#include "records/code_page.h"
#include "search/qt_query_panel.h"
#include "started_main_window.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

class ComplexSearchWindowTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    ASSERT_TRUE(main_->menuItem("SearchComplMainMenuItem")->isEnabled()) << "the catalogue allows it";
  }
  TComplexSearchForm* Form() const { return main_->complexSearch(); }
  QTableWidget* Dictionary() const { return main_->panels().DictionStringGrid; }

  // Types into the dictionary key field and takes the term it finds, with Enter in the dictionary.
  std::string TakeFromDictionary(const std::string& beginning) {
    main_->panels().DictionKeyEdit->setText(QString::fromStdString(beginning));
    const std::string upper = Utf8UpperCase(beginning);
    std::string term;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          const QTableWidgetItem* item = Dictionary()->item(Dictionary()->currentRow(), 1);
          term = item ? item->text().toStdString() : std::string();
          return term.starts_with(upper);
        },
        5000))
        << beginning;
    QTest::keyClick(Dictionary(), Qt::Key_Return);
    return term;
  }
  int ServerHits(const std::string& expression) {
    AnswerList answer;
    if (Search(workstation_->engine(), "CAT", expression, 1, answer, "", 1) != 1 || answer.size() < 2) return -1;
    return std::stoi(answer[1].text);
  }
};

TEST_F(ComplexSearchWindowTest, RowsOfTwoKindsFindWhatTheServerFindsForTheirExpression) {
  QWidget* page = main_->panels().DictionPage;
  Form()->show();
  QTest::qWait(0);  // the first row is shown in the dictionary from the window's loop
  EXPECT_EQ(page->window(), Form()) << "the dictionary is borrowed";
  ASSERT_EQ(Form()->rows()[0].kind, 0);
  EXPECT_TRUE(Form()->rows()[0].truncate);
  EXPECT_EQ(Form()->rows()[0].op, 1);

  const std::string word = TakeFromDictionary("истор");
  EXPECT_EQ(Form()->rows()[0].term, word);
  EXPECT_TRUE(main_->queryPanel()->Terms()[0].Empty()) << "the main query keeps none";

  // Row 2 in the authors' kind, taken from the dictionary that follows it.
  Form()->grid()->setCurrentCell(1, TComplexSearchForm::kKindColumn);
  Form()->ChooseKind(1, 1);
  EXPECT_EQ(main_->dictionarySelector()->currentIndex(), 1);
  const std::string author = TakeFromDictionary("карамзин");
  EXPECT_EQ(Form()->rows()[1].term, author);

  Form()->RunClick();
  const QueryRow& row = main_->queryHistory().Row(1);
  EXPECT_EQ(row.description, workstation_->Message(306));
  EXPECT_EQ(row.expression.rfind("((\"K=", 0), 0u) << row.expression;
  // The author's kind is expanded through the authority file: the name's other forms join it.
  EXPECT_NE(row.expression.find("$\")*((\"A=" + author + "$\"+\"A="), std::string::npos) << row.expression;
  EXPECT_GT(row.hits, 0);
  EXPECT_EQ(row.hits, ServerHits(row.expression));
  EXPECT_EQ(Form()->resultText().toStdString(), workstation_->Message(49) + " " + std::to_string(row.hits));
  EXPECT_TRUE(Form()->displayButton()->isEnabled());
  EXPECT_EQ(main_->querySelector()->currentData().toInt(), 1);

  Form()->hide();
  EXPECT_EQ(page->window(), main_) << "given back";
  EXPECT_TRUE(page->isVisible() || !main_->isVisible());
  EXPECT_TRUE(prompt_.records.empty());
}

TEST_F(ComplexSearchWindowTest, ReferencesStopTheRunAndEmptyRowsGiveNothing) {
  Form()->show();
  QTest::qWait(0);
  Form()->ClearClick();
  Form()->RunClick();
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].text, workstation_->Message(148));

  Form()->ChooseKind(0, 0);
  QTableWidgetItem* term = Form()->grid()->item(0, TComplexSearchForm::kTermColumn);
  term->setText("#1");
  Form()->RunClick();
  ASSERT_EQ(prompt_.records.size(), 2u);
  EXPECT_EQ(prompt_.records[1].text, "#1 - " + workstation_->Message(146));
  EXPECT_FALSE(main_->queryHistory().Used(1)) << "nothing was searched";

  // A term in a row without a kind gives nothing; delete empties the row.
  Form()->DeleteRowClick();
  EXPECT_EQ(Form()->rows()[0].kind, -1);
  EXPECT_TRUE(Form()->rows()[0].term.empty());
  Form()->hide();
}

TEST_F(ComplexSearchWindowTest, PickListsOpenFromTheKeyboard) {
  Form()->show();
  QTest::qWait(0);
  Form()->grid()->setFocus();
  Form()->grid()->setCurrentCell(0, TComplexSearchForm::kOperatorColumn);
  QTimer::singleShot(0, Form(), [] {
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), "ComplPickList");
    QTest::keyClick(list, Qt::Key_Up);  // from "and" to "or"
    QTest::keyClick(list, Qt::Key_Return);
  });
  QTest::keyClick(Form()->grid(), Qt::Key_F4);
  EXPECT_EQ(Form()->rows()[0].op, 0);
  EXPECT_EQ(Form()->grid()->item(0, TComplexSearchForm::kOperatorColumn)->text().toStdString(),
            workstation_->Message(37));
  Form()->hide();
}

TEST_F(ComplexSearchWindowTest, TheMenuItemOpensItModally) {
  QTimer reader;
  reader.setInterval(20);
  QObject::connect(&reader, &QTimer::timeout, Form(), [this, &reader] {
    if (!Form()->isVisible()) return;
    reader.stop();
    QTest::keyClick(Form(), Qt::Key_Escape);
  });
  reader.start();
  main_->menuItem("SearchComplMainMenuItem")->trigger();
  EXPECT_FALSE(Form()->isVisible());
  EXPECT_EQ(main_->panels().DictionPage->window(), main_);
}

}  // namespace
}  // namespace talum
