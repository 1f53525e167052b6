// The relations tab's marked-record buttons and sort key field in the started
// main window against a real talumd with the demo library: the buttons show
// while a related record is marked and move between the marks (the full view
// following); another order keeps the marks on their records, and a typed sort
// key selects the first related record that reaches it in that order.
#include "search/qt_relation_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/qt_browse_panels.h"
#include "display/qt_display_panel.h"
#include "records/code_page.h"
#include "search/brief_list.h"
#include "search/qt_query_panel.h"
#include "search/relation_full_form.h"
#include "started_main_window.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

// The demo's collected editions: their volumes are the relations of the third kind.
constexpr int kVolumesKind = 2;

class RelationPanelTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    main_->show();
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    SearchRecord record;
    record.description = "test";
    record.expression = "\"V=SPEC\"";
    ASSERT_GT(main_->queryPanel()->RecordSearch(record), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return main_->displayPanel()->displayedMfn() > 0; }, 10000));
    relations_ = main_->browsePanels()->relations();
    relations_->ChooseKind(kVolumesKind);
    main_->panels().DisplayPageControl->setCurrentIndex(1);
    ASSERT_GE(relations_->hits(), 3) << relations_->relation().expression;
    relations_->grid()->setFocus();
  }

  void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  int SelectedPosition() const { return relations_->list().selectedPosition(); }

  RelationPanel* relations_ = nullptr;
};

TEST_F(RelationPanelTest, MarkedButtonsShowWithMarksAndMoveBetweenThem) {
  QToolButton* previous = relations_->markedPreviousButton();
  QToolButton* next = relations_->markedNextButton();
  EXPECT_FALSE(previous->isVisible());
  EXPECT_FALSE(next->isVisible());
  EXPECT_FALSE(previous->accessibleName().isEmpty());

  // Enter and Insert do not mark; Space does.
  Press(Qt::Key_Insert);
  EXPECT_EQ(relations_->list().marks().Count(), 0);
  Press(Qt::Key_Space);
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  Press(Qt::Key_Space);
  ASSERT_EQ(relations_->list().marks().Count(), 2);
  EXPECT_TRUE(previous->isVisible() && previous->isEnabled());
  EXPECT_TRUE(next->isVisible() && next->isEnabled());
  // Tab reaches them after the list's buttons.
  relations_->addButton()->setFocus();
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), previous);
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), next);
  relations_->grid()->setFocus();

  // From the second record: on to the third, round to the first, back to the third.
  Press(Qt::Key_Up);
  ASSERT_EQ(SelectedPosition(), 2);
  relations_->OpenFullView();
  TRelationFullForm* full = main_->browsePanels()->relationFullView();
  ASSERT_TRUE(full->isVisible());
  next->click();
  EXPECT_EQ(SelectedPosition(), 3);
  EXPECT_TRUE(QTest::qWaitFor([&] { return full->shownMfn() == relations_->list().Line(3)->mfn; }, 5000))
      << "the full view follows";
  next->click();
  EXPECT_EQ(SelectedPosition(), 1);
  previous->click();
  EXPECT_EQ(SelectedPosition(), 3);
  full->close();

  // Another kind searches again: its list starts without marks.
  relations_->ChooseKind(0);
  EXPECT_EQ(relations_->list().marks().Count(), 0);
  EXPECT_FALSE(next->isVisible());
}

TEST_F(RelationPanelTest, AnotherOrderKeepsTheMarksAndATypedSortKeySelects) {
  QLineEdit* field = relations_->sortKeyField();
  EXPECT_FALSE(field->isVisible());
  // Without a sort order nothing is typed.
  QTest::sendKeyEvent(QTest::Click, relations_->grid(), Qt::Key_A, QStringLiteral("Т"), Qt::NoModifier);
  EXPECT_FALSE(field->isVisible());

  // The last record marked: the mark stays on it in another order.
  const int last = std::min(relations_->hits(), relations_->list().rowCount());
  const int marked = relations_->list().Line(last)->mfn;
  relations_->grid()->setCurrentIndex(relations_->grid()->model()->index(last - 1, 2));
  Press(Qt::Key_Space);
  TSelectorComboBox* sort = relations_->sortSelector();
  ASSERT_TRUE(sort->isEnabled());
  sort->setCurrentIndex(sort->findData("SORTT"));
  ASSERT_EQ(QApplication::focusWidget(), relations_->grid());
  ASSERT_EQ(relations_->list().marks().Count(), 1);
  EXPECT_TRUE(relations_->list().marks().Marked(marked));
  const std::vector<BriefLine>& sorted = relations_->list().cache().entries.brief;
  ASSERT_EQ(relations_->list().cache().start, 0);
  int position = 0;
  for (size_t i = 0; i < sorted.size(); ++i)
    if (sorted[i].mfn == marked) position = static_cast<int>(i) + 1;
  ASSERT_GT(position, 0);
  ASSERT_EQ(relations_->list().marks().positions().Count(), 1);
  EXPECT_EQ(relations_->list().marks().positions().Get(0), position) << "the marked moves follow the new order";
  // The key: the beginning of the last related record's sort text.
  const QString key = QString::fromStdString(relations_->list().Line(last)->text).left(3);
  ASSERT_EQ(key.size(), 3);
  QTest::sendKeyEvent(QTest::Click, relations_->grid(), Qt::Key_A, key.left(1), Qt::NoModifier);
  ASSERT_TRUE(field->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), field);
  for (const QChar c : key.mid(1)) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_A, QString(c), Qt::NoModifier);
  EXPECT_EQ(field->text(), key);
  const std::vector<BriefLine>& lines = relations_->list().cache().entries.brief;
  const size_t expected = FindSortKey(lines, key.toStdString());
  ASSERT_LT(expected, lines.size());
  EXPECT_EQ(SelectedPosition(), static_cast<int>(expected) + 1);
  EXPECT_LE(SelectedPosition(), last);
  EXPECT_TRUE(Utf8UpperCase(relations_->list().Line(relations_->list().selectedRow())->text)
                  .starts_with(Utf8UpperCase(key.toStdString())));

  // Escape empties and hides the field, and the list has the focus again.
  Press(Qt::Key_Escape);
  EXPECT_FALSE(field->isVisible());
  EXPECT_TRUE(field->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), relations_->grid());

  // Another sort order empties it too.
  QTest::sendKeyEvent(QTest::Click, relations_->grid(), Qt::Key_A, key.left(1), Qt::NoModifier);
  ASSERT_TRUE(field->isVisible());
  sort->setCurrentIndex(0);
  EXPECT_FALSE(field->isVisible());
  EXPECT_TRUE(field->text().isEmpty());
}

}  // namespace
}  // namespace talum
