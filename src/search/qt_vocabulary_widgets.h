#pragma once
// What the pages of the multi-source search build alike: buttons named by
// message, labelled boxes, and the keys that tick a row.

#include <QString>

#include <string>

#include "records/answer_list.h"

class QComboBox;
class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QLabel;
class QPushButton;
class QTextBrowser;
class QWidget;

namespace talum {

class Workstation;

QString VocabularyText(const std::string& utf8);
// "@N": the localisation pass puts message N in.
QString MessageRef(int message);

// A push button named `name` showing message `message`, never the default button.
QPushButton* MakeVocabularyButton(QWidget* parent, const char* name, int message);
// A label for `buddy` showing message `message` (its mnemonic moves to the buddy).
QLabel* MakeBuddyLabel(QWidget* parent, int message, QWidget* buddy);

// Enter and Insert tick the current row.
bool IsTickKey(const QKeyEvent& key);

// The full views' lists: a title row is never selected, so the selection moves
// on past it in the direction it came from (from `last_row`), or stays at
// `last_row` at either end of the list. Returns whether it moved.
bool MovePastTitle(QListWidget* list, int row, int last_row, bool title);
// A double click on a line with a tick box turns the tick.
void TurnTick(QListWidgetItem* item);

// The counter of the ticked-list buttons: message 710, " (", the count, ")".
QString TickedCounter(Workstation& workstation, int count);

// Fills a full view's format selector (once) from the display-format menu of
// `database`: "code - name" per entry up to a code beginning with "*"; an
// empty menu gives the single item "DATABASE - ".
void FillFormatSelector(Workstation& workstation, QComboBox* selector, const std::string& database);
// Shows `record` formatted with the selector's format (its code up to the first
// blank, ".PFT" from the database's folder, run here): rich text for output
// beginning with "{", plain text otherwise.
void ShowFormattedRecord(Workstation& workstation, QTextBrowser* pane, const QComboBox* selector,
                         const std::string& database, AnswerList record);

}  // namespace talum
