#pragma once
// The relations tab of the display area: for the record shown in full, the
// records the current relation kind's format relates to it (other volumes,
// the same series, the same subject, an authority record), as a second brief
// list `RelationBriefRecGrid` with its marks and sort orders; the full view of the selected
// related record and the whole relation result added to the search results as
// a new query. The rules live in search/relation_query.h; the list is a
// `BriefList` over search/relation_source.h.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/answer_list.h"
#include "search/brief_list.h"
#include "search/query_history.h"
#include "search/relation_query.h"
#include "search/relation_source.h"
#include "station/database_menus.h"

class QKeyEvent;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;

namespace talum {

class BriefListModel;
class SortKeyField;
class TRelationFullForm;
class TSelectForm;
class TSelectorComboBox;
class Workstation;

class RelationPanel : public QObject {
  Q_OBJECT

 public:
  struct Widgets {
    QTabWidget* pages;  // DisplayPageControl: full record (0), relations (1)
    QWidget* page;      // page 1, filled here
  };
  struct Hooks {
    // Whether a database is in the database list.
    std::function<bool(const std::string& database)> database_listed;
    // The relation result as a new query with the relation marks and sort
    // order (its database opened when it is not the current one); the
    // portion is empty for a sorted result, which the list reads in its order.
    std::function<void(QueryRow row, SearchPortion portion, BriefMarks marks, QString sort)> add_query;
  };
  // The rows before the list is laid out; then as many as fit.
  static constexpr int kRows = 12;

  RelationPanel(Workstation& workstation, const Widgets& widgets, Hooks hooks, TRelationFullForm* full_form,
                QObject* parent);
  ~RelationPanel() override;

  // After the log-in: BriefPft, MaxBriefPortion, MaxMarked and the brief
  // list's sort limit, at which a relation result is cut.
  void ApplyProfile(const std::string& brief_format, int portion_factor, int max_marked, int sort_limit);
  // A database was opened with its relation kinds, formats, format table and
  // sort orders: the first kind is chosen.
  void SetDatabase(const std::string& name, const std::vector<NamedItem>& kinds,
                   const std::vector<NamedItem>& formats, const FormatSelectionTable& table,
                   const std::vector<SortOrder>& sort_orders);
  // The relation kind `index` of the relation menu.
  void ChooseKind(int index);
  // The menu item of the kinds: the selection window offers them.
  void ChooseKindByWindow(const QString& caption);
  // The record shown in full changed (empty: none).
  void SetDisplayedRecord(const AnswerList& record);
  // Loads the relations when the relations page is shown and they are not loaded.
  void LoadWhenShown();

  void OpenFullView();
  void AddToResults();

  const BriefList& list() const { return list_; }
  const RelationExpression& relation() const { return relation_; }
  const RelationKind& kind() const { return kind_; }
  int hits() const { return hits_; }
  QTableView* grid() const { return RelationBriefRecGrid; }
  QPushButton* fullViewButton() const { return RelationFullBitBtn; }
  QPushButton* addButton() const { return RelationAddBitBtn; }
  TSelectorComboBox* sortSelector() const { return RelationSortComboBox; }
  QLineEdit* sortKeyField() const { return RelationSortKeyEdit; }
  QToolButton* markedPreviousButton() const { return RelationMarkPriorBitBtn; }
  QToolButton* markedNextButton() const { return RelationMarkNextBitBtn; }
  // The relation database's formats and table, for the full view's display.
  const FormatSelectionTable& formatTable() const { return format_table_; }

 signals:
  // The full view and add commands are enabled while there are related records.
  void commandsEnabled(bool enabled);
  // The relation database's formats changed (for the full view's display).
  void relationDatabaseChanged(const QString& database);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load();
  void Refresh();
  void UpdateCaption();
  void RowSelected(int row);
  void ToggleMark(int row);
  void SetCommands(bool enabled);
  // The sort selector: message 43, then the relation database's sort orders;
  // the text shown before stays chosen when it is still there.
  void FillSortOrders(const std::vector<SortOrder>& orders);
  void SortChanged();
  bool Sorting() const;
  void SortKeyTyped(const QString& key);
  // The previous or next marked related record.
  void MoveToMark(BriefMove move);
  void FitRows();

  Workstation& workstation_;
  Widgets widgets_;
  Hooks hooks_;
  TRelationFullForm* full_form_;
  TSelectForm* select_form_;
  RelationBriefSource source_;
  BriefList list_;
  BriefListModel* model_ = nullptr;
  SortKeyField* sort_key_ = nullptr;
  std::string database_;
  std::vector<NamedItem> kinds_;
  int kind_index_ = -1;
  RelationKind kind_;
  std::vector<NamedItem> formats_;
  FormatSelectionTable format_table_;
  std::vector<SortOrder> sort_orders_;  // the current database's
  std::string brief_format_ = "BRIEF";
  AnswerList record_;
  RelationExpression relation_;
  bool searched_ = false;  // relation_ has been searched
  bool loaded_ = false;
  int hits_ = 0;
  bool filling_ = false;
  TSelectorComboBox* RelationSortComboBox;
  QTableView* RelationBriefRecGrid;
  const QObject* grid_viewport_ = nullptr;
  QScrollBar* RelationScrollBar;
  QPushButton* RelationFullBitBtn;
  QPushButton* RelationAddBitBtn;
  QLineEdit* RelationSortKeyEdit;
  QToolButton* RelationMarkPriorBitBtn;
  QToolButton* RelationMarkNextBitBtn;
};

}  // namespace talum
