#pragma once
// The query history window `TQueryForm`: the queries of the visit, one of
// which goes back into the query terms as "#N" (select), and the delete button
// that forgets them all. The rules live in search/query_reference.h.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "search/query_terms.h"

class QPushButton;
class QTableView;

namespace talum {

class QueryHistory;
class QueryHistoryModel;
class Workstation;

class TQueryForm : public QDialog {
  Q_OBJECT

 public:
  struct Hooks {
    std::function<std::vector<QueryTerm>()> terms;           // the query term rows
    std::function<void(const std::string& term)> take_term;  // into the first empty row
    std::function<void()> clear_history;                     // every query forgotten
  };

  TQueryForm(Workstation& workstation, const QueryHistory& history, Hooks hooks, QWidget* parent = nullptr);

  // Shown modally with the history as it now is.
  void Open();
  QTableView* grid() const { return QueryGrid; }
  void SelectClick();
  void DeleteClick();

 private:
  void UpdateButtons();

  Workstation& workstation_;
  const QueryHistory& history_;
  Hooks hooks_;
  QueryHistoryModel* model_;
  QTableView* QueryGrid;
  QPushButton* QuerySelectBitBtn;
  QPushButton* QueryDeleteBitBtn;
  QPushButton* CloseBitBtn;
};

}  // namespace talum
