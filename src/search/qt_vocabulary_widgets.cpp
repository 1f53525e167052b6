#include "search/qt_vocabulary_widgets.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "station/workstation.h"

namespace talum {

namespace {
constexpr int kTickedMessage = 710;
}  // namespace

QString VocabularyText(const std::string& utf8) { return QString::fromStdString(utf8); }

QString MessageRef(int message) { return "@" + QString::number(message); }

QPushButton* MakeVocabularyButton(QWidget* parent, const char* name, int message) {
  auto* button = new QPushButton(MessageRef(message), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

QLabel* MakeBuddyLabel(QWidget* parent, int message, QWidget* buddy) {
  auto* label = new QLabel(MessageRef(message), parent);
  label->setBuddy(buddy);
  return label;
}

QTableWidget* MakeTickGrid(QWidget* parent, const char* name, const QString& accessible_name) {
  auto* grid = new QTableWidget(0, 3, parent);
  grid->setObjectName(name);
  grid->setAccessibleName(accessible_name);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setTabKeyNavigation(false);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  grid->setColumnWidth(0, 28);
  grid->setColumnWidth(1, 28);
  grid->setHorizontalHeaderLabels({"✓", "", ""});
  return grid;
}

void SetTick(QTableWidget* grid, int row, int tick) {
  QTableWidgetItem* item = grid->item(row, 0);
  if (item == nullptr) return;
  if (tick < 0) {
    item->setData(Qt::CheckStateRole, QVariant());
    return;
  }
  item->setCheckState(tick > 0 ? Qt::Checked : Qt::Unchecked);
}

void SetTickRow(QTableWidget* grid, int row, int tick, const QString& kind, const QString& text) {
  for (int column = 0; column < 3; ++column) {
    if (grid->item(row, column) == nullptr) grid->setItem(row, column, new QTableWidgetItem);
    grid->item(row, column)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
  SetTick(grid, row, tick);
  grid->item(row, 1)->setText(kind);
  grid->item(row, 2)->setText(text);
}

bool IsTickKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Insert;
}

QString TickedCounter(Workstation& workstation, int count) {
  return VocabularyText(workstation.Message(kTickedMessage) + " (" + std::to_string(count) + ")");
}

}  // namespace talum
