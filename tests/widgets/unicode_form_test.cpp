/*
 * Tests TUnicodeForm, a dialog that shows a code page's characters in the 7 by 32 grid, collects
 * double-clicked characters in a buffer and puts them into a target widget on Enter. The page
 * comes from the language list, or from the keyboard layout while the check box is on. Tests reach
 * each part through the form's accessors. They turn a byte into a cell with CharacterTable::CellOf
 * and then into a point in the grid's viewport for mouse events.
 */
#include "widgets/unicode_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <vector>

#include "station/message_catalogue.h"
#include "station/qt_window_passes.h"

namespace talum {
namespace {

// A missing item reads as "<no item>", so the failure differs from that of an empty cell.
QString CellText(const TUnicodeForm& form, int byte) {
  const auto cell = CharacterTable::CellOf(byte);
  const QTableWidgetItem* item = form.grid()->item(cell->row, cell->column);
  return item ? item->text() : QString("<no item>");
}

QPoint CellCentre(const TUnicodeForm& form, int byte) {
  const auto cell = CharacterTable::CellOf(byte);
  return form.grid()->visualRect(form.grid()->model()->index(cell->row, cell->column)).center();
}

// What the platform sends for a double click: a click, then the second press as
// a double click and its release.
void DoubleClick(const TUnicodeForm& form, int byte) {
  // Mouse events go to the viewport, where the table takes its clicks.
  QWidget* viewport = form.grid()->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, CellCentre(form, byte));
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, CellCentre(form, byte));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, CellCentre(form, byte));
}

// A control that is neither an edit nor a memo: it only records typed text.
class KeyRecorder : public QWidget {
 public:
  QStringList typed;

 protected:
  void keyPressEvent(QKeyEvent* event) override { typed << event->text(); }
};

TEST(UnicodeFormTest, OpensOnTheFirstPageWithItsCaptionFromTheCatalogue) {
  TUnicodeForm form;
  EXPECT_EQ(form.windowTitle(), "@866");
  std::vector<std::string> lines(900);
  lines[866] = "Таблица символов";
  LocaliseWindow(&form, MessageCatalogue(lines));
  EXPECT_EQ(form.windowTitle(), "Таблица символов");

  // A new form shows the first list entry, 1251.
  EXPECT_EQ(form.shownCodePage(), 1251);
  EXPECT_EQ(form.languageList()->count(), 7);
  EXPECT_EQ(form.languageList()->itemText(0), "Русский");
  EXPECT_EQ(form.grid()->rowCount(), 7);
  EXPECT_EQ(form.grid()->columnCount(), 32);
  EXPECT_EQ(CellText(form, 32), " ");
  EXPECT_EQ(CellText(form, 0xC0), "А");
  EXPECT_EQ(CellText(form, 0xFF), "я");
  // Enter stays off while the buffer is empty.
  EXPECT_FALSE(form.enterButton()->isEnabled());
}

TEST(UnicodeFormTest, ChoosingAnotherPageRefillsTheGrid) {
  TUnicodeForm form;
  form.languageList()->setCurrentIndex(4);  // "Греческий"
  EXPECT_EQ(form.shownCodePage(), 1253);
  EXPECT_EQ(CellText(form, 0xC1), "Α");
  EXPECT_EQ(CellText(form, 0xAA), "");  // no character in this page
}

TEST(UnicodeFormTest, FollowingTheKeyboardDisablesTheListAndTracksTheLayout) {
  TUnicodeForm form;
  QString keyboard = "el_GR";
  form.SetKeyboardLocaleSource([&keyboard] { return keyboard; });
  // Entry 2 (1250) is chosen first so that the fallback for an unknown layout can be seen.
  form.languageList()->setCurrentIndex(2);

  form.keyboardCheck()->setChecked(true);
  EXPECT_FALSE(form.languageList()->isEnabled());
  EXPECT_EQ(form.shownCodePage(), 1253);

  keyboard = "he_IL";
  // The form picks up a new layout only after a while, so the test waits up to 1000 ms.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.shownCodePage() == 1255; }, 1000));
  EXPECT_EQ(CellText(form, 0xE0), "א");

  keyboard = "tr_TR";  // not in the list: the chosen entry
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.shownCodePage() == 1250; }, 1000));

  form.keyboardCheck()->setChecked(false);
  EXPECT_TRUE(form.languageList()->isEnabled());
  // Turning following off re-enables the list and keeps the chosen entry's page.
  EXPECT_EQ(form.shownCodePage(), 1250);
}

TEST(UnicodeFormTest, DoubleClickCollectsAndEnterInsertsAtTheCaret) {
  QLineEdit target("ab");
  // The caret sits between "a" and "b", where the inserted text must land.
  target.setCursorPosition(1);
  TUnicodeForm form;
  form.SetTarget(&target);
  form.show();
  DoubleClick(form, 0xC0);
  DoubleClick(form, 0xB9);
  EXPECT_EQ(form.buffer()->text(), "А№");
  ASSERT_TRUE(form.enterButton()->isEnabled());

  form.enterButton()->click();
  // Enter inserts the buffer at the caret, accepts the dialog, empties the buffer and turns Enter
  // off again.
  EXPECT_EQ(target.text(), "aА№b");
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Opened again, the table starts with an empty buffer.
  EXPECT_TRUE(form.buffer()->text().isEmpty());
  EXPECT_FALSE(form.enterButton()->isEnabled());
}

TEST(UnicodeFormTest, AnyOtherTargetGetsTheTextAsTypedCharacters) {
  KeyRecorder target;
  TUnicodeForm form;
  form.SetTarget(&target);
  form.buffer()->setText("Ж1");
  form.enterButton()->click();
  // A target that is not an edit gets one key event per character.
  EXPECT_EQ(target.typed, (QStringList{"Ж", "1"}));
}

TEST(UnicodeFormTest, PressShowsTheCharacterEnlargedUntilRelease) {
  TUnicodeForm form;
  form.show();
  QTest::mousePress(form.grid()->viewport(), Qt::LeftButton, {}, CellCentre(form, 0xC0));
  EXPECT_TRUE(form.zoomPanel()->isVisible());
  // The panel shows the character, a line break and its byte in decimal.
  EXPECT_EQ(form.zoomPanel()->text(), "А\n192");
  const QRect cell = form.grid()->visualRect(form.grid()->model()->index(5, 0));
  // The panel is centred within 2 pixels of row 5, column 0, the cell of byte 192.
  EXPECT_LE((form.zoomPanel()->geometry().center() - cell.center()).manhattanLength(), 2);
  QTest::mouseRelease(form.grid()->viewport(), Qt::LeftButton, {}, CellCentre(form, 0xC0));
  EXPECT_FALSE(form.zoomPanel()->isVisible());
}

TEST(UnicodeFormTest, CancelClosesWithoutInserting) {
  QLineEdit target("ab");
  TUnicodeForm form;
  form.SetTarget(&target);
  form.buffer()->setText("Ж");
  // Cancel is found by its object name; it rejects the dialog and leaves the target as it was.
  form.findChild<QPushButton*>("CancelBitBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(target.text(), "ab");
}

}  // namespace
}  // namespace talum
