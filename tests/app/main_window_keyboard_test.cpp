// The main window's keyboard shell: tool-bar buttons leave the focus where it
// is (so the symbol table inserts there), F10 opens the first menu, and the
// grids let Tab go on to the next area.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include "started_main_window.h"

namespace talum {
namespace {

class MainWindowKeyboardTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    main_->show();
    QApplication::setActiveWindow(main_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    key_ = main_->panels().DictionKeyEdit;
    key_->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == key_; }, 5000));
  }

  QLineEdit* key_ = nullptr;
};

TEST_F(MainWindowKeyboardTest, ToolBarButtonsLeaveTheFocusWhereItIs) {
  if (Stopped()) return;
  QToolBar* service = main_->toolBar(ToolBarId::kService);
  auto* symbols = qobject_cast<QToolButton*>(service->widgetForAction(main_->menuItem("UnicodeMainMenuItem")));
  ASSERT_NE(symbols, nullptr);
  QTest::mouseClick(symbols, Qt::LeftButton);
  EXPECT_EQ(QApplication::focusWidget(), key_) << "the symbol table's text goes where the caret was";
  for (const ToolBarId bar : {ToolBarId::kMenu, ToolBarId::kDatabase, ToolBarId::kSearch, ToolBarId::kDisplay,
                              ToolBarId::kService, ToolBarId::kLists})
    for (const QToolButton* button : main_->toolBar(bar)->findChildren<QToolButton*>())
      EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
}

TEST_F(MainWindowKeyboardTest, F10OpensTheFirstMenuAndTabLeavesTheGrids) {
  if (Stopped()) return;
  QTest::keyClick(key_, Qt::Key_F10);
  ASSERT_NE(main_->menuStrip()->activeAction(), nullptr);
  EXPECT_EQ(main_->menuStrip()->activeAction(), main_->menuStrip()->actions().front());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

  // Tab from the key field: the dictionary, then out of it to the next area.
  QTableWidget* dictionary = main_->panels().DictionStringGrid;
  key_->setFocus();
  QTest::keyClick(key_, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), dictionary);
  QTest::keyClick(dictionary, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), dictionary);
  EXPECT_NE(QApplication::focusWidget(), key_);
  main_->panels().BriefRecGrid->setFocus();
  QTest::keyClick(main_->panels().BriefRecGrid, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), main_->panels().BriefRecGrid) << "Tab does not walk the brief rows";
}

}  // namespace
}  // namespace talum
