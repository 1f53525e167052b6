// The whole search road through the main window against a real talumd with the
// demo library: a word typed into the dictionary, taken into the query and
// searched; the brief list showing the result and the display the selected
// record; a move through the list, then a subject link of the record searched
// as a new query that the brief list and the display show in turn, and the
// record in the HTML format with its barcode. Each part has its own tests; this
// one checks that the parts hand over to each other.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWebEngineView>

#include <QScreen>

#include <cstdlib>
#include <filesystem>

#include "display/qt_display_panel.h"
#include "records/code_page.h"
#include "search/qt_brief_list_panel.h"
#include "search/qt_query_panel.h"
#include "started_main_window.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

class SearchRoadTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    main_->show();
  }

  const BriefList& List() const { return main_->briefPanel()->list(); }
  DisplayPanel* Display() const { return main_->displayPanel(); }

  // The record shown in full is the one of the brief list's selected row.
  void ExpectSelectedRecordShown() {
    const BriefLine* line = List().Line(List().selectedRow());
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Display()->displayedMfn() == line->mfn; }, 10000))
        << "shown " << Display()->displayedMfn() << ", selected " << line->mfn;
  }

  void ChooseFormat(const QString& name) {
    TSelectorComboBox* formats = main_->formatSelector();
    for (int i = 0; i < formats->count(); ++i) {
      if (formats->itemText(i).section(' ', 0, 0) != name) continue;
      formats->setCurrentIndex(i);
      emit formats->chosen(i);
      return;
    }
    ADD_FAILURE() << "no format " << name.toStdString();
  }

  // With TALUM_SCREENSHOT_DIR set (scripts/screenshot), a picture of the
  // window as the screen shows it.
  void SaveScreenshot(const char* name) {
    const char* folder = std::getenv("TALUM_SCREENSHOT_DIR");
    if (!folder || !*folder) return;
    QTest::qWait(500);  // the browser paints on its own
    QPixmap picture = main_->screen()->grabWindow(main_->winId());
    if (picture.isNull()) picture = main_->grab();
    EXPECT_TRUE(picture.save(QString::fromLocal8Bit(folder) + "/" + name)) << name;
  }

};

TEST_F(SearchRoadTest, FromADictionaryWordToALinkedQuery) {
  // The beginning of a word: the dictionary shows its terms with their counts.
  QTableWidget* dictionary = main_->panels().DictionStringGrid;
  main_->panels().DictionKeyEdit->setText("поэз");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QTableWidgetItem* term = dictionary->item(dictionary->currentRow(), 1);
        return term && term->text().startsWith("ПОЭЗ");
      },
      5000));
  EXPECT_GT(dictionary->item(dictionary->currentRow(), 0)->text().toInt(), 0);
  QTest::mouseClick(main_->findChild<QPushButton*>("SelectTermBitBtn"), Qt::LeftButton);
  QTest::mouseClick(main_->panels().RunQueryBitBtn, Qt::LeftButton);

  // The query: its selector item, the brief list with more records than a
  // portion, the first record in full with the found word red.
  ASSERT_TRUE(QTest::qWaitFor([&] { return List().query() == 1; }, 10000));
  const QueryRow& first_query = main_->queryHistory().Row(1);
  EXPECT_EQ(first_query.hits, 421);
  EXPECT_EQ(List().hits(), 421);
  EXPECT_EQ(main_->querySelector()->currentData().toInt(), 1);
  const QAbstractItemModel* brief = main_->panels().BriefRecGrid->model();
  EXPECT_EQ(brief->index(0, 0).data().toString(), "1");  // row 1 below the header
  EXPECT_FALSE(brief->index(0, 2).data().toString().isEmpty());
  EXPECT_TRUE(main_->menuItem("ExportMainMenuItem")->isEnabled());
  ExpectSelectedRecordShown();

  // Past the first portion: the window fetches again and the display follows
  // the last record.
  main_->menuItem("DisplayMoveLastMainMenuItem")->trigger();
  EXPECT_EQ(List().selectedPosition(), 421);
  EXPECT_GT(List().cache().start, 0);
  ExpectSelectedRecordShown();
  main_->menuItem("DisplayMoveFirstMainMenuItem")->trigger();
  EXPECT_EQ(List().selectedPosition(), 1);
  ExpectSelectedRecordShown();

  // A subject link of code 2 in the rich-text view: a new query, shown by the
  // brief list and the display.
  ChooseFormat("FULLR");
  ASSERT_EQ(Display()->frontView(), Display()->richEdit());
  QString link;
  const QTextDocument* document = Display()->richEdit()->document();
  for (QTextBlock block = document->begin(); block.isValid() && link.isEmpty(); block = block.next())
    for (auto it = block.begin(); !it.atEnd() && link.isEmpty(); ++it)
      if (it.fragment().charFormat().anchorHref().startsWith("|2,")) link = it.fragment().charFormat().anchorHref();
  ASSERT_FALSE(link.isEmpty()) << "the record has no subject link";
  SaveScreenshot("talumr-search-rtf.png");
  Display()->ActivateRichLink(link);
  ASSERT_TRUE(QTest::qWaitFor([&] { return List().query() == 2; }, 10000));
  const QueryRow& linked = main_->queryHistory().Row(2);
  EXPECT_GT(linked.hits, 0);
  EXPECT_TRUE(linked.expression.starts_with("\"S=")) << linked.expression;
  EXPECT_EQ(main_->querySelector()->currentData().toInt(), 2);
  ExpectSelectedRecordShown();

  // The same record in the HTML format: the browser in front, its barcode
  // drawn into the work folder.
  QSignalSpy shown(Display(), &DisplayPanel::htmlShown);
  ChooseFormat("FULLH");
  ASSERT_TRUE(shown.count() > 0 || shown.wait(30000));
  EXPECT_EQ(Display()->frontView(), Display()->webBrowser());
  bool barcode = false;
  for (const auto& entry : std::filesystem::directory_iterator(window_.WorkFolder()))
    barcode = barcode || entry.path().filename().string().starts_with("@TALUM_barcode_");
  EXPECT_TRUE(barcode);
  SaveScreenshot("talumr-search-html.png");
}

}  // namespace
}  // namespace talum
