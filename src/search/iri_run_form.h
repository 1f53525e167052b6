#pragma once
// The saved-query window `TIriRunForm`: the library's ready-made queries,
// expression and description, one of which the reader runs.

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QPushButton;
class QTableWidget;

namespace talum {

class Workstation;

// A saved query: its expression and its description.
struct SavedQuery {
  std::string expression;
  std::string description;
};

class TIriRunForm : public QDialog {
  Q_OBJECT

 public:
  explicit TIriRunForm(Workstation& workstation, QWidget* parent = nullptr);
  // Shown modally; the row run (one whose expression is not empty), or nothing.
  std::optional<int> Choose(const std::vector<SavedQuery>& queries);
  QTableWidget* grid() const { return MNUStringGrid; }
  void RunClick();

 private:
  QTableWidget* MNUStringGrid;
  QPushButton* RunBitBtn;
  QPushButton* CancelBitBtn;
};

}  // namespace talum
