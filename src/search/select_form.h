#pragma once
// The general selection window `TSelectForm`: a list the caller fills, one
// item chosen with OK, Enter or a double click.

#include <QDialog>

#include <optional>

class QListWidget;
class QPushButton;

namespace talum {

class Workstation;

class TSelectForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectForm(Workstation& workstation, QWidget* parent = nullptr);
  // Shown modally; the index of the item chosen, or nothing.
  std::optional<int> Choose(const QString& caption, const QStringList& items, int selected);
  QListWidget* list() const { return ListBox; }

 private:
  QListWidget* ListBox;
  QPushButton* OKBitBtn;
  QPushButton* CancelBitBtn;
};

}  // namespace talum
