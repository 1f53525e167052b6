#pragma once
// The classification tree page of the multi-source search: an indented tree
// file shown collapsed, its entries ticked into the dialog's ticked terms.

#include <QWidget>

#include <string>

#include "search/search_source.h"
#include "search/ticked_terms.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace talum {

class Workstation;

class TreePage : public QWidget {
  Q_OBJECT

 public:
  TreePage(Workstation& workstation, TickedTerms& ticked, QWidget* parent = nullptr);

  // Chooses the source: its tree file read (from the system path or the open
  // database's folder) and shown fully collapsed, the first entry selected.
  void Prepare(const TreeParams& params, const std::string& database);
  // Selects the first entry whose text begins with `typed` (letter case ignored).
  void Locate(const QString& typed);
  // Selects the first entry whose text is `text`; false when there is none.
  bool SelectText(const QString& text);
  void RefreshTicks();

  const TreeParams& params() const { return params_; }
  QTreeWidget* tree() const { return TreeTreeView; }
  QLineEdit* keyEdit() const { return TreeKeyEdit; }
  QPushButton* selectedButton() const { return TreeSelectedBitBtn; }

 signals:
  void tickedChanged();
  void listRequested();

 private:
  void EntryChanged(QTreeWidgetItem* entry);

  Workstation& workstation_;
  TickedTerms& ticked_;
  TreeParams params_;
  bool building_ = false;

  QLineEdit* TreeKeyEdit;
  QTreeWidget* TreeTreeView;
  QPushButton* TreeSelectedBitBtn;
  QPushButton* TreeTreeBitBtn;
};

}  // namespace talum
