#include "output/qt_mnemonics.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSet>

namespace talum {
namespace {

// The caption with "&" before its first letter not in `taken`; unchanged when
// every letter is taken.
QString WithMnemonic(const QString& caption, QSet<QChar>& taken) {
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (!caption[i].isLetterOrNumber()) continue;
    const QChar key = caption[i].toLower();
    if (taken.contains(key)) continue;
    taken.insert(key);
    return caption.left(i) + '&' + caption.mid(i);
  }
  return caption;
}

}  // namespace

void AddMnemonics(std::initializer_list<QWidget*> controls) {
  QSet<QChar> taken;
  for (QWidget* control : controls) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
      if (!label->text().contains('&')) label->setText(WithMnemonic(label->text(), taken));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      if (!button->text().contains('&')) button->setText(WithMnemonic(button->text(), taken));
    }
  }
}

}  // namespace talum
