// "Копировать ссылку" in the started main window against the demo library: from
// the brief list's context menu (the marked records, or the record pointed at)
// and from the full display's (the record shown), opened from the keyboard; the
// clipboard gets the references of the server's GOSTREF format, one a line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include "display/qt_display_panel.h"
#include "search/qt_brief_list_panel.h"
#include "search/qt_query_panel.h"
#include "started_main_window.h"

namespace talum {
namespace {

constexpr char kIlf[] =
    "Ильф, И. Двенадцать стульев : роман / И. Ильф, Е. Петров. – Москва : Гослитиздат, 1953. – 832 с. – "
    "Текст : непосредственный.";

class ReferenceCopyTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    main_->show();
    main_->queryPanel()->RunLinkQuery("", "", QString::fromUtf8("T=ДВЕНАДЦАТЬ СТУЛЬЕВ"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return main_->briefPanel()->list().hits() > 1; }, 10000));
  }

  // Opens the context menu of `target` as the menu key does (for the browser, as
  // its engine asks for one), chooses the item and gives what the clipboard then
  // holds.
  QString CopyThroughMenu(QWidget* target) {
    QGuiApplication::clipboard()->clear();
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      if (auto* item = menu->findChild<QAction*>("CopyReferenceItem")) {
        seen = true;
        if (item->isEnabled()) item->trigger();
      }
      menu->close();
    });
    if (qobject_cast<QWebEngineView*>(target)) {
      emit target->customContextMenuRequested(QPoint(5, 5));
    } else {
      QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(target, &event);
    }
    EXPECT_TRUE(seen) << "no item \"Копировать ссылку\"";
    return QGuiApplication::clipboard()->text();
  }
};

TEST_F(ReferenceCopyTest, BriefListCopiesThePointedOrTheMarkedRecords) {
  QTableView* grid = main_->panels().BriefRecGrid;
  const BriefList& list = main_->briefPanel()->list();
  ASSERT_NE(list.Line(1), nullptr);
  EXPECT_EQ(CopyThroughMenu(grid->viewport()).toStdString(), kIlf);  // row 1, the 1953 edition

  // With marks the marked records are copied, in MFN order, wherever the pointer is.
  QTest::keyClick(grid, Qt::Key_Insert);
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Insert);
  ASSERT_EQ(list.marks().Count(), 2);
  const QStringList lines = CopyThroughMenu(grid->viewport()).split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].toStdString(), kIlf);
  EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8("Ильф, И. Двенадцать стульев : роман"))) << lines[1].toStdString();
}

TEST_F(ReferenceCopyTest, DisplayCopiesTheRecordShown) {
  DisplayPanel* display = main_->displayPanel();
  const int first = main_->briefPanel()->list().Line(1)->mfn;
  ASSERT_TRUE(QTest::qWaitFor([&] { return display->displayedMfn() == first; }, 10000));
  QWidget* front = display->frontView();
  EXPECT_EQ(front, display->webBrowser()) << "a book is shown as HTML";
  EXPECT_EQ(CopyThroughMenu(front).toStdString(), kIlf);
}

}  // namespace
}  // namespace talum
