/*
 * Builds the small widgets and texts the search pages share, and the two steps of a full view's
 * record pane. FillFormatSelector fills the format selector from the database's display-format
 * menu, and ShowFormattedRecord later reads the selector's current item back to choose the format.
 * Button and label captions are "@N" references rather than text.
 */
#include "search/qt_vocabulary_widgets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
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
  // Not auto-default, so Enter pressed in the page does not click this button.
  button->setAutoDefault(false);
  return button;
}

QLabel* MakeBuddyLabel(QWidget* parent, int message, QWidget* buddy) {
  auto* label = new QLabel(MessageRef(message), parent);
  label->setBuddy(buddy);
  return label;
}

bool IsTickKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Insert;
}

bool MovePastTitle(QListWidget* list, int row, int last_row, bool title) {
  if (!title) return false;
  // Coming from below (row under last_row) steps up again, otherwise down: from last_row 3 onto
  // title row 2 the selection goes to 1; from last_row 1 onto title row 0 the step leaves the
  // list, so it returns to 1.
  const int step = row < last_row ? -1 : 1;
  const int next = row + step >= 0 && row + step < list->count() ? row + step : last_row;
  list->setCurrentRow(next);
  return true;
}

void TurnTick(QListWidgetItem* item) {
  // Lines without the checkable flag, such as titles, are left as they are.
  if (item->flags() & Qt::ItemIsUserCheckable)
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

QString TickedCounter(Workstation& workstation, int count) {
  return VocabularyText(workstation.Message(kTickedMessage) + " (" + std::to_string(count) + ")");
}

void FillFormatSelector(Workstation& workstation, QComboBox* selector, const std::string& database) {
  // Filled once: later calls with items present return without reading the menu again.
  if (selector->count() > 0) return;
  AnswerList lines;
  workstation.resources().GetServerText(kDatabaseSettings, database, Read(workstation.profile(), profile::kPftMnu),
                                        lines);
  for (TaggedLine& line : lines) line.text = AnsiToUtf8(line.text);
  // Blocks the selector's signals while items are added and the first one chosen, so no change of
  // format is reported during filling.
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
  // An item "BRIEF - Short" gives code "BRIEF" and the format name "BRIEF.PFT"; the fallback item
  // "DB - " gives the database name as code.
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
