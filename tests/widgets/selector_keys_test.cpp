// The selector keys, as a rule and on a real combo box.
#include "widgets/selector_keys.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

// On a closed list only Down opens it and the four caret keys go to the caret; on an open list Up
// and Down move the highlight, Escape closes, Enter chooses, and every other key is ignored.
TEST(SelectorKeysTest, RuleTable) {
  struct Case {
    bool open;
    SelectorKey key;
    SelectorAction action;
  };
  const Case cases[] = {
      {false, SelectorKey::kDown, SelectorAction::kOpenList},
      {false, SelectorKey::kUp, SelectorAction::kIgnore},
      {false, SelectorKey::kHome, SelectorAction::kCaret},
      {false, SelectorKey::kEnd, SelectorAction::kCaret},
      {false, SelectorKey::kLeft, SelectorAction::kCaret},
      {false, SelectorKey::kRight, SelectorAction::kCaret},
      {false, SelectorKey::kEnter, SelectorAction::kIgnore},
      {false, SelectorKey::kOther, SelectorAction::kIgnore},
      {true, SelectorKey::kUp, SelectorAction::kMoveHighlight},
      {true, SelectorKey::kDown, SelectorAction::kMoveHighlight},
      {true, SelectorKey::kEscape, SelectorAction::kCloseList},
      {true, SelectorKey::kEnter, SelectorAction::kChoose},
      {true, SelectorKey::kHome, SelectorAction::kIgnore},
      {true, SelectorKey::kOther, SelectorAction::kIgnore},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SelectorKeyAction(c.open, c.key), c.action) << c.open << " " << static_cast<int>(c.key);
}

// Three entries with the first selected; the box is shown and focused so that QTest key clicks
// reach it.
class SelectorComboBoxTest : public ::testing::Test {
 protected:
  SelectorComboBoxTest() {
    combo_.addItems({"CAT - Каталог", "ATHR - Авторы", "TEZ - Тезаурус"});
    combo_.setCurrentIndex(0);
    combo_.show();
    combo_.activateWindow();
    combo_.setFocus();
  }
  TSelectorComboBox combo_;
  // Declared after combo_ because members are built in declaration order and the spy needs the box
  // to exist already.
  QSignalSpy chosen_{&combo_, &TSelectorComboBox::chosen};
};

TEST_F(SelectorComboBoxTest, ClosedListIgnoresTypingAndArrowsButDownOpensIt) {
  // Typing and caret keys on the closed list leave the selection at entry 0.
  for (Qt::Key key : {Qt::Key_T, Qt::Key_Up, Qt::Key_End, Qt::Key_Right, Qt::Key_Home, Qt::Key_Return})
    QTest::keyClick(&combo_, key);
  EXPECT_EQ(combo_.currentIndex(), 0);
  EXPECT_FALSE(combo_.listOpen());
  QTest::keyClick(&combo_, Qt::Key_Down);
  EXPECT_TRUE(combo_.listOpen());
  EXPECT_EQ(combo_.currentIndex(), 0) << "opening changes nothing";
  EXPECT_EQ(chosen_.count(), 0);
}

TEST_F(SelectorComboBoxTest, OpenListChangesOnlyOnEnter) {
  // While the list is open, keys are sent to the popup's view rather than to the box.
  combo_.showPopup();
  QAbstractItemView* list = combo_.view();
  QTest::keyClick(list, Qt::Key_Down);
  // "TEZ" starts with T, so a jump by typing would change the highlight.
  QTest::keyClick(list, Qt::Key_T);  // no jumping by typing
  EXPECT_EQ(combo_.currentIndex(), 0) << "the highlight moves, the selection stays";
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_FALSE(combo_.listOpen());
  EXPECT_EQ(combo_.currentIndex(), 0);
  EXPECT_EQ(chosen_.count(), 0);

  combo_.showPopup();
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  // Two Downs from entry 0 highlight entry 2; Return selects it and emits chosen once with that
  // index.
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(combo_.listOpen());
  EXPECT_EQ(combo_.currentIndex(), 2);
  ASSERT_EQ(chosen_.count(), 1);
  EXPECT_EQ(chosen_.at(0).at(0).toInt(), 2);
}

TEST_F(SelectorComboBoxTest, SettingTheIndexInCodeRunsNoChangeHandler) {
  // Only a choice made through the list emits chosen; setting the index from code does not.
  combo_.setCurrentIndex(1);
  EXPECT_EQ(chosen_.count(), 0);
}

}  // namespace
}  // namespace talum
