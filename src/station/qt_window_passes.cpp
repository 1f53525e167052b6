#include "station/qt_window_passes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QHash>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <optional>
#include <string>

namespace talum {
namespace {

// Returns the message `text` refers to, or an empty optional.
std::optional<QString> Lookup(const QString& text, const MessageCatalogue& catalogue) {
  if (!text.startsWith('@')) return std::nullopt;
  const std::string* message = catalogue.Referenced(text.toStdString());
  if (!message) return std::nullopt;
  return QString::fromStdString(*message);
}

QString LocaliseLines(const QString& text, const MessageCatalogue& catalogue) {
  QStringList lines = text.split('\n');
  for (QString& line : lines)
    if (const auto message = Lookup(line, catalogue)) line = *message;
  return lines.join('\n');
}

void LocaliseItems(QObject* object, const MessageCatalogue& catalogue) {
  if (auto* combo = qobject_cast<QComboBox*>(object)) {
    for (int i = 0; i < combo->count(); ++i)
      if (const auto message = Lookup(combo->itemText(i), catalogue)) combo->setItemText(i, *message);
  } else if (auto* list = qobject_cast<QListWidget*>(object)) {
    for (int i = 0; i < list->count(); ++i)
      if (const auto message = Lookup(list->item(i)->text(), catalogue)) list->item(i)->setText(*message);
  } else if (auto* tabs = qobject_cast<QTabBar*>(object)) {
    for (int i = 0; i < tabs->count(); ++i) {
      if (const auto message = Lookup(tabs->tabText(i), catalogue)) tabs->setTabText(i, *message);
      if (const auto message = Lookup(tabs->tabToolTip(i), catalogue)) tabs->setTabToolTip(i, *message);
    }
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(object)) {
    const QString text = memo->toPlainText();
    const QString localised = LocaliseLines(text, catalogue);
    if (localised != text) memo->setPlainText(localised);
  } else if (auto* rich = qobject_cast<QTextEdit*>(object)) {
    const QString text = rich->toPlainText();
    const QString localised = LocaliseLines(text, catalogue);
    if (localised != text) rich->setPlainText(localised);
  }
}

void LocaliseObject(QObject* object, const MessageCatalogue& catalogue) {
  // The browser's texts are its page's; the pass leaves it alone (told by name, so
  // that the base of the workstation needs no browser engine).
  if (object->inherits("QWebEngineView")) return;
  const QMetaObject* meta = object->metaObject();
  for (int i = 0; i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (property.metaType().id() != QMetaType::QString || !property.isWritable()) continue;
    // Names and style sheets are not texts the reader sees; writing the current
    // text of a combo box would select an item instead.
    const QByteArrayView name(property.name());
    if (name == "objectName" || name == "styleSheet" || name == "currentText") continue;
    if (const auto message = Lookup(property.read(object).toString(), catalogue))
      property.write(object, *message);
  }
  LocaliseItems(object, catalogue);
  for (QObject* child : object->children()) LocaliseObject(child, catalogue);
}

// Controls a reader works with but whose caption does not name them: a field,
// a list, a selector, a slider, or a button that shows only a picture.
bool NeedsName(const QWidget* widget) {
  if (!widget->accessibleName().isEmpty() || widget->toolTip().isEmpty()) return false;
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text().isEmpty();
  return widget->focusPolicy() != Qt::NoFocus;
}

// Screen readers say a control's accessible name. A control a label points at
// takes the label's text (a selector would otherwise be named by the item it
// shows); one with no label and no caption of its own takes its hint.
void NameControls(QWidget* window) {
  QHash<QWidget*, QString> labels;
  for (const QLabel* label : window->findChildren<QLabel*>())
    if (label->buddy()) labels.insert(label->buddy(), label->text().remove('&'));
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->accessibleName().isEmpty()) continue;
    if (const auto label = labels.constFind(widget); label != labels.constEnd()) {
      widget->setAccessibleName(*label);
    } else if (NeedsName(widget)) {
      widget->setAccessibleName(widget->toolTip().section('\n', 0, 0));
    }
  }
}

}  // namespace

void LocaliseWindow(QWidget* window, const MessageCatalogue& catalogue) {
  LocaliseObject(window, catalogue);
  NameControls(window);
}

void ApplyFontFace(QWidget* window, const QString& face) {
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* widget : widgets) {
    QFont font = widget->font();
    if (font.family().compare("Wingdings", Qt::CaseInsensitive) == 0) continue;
    font.setFamily(face);
    widget->setFont(font);
  }
}

QString ResolveFontFace(const QString& configured) {
  const QStringList installed = QFontDatabase::families();
  if (installed.contains(configured, Qt::CaseInsensitive)) return configured;
  // The face the font system picks instead (Liberation Sans for Arial, say) will
  // do when it shows Cyrillic.
  const QString substitute = QFontInfo(QFont(configured)).family();
  if (QFontDatabase::writingSystems(substitute).contains(QFontDatabase::Cyrillic)) return substitute;
  for (const char* preferred : {"Liberation Sans", "DejaVu Sans", "Noto Sans", "FreeSans"})
    if (installed.contains(preferred, Qt::CaseInsensitive)) return preferred;
  const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
  if (!cyrillic.isEmpty()) return cyrillic.front();
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace talum
