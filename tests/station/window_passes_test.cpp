/*
 * Exercises the window passes on small widget trees built in memory: LocaliseWindow replacing "@n"
 * message references with catalogue lines and filling accessible names, ApplyFontFace and
 * ResolveFontFace choosing the typeface, and InstallQtTranslations giving Qt's own dialog buttons
 * Russian captions. Each test builds its widgets as children of one top window, runs a single pass
 * over that window, then reads back every property it set.
 */
#include "station/qt_window_passes.h"
#include "station/qt_translations.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

namespace talum {
namespace {

// Builds a catalogue whose message n reads "m" followed by n, so a replaced reference shows its
// own number; with size 10 the tests expect only "@1" to "@9" to change, while "@0" and "@10" stay
// as written.
MessageCatalogue NumberedCatalogue(int size) {
  std::vector<std::string> lines;
  for (int i = 0; i < size; ++i) lines.push_back("m" + std::to_string(i));
  return MessageCatalogue(lines);
}

// Each kind of text the pass reaches is covered once: window title, label text and tooltip, group
// title, combo and list items, tab captions, the lines of a plain text edit, menu titles, actions
// with their tooltips, and the actions of a submenu.
TEST(LocalisationPassTest, ReplacesReferencesEverywhereAndLeavesTheRest) {
  QWidget window;
  window.setWindowTitle("@3");
  auto* label = new QLabel("@7", &window);
  label->setToolTip("@9");
  auto* zero = new QPushButton("@0", &window);
  auto* letters = new QPushButton("@x", &window);
  auto* beyond = new QPushButton("@10", &window);
  auto* plain = new QLabel("Ключ:", &window);
  auto* group = new QGroupBox("@5", &window);
  auto* combo = new QComboBox(&window);
  combo->addItems({"@1", "@abc", "free"});
  auto* list = new QListWidget(&window);
  list->addItems({"@2", "@0"});
  auto* tabs = new QTabWidget(&window);
  tabs->addTab(new QWidget, "@4");
  tabs->addTab(new QWidget, "@11");
  // The memo's lines are handled one by one: the first becomes "m6", while the out-of-range "@99"
  // and the plain line stay as they are.
  auto* memo = new QPlainTextEdit("@6\n@99\ntext", &window);
  auto* menu = new QMenu("@8", &window);
  QAction* action = menu->addAction("@1");
  action->setToolTip("@2");
  QMenu* submenu = menu->addMenu("@3");
  QAction* deep = submenu->addAction("@9");

  LocaliseWindow(&window, NumberedCatalogue(10));

  EXPECT_EQ(window.windowTitle(), "m3");
  EXPECT_EQ(label->text(), "m7");
  EXPECT_EQ(label->toolTip(), "m9");
  EXPECT_EQ(zero->text(), "@0");
  EXPECT_EQ(letters->text(), "@x");
  EXPECT_EQ(beyond->text(), "@10");
  EXPECT_EQ(plain->text(), "Ключ:");
  EXPECT_EQ(group->title(), "m5");
  EXPECT_EQ(combo->itemText(0), "m1");
  EXPECT_EQ(combo->itemText(1), "@abc");
  EXPECT_EQ(combo->itemText(2), "free");
  EXPECT_EQ(list->item(0)->text(), "m2");
  EXPECT_EQ(list->item(1)->text(), "@0");
  EXPECT_EQ(tabs->tabText(0), "m4");
  EXPECT_EQ(tabs->tabText(1), "@11");
  EXPECT_EQ(memo->toPlainText(), "m6\n@99\ntext");
  EXPECT_EQ(menu->title(), "m8");
  EXPECT_EQ(action->text(), "m1");
  EXPECT_EQ(action->toolTip(), "m2");
  EXPECT_EQ(submenu->title(), "m3");
  EXPECT_EQ(deep->text(), "m9");
}

// The cases show how the name is chosen: an explicit accessible name is localised and beats the
// tooltip, a buddy label beats both the tooltip and the item a combo shows, a caption leaves the
// name empty, and otherwise the tooltip supplies it.
TEST(LocalisationPassTest, NamesControlsThatNeitherALabelNorACaptionNames) {
  QWidget window;
  auto* combo = new QComboBox(&window);
  combo->setToolTip("@1");
  auto* labelled_combo = new QComboBox(&window);
  labelled_combo->addItem("shown item");
  (new QLabel("@9", &window))->setBuddy(labelled_combo);
  auto* labelled = new QLineEdit(&window);
  labelled->setToolTip("@2");
  (new QLabel("@3", &window))->setBuddy(labelled);
  auto* picture_button = new QToolButton(&window);
  // A two-line hint with no reference: only the text before the line break becomes the name, and
  // it is not translated.
  picture_button->setToolTip("Prior page\nPage Up");
  auto* captioned = new QPushButton("@5", &window);
  captioned->setToolTip("@6");
  auto* named = new QLineEdit(&window);
  named->setAccessibleName("@7");
  named->setToolTip("@8");

  LocaliseWindow(&window, NumberedCatalogue(10));

  EXPECT_EQ(combo->accessibleName(), "m1");
  EXPECT_EQ(labelled_combo->accessibleName(), "m9") << "named by its label, not by the item it shows";
  EXPECT_EQ(labelled->accessibleName(), "m3") << "its label names it";
  EXPECT_EQ(picture_button->accessibleName(), "Prior page") << "the hint's first line";
  EXPECT_EQ(captioned->accessibleName(), "") << "its caption names it";
  EXPECT_EQ(named->accessibleName(), "m7");
}

// Fails rather than skips when the Qt translation file cannot be installed; the standard Cancel
// and Open buttons must then carry the Russian captions.
TEST(QtTranslationsTest, QtsOwnButtonsSpeakRussian) {
  ASSERT_TRUE(InstallQtTranslations()) << "qtbase_ru is missing: scripts/deps installs qt6-translations-l10n";
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Cancel | QMessageBox::Open);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Отмена");
  EXPECT_EQ(box.button(QMessageBox::Open)->text(), "Открыть");
}

// Only the family changes: a label's raised point size survives, and a control set to a symbol
// face keeps that face.
TEST(FontPassTest, GivesEveryControlTheFaceExceptSymbolFonts) {
  QWidget window;
  auto* label = new QLabel("Ключ:", &window);
  QFont large = label->font();
  large.setPointSize(14);
  label->setFont(large);
  auto* symbol = new QPushButton("J", &window);
  symbol->setFont(QFont("Wingdings", 10));

  ApplyFontFace(&window, "DejaVu Serif");

  EXPECT_EQ(window.font().family(), "DejaVu Serif");
  EXPECT_EQ(label->font().family(), "DejaVu Serif");
  EXPECT_EQ(label->font().pointSize(), 14);  // sizes are not the pass's business
  EXPECT_EQ(symbol->font().family(), "Wingdings");
}

// Skipped where no Cyrillic-capable family exists; otherwise an unknown face must resolve to a
// non-empty family that supports Cyrillic, and an installed Cyrillic family must resolve to
// itself.
TEST(FontPassTest, AFaceThatIsNotInstalledFallsBackToOneThatShowsCyrillic) {
  if (QFontDatabase::families(QFontDatabase::Cyrillic).isEmpty()) GTEST_SKIP() << "no Cyrillic font here";
  const QString face = ResolveFontFace("No Such Face 1234");
  EXPECT_FALSE(face.isEmpty());
  EXPECT_TRUE(QFontDatabase::writingSystems(face).contains(QFontDatabase::Cyrillic)) << face.toStdString();
  const QString installed = QFontDatabase::families(QFontDatabase::Cyrillic).front();
  EXPECT_EQ(ResolveFontFace(installed), installed);
}

}  // namespace
}  // namespace talum
