#pragma once
// The brief list as a table for its view: for each of the R rows the list
// shows, the 1-based result position, the mark and the brief text, read from
// the plain list when the view asks. The list changes; Refresh tells the view.

#include <QAbstractTableModel>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QTableView;

namespace talum {

class BriefList;

class BriefListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kPositionColumn = 0;
  static constexpr int kMarkColumn = 1;
  static constexpr int kTextColumn = 2;
  // The mark column's text in a marked row; its delegate draws a tick for it.
  static inline const QString kMarkText = QStringLiteral("+");
  // Column 0 of a row with a record also answers its MFN for this role.
  static constexpr int kMfnRole = Qt::UserRole;

  // `text_header` titles the text column, `mark_header` the mark column.
  BriefListModel(const BriefList& list, QString text_header, QIcon mark_header, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The text column's title changes (the relations list names its database).
  void SetTextHeader(QString header);
  // The list moved, was marked, sorted or resized: rows come or go when R
  // changed, and every cell is read again.
  void Refresh();

 private:
  const BriefList& list_;
  QString text_header_;
  QIcon mark_header_;
  int rows_ = 0;  // the rows the view was last told of
};

// The mark picture for the rows of `grid` (also the mark column's header).
QPixmap BriefMarkPicture(const QTableView& grid);
// The mark column of `grid`, a brief list's view: the button-face colour, and
// `picture` centred in a marked row's cell; as wide as a row is high.
void DrawBriefMarks(QTableView* grid, const QPixmap& picture);

}  // namespace talum
