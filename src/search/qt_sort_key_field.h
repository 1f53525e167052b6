#pragma once
// The sort key field of a brief list (the main one and the relations list):
// hidden until the reader types into the sorted list, when it shows the
// beginning of a sort key being typed; Enter, Escape or leaving it empties and
// hides it again and gives the focus back to the list.

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

namespace talum {

class SortKeyField : public QObject {
  Q_OBJECT

 public:
  // `field` is hidden here; `list` gets the focus back.
  SortKeyField(QLineEdit* field, QWidget* list, QObject* parent);

  // A character typed into the list: appended to the field, which is shown
  // and focused with the caret at its end.
  void Type(const QString& typed);
  // Empties and hides the field; the list gets the focus when the field had it.
  void Close();

 signals:
  // The field changed and is not empty.
  void keyTyped(const QString& key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* field_;
  QWidget* list_;
};

}  // namespace talum
