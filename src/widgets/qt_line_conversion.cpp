/*
 * Reads the selection, or the whole text, as UTF-8, converts it and splices the result back at the
 * same start. setText leaves the caret at the end, so the old caret position is restored
 * afterwards.
 */
#include "widgets/qt_line_conversion.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QLocale>

#include "records/keyboard_layout.h"

namespace talum {

void ConvertLineText(QLineEdit* line, bool switch_layout) {
  const int caret = line->cursorPosition();
  const bool whole = !line->hasSelectedText();
  const int start = whole ? 0 : line->selectionStart();
  const QString part = whole ? line->text() : line->selectedText();
  const std::string utf8 = part.toStdString();
  // Any keyboard language other than English counts as the other layout.
  const bool english = QGuiApplication::inputMethod()->locale().language() == QLocale::English;
  const std::string converted = switch_layout ? SwitchLayoutText(utf8, english) : InvertCase(utf8);
  QString text = line->text();
  text.replace(start, part.size(), QString::fromStdString(converted));
  line->setText(text);
  line->setCursorPosition(caret);
}

}  // namespace talum
