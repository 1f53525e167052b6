// The dictionary page of the main window against a real talumd serving the
// demo library: choosing a kind shows its first terms, typing a word positions
// the view there after the typing pause and completes the key.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "search/qt_diction_panel.h"
#include "station/qt_window_passes.h"
#include "started_main_window.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

class DictionPanelTest : public testing::StartedMainWindowTest {
 protected:
  QTableWidget* Grid() const { return main_->panels().DictionStringGrid; }
  std::string Cell(int row, int column) const {
    const QTableWidgetItem* item = Grid()->item(row, column);
    return item ? item->text().toStdString() : std::string();
  }

};

TEST_F(DictionPanelTest, TypingAWordShowsTheCatalogueTermsWithTheirCounts) {
  ASSERT_EQ(main_->dictionarySelector()->currentIndex(), 0);  // keywords, K=
  ASSERT_NE(main_->dictionPanel(), nullptr);
  const TDictionContext& view = main_->dictionPanel()->context();
  EXPECT_EQ(view.prefix(), "K=");
  ASSERT_GE(Grid()->rowCount(), 2);
  EXPECT_FALSE(Cell(0, 1).empty());
  EXPECT_GT(std::stoi(Cell(0, 0)), 0);
  EXPECT_FALSE(main_->panels().DictionPreviousButton->isEnabled());
  EXPECT_TRUE(main_->panels().DictionNextButton->isEnabled());

  QLineEdit* key = main_->panels().DictionKeyEdit;
  key->setFocus();
  for (QChar letter : QString("истор")) key->insert(letter);  // typed one letter after another
  ASSERT_TRUE(QTest::qWaitFor([&] { return key->text().size() > 5; }, 5000));
  const int selected = Grid()->currentRow();
  ASSERT_GE(selected, 0);
  const std::string term = Cell(selected, 1);
  EXPECT_EQ(term.rfind("ИСТОР", 0), 0u) << term;
  EXPECT_GT(std::stoi(Cell(selected, 0)), 0);
  // The key is completed to the selected term, the rest of it selected.
  EXPECT_EQ(key->text().toStdString(), term);
  EXPECT_EQ(key->selectionStart(), 5);
  EXPECT_EQ(key->selectedText().size(), key->text().size() - 5);
  for (int row = 1; row < Grid()->rowCount() && !Cell(row, 1).empty(); ++row)
    EXPECT_LT(Cell(row - 1, 1), Cell(row, 1));
  EXPECT_TRUE(main_->panels().DictionPreviousButton->isEnabled());

  const std::string second = Cell(1, 1);
  QTest::mouseClick(main_->panels().DictionNextButton, Qt::LeftButton);
  EXPECT_EQ(Cell(0, 1), second);

  // The page buttons: the last row's term comes first, and back again.
  int last = 0;
  while (last + 1 < Grid()->rowCount() && !Cell(last + 1, 1).empty()) ++last;
  const std::string top = Cell(0, 1);
  const std::string bottom = Cell(last, 1);
  QTest::mouseClick(main_->panels().DictionPageDownButton, Qt::LeftButton);
  EXPECT_EQ(Cell(0, 1), bottom);
  EXPECT_TRUE(Grid()->hasFocus());
  QTest::mouseClick(main_->panels().DictionPageUpButton, Qt::LeftButton);
  EXPECT_EQ(Cell(0, 1), top);
}

TEST_F(DictionPanelTest, AKindWithExplanationsShowsTheMenuTextBesideEachCode) {
  main_->dictionarySelector()->setCurrentIndex(7);  // document kind, V=, explained by vid.mnu
  EXPECT_EQ(main_->dictionPanel()->context().prefix(), "V=");
  EXPECT_FALSE(Grid()->isColumnHidden(2));
  int explained = 0;
  for (int row = 0; row < Grid()->rowCount() && !Cell(row, 1).empty(); ++row) {
    EXPECT_GT(std::stoi(Cell(row, 0)), 0);
    if (Cell(row, 1) == "PAZK") {
      EXPECT_EQ(Cell(row, 2), "Книга (однотомное издание или том)");
    }
    explained += !Cell(row, 2).empty();
  }
  EXPECT_GT(explained, 0);
  main_->dictionarySelector()->setCurrentIndex(0);
  EXPECT_TRUE(Grid()->isColumnHidden(2));
}

TEST_F(DictionPanelTest, AKeyBeyondTheLastKeywordShowsThatKeywordAlone) {
  QLineEdit* key = main_->panels().DictionKeyEdit;
  key->insert(QString::fromUtf8("～～"));  // after every keyword
  ASSERT_TRUE(QTest::qWaitFor([&] { return Cell(1, 1).empty(); }, 5000));
  const std::string last = Cell(0, 1);
  ASSERT_FALSE(last.empty());
  EXPECT_GT(std::stoi(Cell(0, 0)), 0);
  EXPECT_EQ(last, "ЯМА");
  EXPECT_FALSE(main_->panels().DictionNextButton->isEnabled());
  QTest::mouseClick(main_->panels().DictionPreviousButton, Qt::LeftButton);
  EXPECT_EQ(Cell(1, 1), last);
  EXPECT_LT(Cell(0, 1), last);
}

TEST_F(DictionPanelTest, F6AndF7ConvertTheSelectionOrTheWholeKey) {
  QLineEdit* key = main_->panels().DictionKeyEdit;
  key->setText("ghbdtn");
  key->setCursorPosition(2);
  QTest::keyClick(key, Qt::Key_F6);
  EXPECT_EQ(key->text().toStdString(), "привет");
  EXPECT_EQ(key->cursorPosition(), 2);
  key->setSelection(0, 3);
  QTest::keyClick(key, Qt::Key_F7);
  EXPECT_EQ(key->text().toStdString(), "ПРИвет");
}

TEST_F(DictionPanelTest, GridKeysPageAndLineThroughTheDictionary) {
  const int rows = Grid()->rowCount();
  ASSERT_GE(rows, 3);
  const std::string first = Cell(0, 1), second = Cell(1, 1), last = Cell(rows - 1, 1);
  QLineEdit* key = main_->panels().DictionKeyEdit;
  key->setFocus();
  key->insert("1");
  QTest::keyClick(key, Qt::Key_PageDown);  // the key field passes it to the grid and is emptied
  EXPECT_EQ(Cell(0, 1), last);
  EXPECT_TRUE(key->text().isEmpty());
  QTest::qWait(500);  // the typing pause of the emptied key has no effect
  EXPECT_EQ(Cell(0, 1), last);
  QTest::keyClick(Grid(), Qt::Key_PageUp);
  EXPECT_EQ(Cell(0, 1), first);

  Grid()->setCurrentCell(rows - 1, 1);
  QTest::keyClick(Grid(), Qt::Key_Down);  // in the last row: one line forward
  EXPECT_EQ(Cell(0, 1), second);
  EXPECT_EQ(Grid()->currentRow(), rows - 1);
  Grid()->setCurrentCell(0, 1);
  QTest::keyClick(Grid(), Qt::Key_Up);
  EXPECT_EQ(Cell(0, 1), first);
  QTest::keyClick(Grid(), Qt::Key_Up);  // before the first keyword: nothing moves
  EXPECT_EQ(Cell(0, 1), first);
  EXPECT_FALSE(main_->panels().DictionPreviousButton->isEnabled());

  Grid()->setCurrentCell(rows - 1, 1);
  QWheelEvent down(QPointF(5, 5), Grid()->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(Grid()->viewport(), &down);  // the wheel in the last row: a line forward
  EXPECT_EQ(Cell(0, 1), second);

  QTest::keyClick(Grid(), Qt::Key_A);  // other keys go to the key field
  EXPECT_EQ(key->text().toStdString().substr(0, 1), "a");
}

}  // namespace
}  // namespace talum
