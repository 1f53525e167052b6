// The worksheet form and its value picker against a real talumd: the
// retro-fund worksheet of the demo library filled by keyboard through every
// editor (text, dictionary, masked, menu, date and barcode keys, option
// buttons, tree, long text) with names for screen readers; a picker-only element
// whose picked value fills two elements; a missing worksheet.
#include "reader/wss_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "app/qt_worksheet_helpers.h"
#include "reader/adv_entry_form.h"
#include "reader/bar_form.h"
#include "records/record.h"
#include "modal_steps.h"
#include "reader_profile_test.h"

namespace talum {
namespace {

using testing::OnceShown;
using testing::TypeText;

constexpr int kDictionaryPage = 1;
constexpr int kMenuPage = 0;
constexpr int kMemoPage = 2;
constexpr int kTreePage = 3;

// A worksheet of three elements: the text before the subfields, a code taken
// only from a menu whose codes carry a second subfield, and that second one.
constexpr const char* kTestWorksheet =
    "3\n"
    "*\nТекст\n\n5301\n0\n\n\nТекст перед подполями\n\n\n"
    "A\nКод\n\n5301\n!1\nt.mnu\n\nТолько из меню\n\n\n"
    "B\nВторое\n\n5301\n0\n\n\n\n\n\n";
constexpr const char* kTestMenu = "X^Bвторое\nПервый\nY\nВторой\n*****\n";
// Option buttons from a menu, then options from a menu that is missing; a date
// of day and month kept without the mask's dot, and one kept with it.
constexpr const char* kOptionsAndMasks =
    "4\n"
    "A\nВыбор\n\n5301\n7\nt.mnu\n\n\n\n\n"
    "B\nБез меню\n\n5301\n7\nнет.mnu\n\n\n\n\n"
    "C\nБез точки\n\n5301\n9\n00.00;0;_\n\n\n\n\n"
    "D\nС точкой\n\n5301\n9\n00.00;1;_\n\n\n\n\n";

std::string FieldValue(const AnswerList& record, int tag) { return RecFieldValue(record, RecFindField(record, tag, 1)); }

class WorksheetFormTest : public testing::ReaderProfileTest {
 protected:
  void SetUp() override {
    ReaderProfileTest::SetUp();
    if (Stopped()) return;
    form_ = std::make_unique<TWSSForm>(*workstation_, WorkstationWorksheetHelpers(*workstation_, nullptr));
  }
  void PrepareServer() override {
    talumd_.OwnSettings("RDR");
    talumd_.AppendToFile("db/RDR/t.wss", kTestWorksheet);
    talumd_.AppendToFile("db/RDR/t.mnu", kTestMenu);
    talumd_.AppendToFile("db/RDR/o.wss", kOptionsAndMasks);
  }
  QString Header(int column) const { return form_->grid()->horizontalHeaderItem(column)->text(); }
  // Presses F2 in the text editor, with `steps` run in the picker.
  void Pick(std::function<void()> steps) {
    OnceShown(form_->picker(), std::move(steps));
    QTest::keyClick(form_->textEditor(), Qt::Key_F2);
    BackInForm();
  }
  // After a window opened from the form has closed, the form is active again.
  void BackInForm() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form_.get(); }, 2000));
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) {
      ADD_FAILURE() << "no control has the focus";
      return;
    }
    QTest::keyClick(focused, key, modifiers);
  }

  testing::ModalWatchdog watchdog_{60000};
  std::unique_ptr<TWSSForm> form_;
  const WorksheetPlace retro_{"Заказ по РЕТРОФОНДУ", "RDR", "200r.wss", 200, 1};
};

TEST_F(WorksheetFormTest, TheRetroWorksheetByKeyboard) {
  AnswerList record;
  RecNew(record);
  RecInsertField(record, 200, 0, "^AШ-12^CСтарая книга");
  TWSSForm& form = *form_;
  TAdvEntryForm& picker = *form.picker();
  std::string term;
  std::string menu_code;
  const std::string today = QDate::currentDate().toString("yyyyMMdd").toStdString();
  OnceShown(&form, [&] {
    EXPECT_EQ(form.windowTitle().toStdString(), "Заказ по РЕТРОФОНДУ");
    ASSERT_EQ(form.grid()->rowCount(), 9);
    EXPECT_EQ(Header(0).toStdString(), Message(315));
    EXPECT_EQ(Header(1).toStdString(), Message(112));
    EXPECT_EQ(form.grid()->accessibleName().toStdString(), Message(655));
    EXPECT_EQ(form.pickerButton()->accessibleName().toStdString(), Message(262));
    EXPECT_EQ(form.grid()->item(3, 0)->text().toStdString(), "Год издания");
    EXPECT_TRUE(form.grid()->item(3, 0)->font().bold());

    // The code: typed, then Escape brings the record's value back.
    ASSERT_EQ(QApplication::focusWidget(), form.textEditor());
    EXPECT_EQ(form.textEditor()->accessibleName().toStdString(), "Шифр (если известен)");
    EXPECT_TRUE(form.helpLabel()->text().startsWith("Шифр издания"));
    EXPECT_FALSE(form.pickerButton()->isVisible());
    TypeText(form.textEditor(), "3");
    EXPECT_EQ(form.Value(0), "Ш-123");
    EXPECT_EQ(form.grid()->item(0, 1)->text().toStdString(), "Ш-123");
    Key(Qt::Key_Escape);
    EXPECT_EQ(form.Value(0), "Ш-12");
    ASSERT_TRUE(form.isVisible());

    // The author from the catalogue's dictionary.
    Key(Qt::Key_Return);
    EXPECT_EQ(form.currentElement(), 1);
    EXPECT_TRUE(form.pickerButton()->isVisible());
    Pick([&] {
      EXPECT_EQ(picker.windowTitle().toStdString(), Message(315) + ": \"Автор\"");
      EXPECT_EQ(picker.pages()->currentIndex(), kDictionaryPage);
      EXPECT_EQ(QApplication::focusWidget(), picker.keyEdit())
          << QApplication::focusWidget()->objectName().toStdString();
      EXPECT_FALSE(picker.keyEdit()->accessibleName().isEmpty());
      EXPECT_FALSE(picker.dictionGrid()->accessibleName().isEmpty());
      ASSERT_NE(picker.dictionGrid()->item(1, 1), nullptr);
      Key(Qt::Key_Down);
      term = picker.dictionGrid()->item(1, 1)->text().toStdString();
      Key(Qt::Key_Return);
    });
    EXPECT_FALSE(term.empty());
    EXPECT_EQ(form.Value(1), term);
    EXPECT_EQ(form.textEditor()->toPlainText().toStdString(), term);

    // The year: a half-typed year may not be left; Escape empties it again.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), form.maskEditor());
    EXPECT_EQ(form.maskEditor()->accessibleName().toStdString(), "Год издания");
    TypeText(form.maskEditor(), "19");
    Key(Qt::Key_Down);
    EXPECT_EQ(form.currentElement(), 3);
    ASSERT_FALSE(prompt_.records.empty());
    EXPECT_EQ(prompt_.records.back().text, "Invalid data. Press Escape");
    EXPECT_EQ(prompt_.records.back().caption, Message(140));
    Key(Qt::Key_Escape);
    EXPECT_EQ(form.Value(3), "");
    TypeText(form.maskEditor(), "1999");
    Key(Qt::Key_Down);
    EXPECT_EQ(form.currentElement(), 4);

    // The place from a menu sorted by its codes, found by the key.
    Pick([&] {
      EXPECT_EQ(picker.pages()->currentIndex(), kMenuPage);
      EXPECT_TRUE(picker.keyEdit()->isVisible());
      EXPECT_EQ(picker.menuGrid()->horizontalHeaderItem(0)->foreground().color(), QColor(Qt::red));
      TypeText(picker.keyEdit(), "Л");
      menu_code = picker.menuGrid()->item(picker.menuGrid()->currentRow(), 0)->text().toStdString();
      Key(Qt::Key_Return);
    });
    EXPECT_EQ(menu_code, "Ленинград");
    EXPECT_EQ(form.Value(4), "Ленинград");

    // The publisher: Alt+L gives today's date, Escape takes it back, F12 takes a scanned code.
    Key(Qt::Key_Down);
    Key(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(form.Value(5), today);
    Key(Qt::Key_Escape);
    EXPECT_EQ(form.Value(5), "");
    OnceShown(form.barcodeBox(), [&] {
      EXPECT_FALSE(form.barcodeBox()->barEdit()->accessibleName().isEmpty());
      TypeText(form.barcodeBox()->barEdit(), "4600000000001");
      Key(Qt::Key_Return);
    });
    Key(Qt::Key_F12);
    BackInForm();
    EXPECT_EQ(form.Value(5), "4600000000001");

    // The kind: the first option stands for an empty value; the arrow chooses the next.
    EXPECT_EQ(form.currentElement(), 6);
    EXPECT_EQ(form.optionButton(0)->text().toStdString(), "Книга");
    EXPECT_TRUE(form.optionButton(3)->isVisible());
    EXPECT_FALSE(form.optionButton(4)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form.optionButton(0));
    EXPECT_EQ(form.Value(6), "К");
    Key(Qt::Key_Right);
    EXPECT_EQ(form.Value(6), "Ж");

    // The branch from the tree, up to its separator.
    Key(Qt::Key_Down);
    Pick([&] {
      EXPECT_EQ(picker.pages()->currentIndex(), kTreePage);
      TypeText(picker.keyEdit(), "84(2");
      ASSERT_NE(picker.tree()->currentItem(), nullptr);
      EXPECT_TRUE(picker.tree()->currentItem()->text(0).startsWith("84(2Рос=Рус) —"));
      Key(Qt::Key_Return);
    });
    EXPECT_EQ(form.Value(7), "84(2Рос=Рус)");

    // A note in the long-text page, where Enter adds no line.
    Key(Qt::Key_Down);
    Pick([&] {
      EXPECT_EQ(picker.pages()->currentIndex(), kMemoPage);
      EXPECT_FALSE(picker.keyEdit()->isVisible());
      TypeText(picker.memo(), "до");
      Key(Qt::Key_Return);
      TypeText(picker.memo(), " 1950");
      Key(Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), picker.okButton());
      Key(Qt::Key_Space);
    });
    EXPECT_EQ(form.Value(8), "до 1950");

    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.okButton());
    Key(Qt::Key_Space);
  });
  ASSERT_TRUE(form.Edit(record, retro_));
  EXPECT_EQ(FieldValue(record, 200), "^AШ-12^B" + term + "^CСтарая книга^D1999^EЛенинград^F4600000000001^GЖ" +
                                         "^H84(2Рос=Рус)^Iдо 1950");
  EXPECT_EQ(RecTagCount(record, 200), 1);
}

// A picker-only element opens its menu at the first key; the picked code holds
// the next element's subfield too. "*" is the text before the subfields.
TEST_F(WorksheetFormTest, APickerOnlyElementAndAMissingWorksheet) {
  AnswerList record;
  RecNew(record);
  RecInsertField(record, 200, 0, "старое^Bпрежнее");
  TWSSForm& form = *form_;
  TAdvEntryForm& picker = *form.picker();
  bool key_shown = true;
  OnceShown(&form, [&] {
    EXPECT_EQ(form.Value(0), "старое");
    EXPECT_EQ(form.Value(2), "прежнее");
    Key(Qt::Key_Down);
    OnceShown(&picker, [&] {
      key_shown = picker.keyEdit()->isVisible();
      EXPECT_EQ(picker.menuGrid()->currentRow(), 0);
      Key(Qt::Key_Return);
    });
    TypeText(form.textEditor(), "z");
    BackInForm();
    EXPECT_EQ(form.Value(1), "X");
    EXPECT_EQ(form.Value(2), "второе");
    EXPECT_EQ(form.textEditor()->toPlainText().toStdString(), "X");
    form.okButton()->click();
  });
  ASSERT_TRUE(form.Edit(record, {"Тест", "RDR", "t.wss", 200, 1}));
  EXPECT_FALSE(key_shown) << "a menu in its own order has no key field";
  EXPECT_EQ(FieldValue(record, 200), "старое^AX^Bвторое");
  EXPECT_TRUE(prompt_.records.empty());

  const AnswerList before = record;
  bool stays_open = false;
  OnceShown(&form, [&] {
    EXPECT_EQ(form.grid()->rowCount(), 1);
    EXPECT_TRUE(form.helpLabel()->text().isEmpty());
    form.okButton()->click();
    stays_open = form.isVisible();
    QTest::keyClick(&form, Qt::Key_Escape);
  });
  EXPECT_FALSE(form.Edit(record, {"Тест", "RDR", "нет.wss", 200, 1}));
  EXPECT_TRUE(stays_open) << "OK does nothing without a worksheet";
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].text, Message(313));
  EXPECT_EQ(prompt_.records[0].caption, Message(140));
  EXPECT_EQ(record, before);
}

// The ten option buttons serve every element with options: an element whose menu
// is missing shows none ticked. A masked value holds the mask's own characters
// only when the mask saves them, and is shown with them either way.
TEST_F(WorksheetFormTest, OptionsOfOneElementOnlyAndMasksThatSaveTheirCharactersOrNot) {
  AnswerList record;
  RecNew(record);
  RecInsertField(record, 200, 0, "^AY^C1205^D07.08");
  TWSSForm& form = *form_;
  const auto ticked = [&] {
    int count = 0;
    for (int i = 0; i < 10; ++i) count += form.optionButton(i)->isChecked() ? 1 : 0;
    return count;
  };
  OnceShown(&form, [&] {
    EXPECT_TRUE(form.optionButton(1)->isChecked());
    EXPECT_EQ(form.Value(0), "Y");
    Key(Qt::Key_Down);
    EXPECT_EQ(form.currentElement(), 1);
    EXPECT_FALSE(form.optionButton(0)->isVisible());
    EXPECT_EQ(ticked(), 0) << "a button of the element before stays ticked";
    EXPECT_EQ(form.Value(1), "");

    form.grid()->setCurrentCell(2, 1);
    ASSERT_EQ(QApplication::focusWidget(), form.maskEditor());
    EXPECT_EQ(form.maskEditor()->displayText().toStdString(), "12.05");
    EXPECT_EQ(form.Value(2), "1205");
    TypeText(form.maskEditor(), "0311");
    EXPECT_EQ(form.maskEditor()->displayText().toStdString(), "03.11");
    EXPECT_EQ(form.Value(2), "0311");

    Key(Qt::Key_Down);
    ASSERT_EQ(form.currentElement(), 3);
    EXPECT_EQ(form.maskEditor()->displayText().toStdString(), "07.08");
    EXPECT_EQ(form.Value(3), "07.08");
    TypeText(form.maskEditor(), "0910");
    EXPECT_EQ(form.Value(3), "09.10");
    Key(Qt::Key_Escape);
    EXPECT_EQ(form.Value(3), "07.08");
    TypeText(form.maskEditor(), "0910");

    // Back to the options: the record's choice is ticked again, alone.
    Key(Qt::Key_PageUp);
    EXPECT_EQ(ticked(), 1);
    EXPECT_TRUE(form.optionButton(1)->isChecked());
    form.okButton()->click();
  });
  ASSERT_TRUE(form.Edit(record, {"Тест", "RDR", "o.wss", 200, 1}));
  EXPECT_EQ(FieldValue(record, 200), "^AY^C0311^D09.10");
}

}  // namespace
}  // namespace talum
