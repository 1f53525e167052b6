/*
 * Builds the shared layout of a full-view dialog. A splitter holds the line list on the left and,
 * on the right, a format selector above a text pane; below them sits a button row ending with
 * Close. The new widgets are handed back in a `FullViewFrame`. `AddTitleLine` and `AddRecordLine`
 * then fill the list: title lines are inert, and record lines are selectable and, on request,
 * user-checkable.
 */
#include "search/qt_full_view_frame.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "search/qt_vocabulary_widgets.h"
#include "station/qt_dialog_buttons.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"

namespace talum {
namespace {

constexpr int kCaption = 762;
constexpr int kFormatLabel = 72;
constexpr int kClose = 90;

}  // namespace

FullViewFrame BuildFullViewFrame(QDialog& dialog, Workstation& workstation, const char* list_name,
                                 std::initializer_list<QPushButton*> buttons) {
  FullViewFrame frame;
  dialog.setWindowTitle(MessageRef(kCaption));
  const QString caption = VocabularyText(workstation.Message(kCaption));
  frame.lines = new QListWidget(&dialog);
  frame.lines->setObjectName(list_name);
  frame.lines->setAccessibleName(caption);
  frame.formats = new QComboBox(&dialog);
  frame.formats->setObjectName("FormatComboBox");
  frame.formats->setAccessibleName(VocabularyText(workstation.Message(kFormatLabel)));
  frame.text = new QTextBrowser(&dialog);
  frame.text->setObjectName("TextPane");
  frame.text->setAccessibleName(caption);
  frame.close = MakeVocabularyButton(&dialog, "CloseBitBtn", kClose);

  // Created without a parent; `addWidget` on the splitter gives it one.
  auto* text_side = new QWidget;
  auto* text_layout = new QVBoxLayout(text_side);
  text_layout->setContentsMargins(0, 0, 0, 0);
  auto* format_row = new QHBoxLayout;
  format_row->addWidget(MakeBuddyLabel(text_side, kFormatLabel, frame.formats));
  format_row->addWidget(frame.formats, 1);
  text_layout->addLayout(format_row);
  text_layout->addWidget(frame.text, 1);
  auto* splitter = new QSplitter(Qt::Horizontal, &dialog);
  splitter->addWidget(frame.lines);
  splitter->addWidget(text_side);
  // The caller's buttons come first, with Close added at the end.
  QHBoxLayout* row = ButtonRow(buttons);
  row->addWidget(frame.close);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(splitter, 1);
  layout->addLayout(row);
  dialog.resize(820, 480);

  // A double click on a line goes to `TurnTick`, and Close rejects the dialog.
  QObject::connect(frame.lines, &QListWidget::itemDoubleClicked, &dialog, &TurnTick);
  QObject::connect(frame.close, &QPushButton::clicked, &dialog, &QDialog::reject);
  // Localisation and the font face come last, so they reach every widget built above.
  LocaliseWindow(&dialog, workstation.catalogue());
  ApplyFontFace(&dialog, ResolveFontFace(VocabularyText(workstation.files().fonts.face)));
  return frame;
}

QListWidgetItem* AddTitleLine(QListWidget* lines, const QString& text, const QColor& colour, bool bold) {
  auto* item = new QListWidgetItem(text, lines);
  // With no flags, a title line cannot be selected, checked or enabled.
  item->setFlags(Qt::NoItemFlags);
  item->setForeground(colour);
  QFont font = item->font();
  font.setBold(bold);
  item->setFont(font);
  return item;
}

QListWidgetItem* AddRecordLine(QListWidget* lines, const QString& text, bool tickable) {
  auto* item = new QListWidgetItem(text, lines);
  // Only tickable lines carry the user-checkable flag.
  item->setFlags(tickable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
                          : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace talum
