#pragma once
// The issue dialog `TRqstForm` of a periodical order: a grid of five rows (number,
// year, volume, issues) and the run and cancel buttons; the run button is
// enabled after the first key pressed in the grid. The issue request is made by
// reader/issue_ranges.h: an empty one keeps the dialog open with the grid
// cleared, one with too many issues is refused with a notice and sends nothing.

#include <QDialog>

#include <optional>
#include <string>

#include "station/workstation.h"

class QPushButton;
class QTableWidget;

namespace talum {

class TRqstForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRqstForm(Workstation& workstation, QWidget* parent = nullptr);

  // Shows the dialog with a clean grid and waits: the issue request when
  // the reader ran it, nothing when cancelled. `issue_by_issue` expands ranges
  // (the database's TRUEPERIODIC).
  std::optional<std::string> AskIssues(bool issue_by_issue);

  QTableWidget* grid() const { return RqstStringGrid; }
  QPushButton* runButton() const { return RunBitBtn; }
  QPushButton* cancelButton() const { return CancelBitBtn; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ClearGrid();
  void RunBitBtnClick();
  std::string Cell(int row, int column) const;

  Workstation& workstation_;
  bool issue_by_issue_ = true;
  std::string issue_request_;
  QTableWidget* RqstStringGrid;
  QPushButton* RunBitBtn;
  QPushButton* CancelBitBtn;
};

}  // namespace talum
