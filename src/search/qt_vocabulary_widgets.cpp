#include "search/qt_vocabulary_widgets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextBrowser>

#include "format/format_engine.h"
#include "format/path_codes.h"
#include "net/server_resources.h"
#include "records/code_page.h"
#include "records/menu.h"
#include "station/profile_keys.h"
#include "station/qt_rtf_document.h"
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

bool MovePastTitle(QListWidget* list, int row, int last_row, bool title) {
  if (!title) return false;
  const int step = row < last_row ? -1 : 1;
  const int next = row + step >= 0 && row + step < list->count() ? row + step : last_row;
  list->setCurrentRow(next);
  return true;
}

void TurnTick(QListWidgetItem* item) {
  if (item->flags() & Qt::ItemIsUserCheckable)
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

QString TickedCounter(Workstation& workstation, int count) {
  return VocabularyText(workstation.Message(kTickedMessage) + " (" + std::to_string(count) + ")");
}

void FillFormatSelector(Workstation& workstation, QComboBox* selector, const std::string& database) {
  if (selector->count() > 0) return;
  AnswerList lines;
  workstation.resources().GetServerText(kDatabaseSettings, database, Read(workstation.profile(), profile::kPftMnu),
                                        lines);
  for (TaggedLine& line : lines) line.text = AnsiToUtf8(line.text);
  const QSignalBlocker quiet(selector);
  for (const MenuEntry& entry : ReadMenu(lines)) {
    if (entry.code.starts_with('*')) break;
    selector->addItem(VocabularyText(entry.code + " - " + entry.text));
  }
  if (selector->count() == 0) selector->addItem(VocabularyText(database + " - "));
  selector->setCurrentIndex(0);
}

void ShowFormattedRecord(Workstation& workstation, QTextBrowser* pane, const QComboBox* selector,
                         const std::string& database, AnswerList record) {
  const std::string item = selector->currentText().toStdString();
  const std::string code = item.substr(0, item.find(' '));
  std::string output;
  if (code.empty() || record.empty() ||
      workstation.formats().FormatNamed(record, database, code + ".PFT", output) != 0) {
    pane->clear();
    return;
  }
  if (output.starts_with('{')) {
    LoadRtf(*pane->document(), output);
  } else {
    pane->setPlainText(VocabularyText(output));
  }
}

}  // namespace talum
