#pragma once
// The rubricator's tree `RubListBox` and table `RubGrid` as the reader sees
// them: a tree item drawn with its count, the lines of the levels above it, its
// connector, the picture of its state and its see-also picture; and both
// controls as sources of a drag that carries a rubric's code into the query.

#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <string>
#include <vector>

#include "search/rubric_tree.h"

namespace talum {

// The data a tree item carries beside its text (code, a blank and the rubric's text).
enum RubricItemRole {
  kRubricCodeRole = Qt::UserRole,
  kRubricCountRole,    // -1 while not known
  kRubricStateRole,    // RubricState
  kRubricSeeAlsoRole,  // the rubric has see-also rubrics
  kRubricLinesRole,    // QList<bool>: RubricTreeLines of the item
};

// Fills `item` to show `rubric` with `lines` (its RubricTreeLines); the text a
// screen reader says is the code, the text and the count.
void SetRubricItem(QListWidgetItem* item, const Rubric& rubric, const std::vector<bool>& lines);

// Draws a tree item: the count in a column as wide as "999999", the
// indentation of its level (`level_width` pixels a level) with the vertical
// lines of the levels that go on below it, the connector, the state picture
// (leaf, closed, open), the see-also picture and the text. A selected item is
// highlighted from the connector on; the indentation stays the colour of the list.
class RubricItemDelegate : public QStyledItemDelegate {
 public:
  explicit RubricItemDelegate(QObject* parent);
  void SetLevelWidth(int pixels) { level_width_ = pixels < 1 ? 1 : pixels; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int level_width_ = 14;
  QPixmap see_also_;
  QPixmap states_[3];  // by RubricState
};

// The tree: a drag of an item carries its code.
class RubricList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

// The table (count, code, see-also mark, text): a drag of a row with a count
// carries the code of its code column.
class RubricTable : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;
  static constexpr int kCountColumn = 0;
  static constexpr int kCodeColumn = 1;

 protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override;
};

}  // namespace talum
