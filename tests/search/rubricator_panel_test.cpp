// The rubricator panel in the started main window against a real talumd with
// the demo library: a rubric dragged from the tree or the table goes into the
// query, and the tree is drawn with its lines and pictures, a screen reader
// hearing each item's code, text and count.
#include "search/qt_rubricator_panel.h"

#include <gtest/gtest.h>

#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/qt_browse_panels.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "records/answer_list.h"
#include "search/qt_brief_list_panel.h"
#include "search/qt_query_panel.h"
#include "search/qt_rubric_views.h"
#include "search/rub_frag_form.h"
#include "started_main_window.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

class RubricatorPanelTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    if (Stopped()) return;
    main_->show();
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    const std::vector<SearchKind>& kinds = main_->openedSearchSettings().kinds;
    for (size_t i = 0; i < kinds.size(); ++i)
      if (kinds[i].dictionary_type == kRubricatorDictionary)
        main_->dictionarySelector()->setCurrentIndex(static_cast<int>(i));
    panel_ = main_->browsePanels()->rubricator();
    ASSERT_GE(panel_->tree().items().size(), 3u);
  }

  int ServerHits(const std::string& expression) {
    AnswerList answer;
    if (Search(workstation_->engine(), "CAT", expression, 1, answer, "", 1) != kExchangeOk || answer.size() < 2)
      return -1;
    return std::stoi(answer[1].text);
  }

  // The events a drag of `data` brings over `target` at `at`, and its drop
  // there. (QDrag itself cannot run on the offscreen platform, which ends
  // every drag at once; so the test gives the data the view would drag to the
  // drop handling of the target.) True when the drop was taken.
  static bool DropOn(QWidget* target, QPoint at, QMimeData* data) {
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
  }
  // What a view drags for the item at `index`: what its model makes of it.
  static std::unique_ptr<QMimeData> Dragged(QAbstractItemView* view, const QModelIndex& index) {
    return std::unique_ptr<QMimeData>(view->model()->mimeData({index}));
  }

  QTableWidget* TermGrid() const { return main_->panels().TermGrid; }
  QPoint TermRow(int row) const {
    return TermGrid()->visualItemRect(TermGrid()->item(row, 0)).center();
  }

  RubricatorPanel* panel_ = nullptr;
};

TEST_F(RubricatorPanelTest, ARubricDraggedIntoTheQueryGivesItsCode) {
  // From the tree into the second row of the term grid.
  QListWidget* tree = panel_->treeList();
  EXPECT_TRUE(tree->dragEnabled());
  const Rubric& second = panel_->tree().items()[1];
  ASSERT_NE(TermGrid()->item(1, 0), nullptr);
  std::unique_ptr<QMimeData> rubric = Dragged(tree, tree->model()->index(1, 0));
  ASSERT_TRUE(rubric);
  EXPECT_TRUE(DropOn(TermGrid()->viewport(), TermRow(1), rubric.get()));
  std::vector<QueryTerm> terms = main_->queryPanel()->Terms();
  ASSERT_GE(terms.size(), 2u);
  EXPECT_EQ(terms[1].text, second.code) << "the code alone, not the rubric's text";
  EXPECT_EQ(terms[1].prefix, "R=");
  EXPECT_TRUE(terms[0].Empty()) << "the row under the pointer";

  // Text from elsewhere is no term.
  QMimeData text;
  text.setText(QStringLiteral("01"));
  EXPECT_FALSE(DropOn(TermGrid()->viewport(), TermRow(0), &text));
  EXPECT_TRUE(main_->queryPanel()->Terms()[0].Empty());

  // From the table (rubrics a fragment finds) onto the brief list: taken and searched at once.
  main_->queryPanel()->ClearTerms(false);
  TRubFragForm* fragment = panel_->fragmentWindow();
  QTimer::singleShot(0, fragment, [fragment] {
    fragment->keyField()->setText(QStringLiteral("поэзия"));
    QTest::keyClick(fragment->keyField(), Qt::Key_Return);
  });
  panel_->Fragment();
  QTableWidget* table = panel_->table();
  ASSERT_TRUE(panel_->tablePageShown());
  ASSERT_GT(table->rowCount(), 0);
  EXPECT_TRUE(table->dragEnabled());
  const std::string code = table->item(0, RubricTable::kCodeColumn)->text().toStdString();
  const int queries = main_->querySelector()->count();
  QTableView* brief = main_->panels().BriefRecGrid;
  std::unique_ptr<QMimeData> row = Dragged(table, table->model()->index(0, 3));
  ASSERT_TRUE(row);
  EXPECT_TRUE(DropOn(brief->viewport(), brief->viewport()->rect().center(), row.get()));
  ASSERT_EQ(main_->querySelector()->count(), queries + 1) << "the drop searched";
  terms = main_->queryPanel()->Terms();
  EXPECT_EQ(terms[0].text, code) << "the first empty row";
  EXPECT_EQ(main_->briefPanel()->list().hits(), ServerHits("\"R=" + code + "\""));
  EXPECT_GT(main_->briefPanel()->list().hits(), 0);
}

TEST_F(RubricatorPanelTest, TheTreeIsDrawnWithLinesAndPicturesAndReadOutInWords) {
  // 01 opened: its sub-rubrics below it, then the other top rubrics.
  QListWidget* tree = panel_->treeList();
  tree->setCurrentRow(0);
  panel_->ItemAction();
  const std::vector<Rubric>& items = panel_->tree().items();
  ASSERT_GT(items.size(), 4u);
  ASSERT_EQ(items[0].state, RubricState::kOpen);
  const std::vector<std::vector<bool>> lines = RubricTreeLines(items);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tree);
  ASSERT_NE(list, nullptr);
  for (int row = 0; row < tree->count(); ++row) {
    const Rubric& rubric = items[static_cast<size_t>(row)];
    const QListWidgetItem* item = tree->item(row);
    EXPECT_EQ(item->text().toStdString(), rubric.code + " " + rubric.text) << "the item's text, up to its first blank the code";
    const QList<bool> drawn = item->data(kRubricLinesRole).value<QList<bool>>();
    EXPECT_EQ(std::vector<bool>(drawn.begin(), drawn.end()), lines[static_cast<size_t>(row)]) << rubric.code;
    // A screen reader hears the code, the text and the count.
    QAccessibleInterface* child = list->child(row);
    ASSERT_NE(child, nullptr);
    const std::string heard = child->text(QAccessible::Name).toStdString();
    EXPECT_EQ(heard, rubric.code + " " + rubric.text + " (" + std::to_string(rubric.count) + ")");
  }
  EXPECT_EQ(lines[1], (std::vector<bool>{true, true})) << "01's first sub-rubric: 02 and the next sibling follow";

  // A selected sub-rubric is highlighted from its connector on; its count and
  // indentation keep the list's colour.
  panel_->keyField()->setFocus();
  tree->setCurrentRow(1);
  const QRect rect = tree->visualItemRect(tree->item(1));
  const QImage picture = tree->viewport()->grab().toImage();
  const int count_column = tree->fontMetrics().horizontalAdvance(QStringLiteral("999999"));
  EXPECT_EQ(picture.pixelColor(rect.left() + count_column + 6, rect.top() + 1), tree->palette().color(QPalette::Base));
  EXPECT_EQ(picture.pixelColor(rect.right() - 2, rect.top() + 1), tree->palette().color(QPalette::Highlight));

  // Closing 01 changes its state picture alone: the row is drawn otherwise alike.
  const QRect first = tree->visualItemRect(tree->item(0));
  const QImage opened = tree->viewport()->grab(first).toImage();
  tree->setCurrentRow(0);
  panel_->ItemAction();
  tree->setCurrentRow(1);
  ASSERT_EQ(panel_->tree().items()[0].state, RubricState::kClosed);
  EXPECT_NE(tree->viewport()->grab(tree->visualItemRect(tree->item(0))).toImage(), opened);
}

}  // namespace
}  // namespace talum
