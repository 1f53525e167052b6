#pragma once
// The query area of the main window: the term grid (terms taken from the
// dictionary, typed, dropped, or "#N" references to earlier queries), the
// operator, truncation, qualifier and narrowing choices, the search button
// with the result label, and the hint box. A search builds the query
// (search/query_builder.h), runs the search operation, records the query in the
// history and adds it to the query selector, whose change handler then shows
// the results. With the restriction ticked, the search is limited to the
// years and dates of entry of the restriction window.

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "search/query_builder.h"
#include "search/query_history.h"
#include "search/query_terms.h"
#include "search/result_cache.h"
#include "search/search_operation.h"
#include "search/search_recorder.h"
#include "search/search_settings.h"
#include "station/workstation.h"

class QButtonGroup;
class QCheckBox;
class QDropEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QAbstractItemView;
class QTableWidget;
class QToolButton;
class QWidget;

namespace talum {

class TOgrForm;
class TSelectorComboBox;

class QueryPanel : public QObject {
  Q_OBJECT

 public:
  struct Widgets {
    QWidget* area;                  // QueryArea; the panel adds its controls to its layout
    QTableWidget* terms;            // TermGrid
    TSelectorComboBox* qualifiers;  // CvalifComboBox
    QPushButton* run;               // RunQueryBitBtn
    TSelectorComboBox* queries;     // QueryComboBox
    QTableWidget* dictionary;       // DictionStringGrid: terms are taken and dragged from it
    QAbstractItemView* brief;       // BriefRecGrid: a term dropped there is searched at once
  };
  struct Hooks {
    // The term of the dictionary's selected row; none when no row shows one.
    std::function<std::optional<std::string>()> dictionary_term;
    // Records asked for by a search: visible brief rows x MaxBriefPortion.
    std::function<int()> portion_size;
    // A link names a database (empty: the current one): opens it unless it is
    // current; false, after telling the reader, when it is not in the list.
    std::function<bool(const std::string& database)> open_database;
    // A link names a display format: the format selector chooses it.
    std::function<void(const std::string& format)> choose_format;
    // A window that borrows the dictionary takes its terms instead: true when it took this one.
    std::function<bool(const std::string& term)> divert_term;
  };

  QueryPanel(Workstation& workstation, QueryHistory& history, SearchOperation& search, const Widgets& widgets,
             Hooks hooks, QObject* parent);

  // A database was opened with these search settings (they live as long as the opener).
  void SetDatabase(const std::string& name, const SearchSettings& settings);
  // SearchHint of the profile.
  void SetSearchHint(bool on) { search_hint_ = on; }
  // The query selector again: every history row of the current database,
  // the last selected and shown.
  void RebuildQuerySelector();
  // The search kind changed (-1: none): operators offered, truncation, the
  // typing hint armed, the terms cleared except references.
  void SetKind(int index);

  // Puts a term into the first empty row with the current prefix and qualifier.
  void TakeTerm(const std::string& term);
  // Clears every term (references kept when asked) and gives every row the
  // current prefix and qualifier.
  void ClearTerms(bool keep_references);
  void DeleteTerm();
  // The restriction button, or ticking its check box: the check box ends
  // ticked when the reader ends the window with OK.
  void OpenRestriction();
  // The search button.
  void RunQuery();
  // A link of the full display asks for a search.
  void RunLinkQuery(const QString& database, const QString& format, const QString& expression);
  // The delete button of the query history window: every query forgotten.
  void ClearHistory();
  // A search window's search, recorded in the history and shown as the
  // current query; a failure empties the result. The hit count, or -1 when
  // the search failed or the reader kept a full history.
  int RecordSearch(const SearchRecord& record);
  // A result already at hand (the relations list's) as a new query: a free
  // row first, then its database opened when it is not the current one. The
  // history row, or 0 when the reader kept a full history or the database
  // could not be opened.
  int AdoptQuery(QueryRow row, SearchPortion portion);

  // The terms of the grid, row 1 on.
  std::vector<QueryTerm> Terms() const;
  QString resultText() const;
  bool happyShown() const;
  bool sadShown() const;
  QPlainTextEdit* hintBox() const { return HintMemo; }
  TSelectorComboBox* narrowSelector() const { return NarrowComboBox; }
  QCheckBox* restrictionBox() const { return OgrCheckBox; }
  TOgrForm* restrictionWindow() const { return ogr_form_; }
  QButtonGroup* operatorGroup() const { return logic_buttons_; }
  QButtonGroup* truncationGroup() const { return tranc_buttons_; }
  // The area's controls in the order Tab visits them: the term buttons, the
  // terms, the operators, the truncation, the narrowing, the qualifiers, the
  // restriction and the search button.
  std::vector<QWidget*> TabStops() const;

  // Shows `hits` in the result label with the happy (hits > 0) or sad picture.
  void ShowResult(int hits);
  // Empties the result label, drops the pictures and hides the hint box.
  void ClearResult();

 signals:
  // A search has fetched the first portion of query `query`: the brief list
  // takes it as its cache before the query is shown.
  void portionFetched(int query, int hits, const talum::SearchPortion& portion);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  QueryOptions Options() const;
  std::string CurrentPrefix() const;
  int CurrentQualifier() const;
  void WriteTerms(const std::vector<QueryTerm>& rows);
  void SetRow(int row, const std::string& text, const std::string& prefix, int qualifier);
  // Fills history row `number` and shows the query as the current one.
  void AddQuery(int number, QueryRow row, SearchPortion portion);
  void NoCurrentQuery();
  void RebuildNarrowItems();
  void ShowHint(const std::vector<std::string>& lines, QPoint corner, bool lower_right);
  void HideHint();
  void TermTyped(int row);
  // `editor`: the key was pressed in the cell editor; null for the grid itself.
  bool TermGridKey(QKeyEvent* key, QLineEdit* editor);
  bool EditorEvent(QObject* editor, QEvent* event);
  void LeavingTerms();
  bool DropTerm(QDropEvent* drop, QWidget* target);
  // The term a drag brings: one a panel of a workstation offers (a rubric's
  // code), or the term column of the dictionary's row; none for other drags.
  std::optional<std::string> DroppedTerm(const QDropEvent& drop) const;
  void CvalifComboBoxChange(int index);

  Workstation& workstation_;
  QueryHistory& history_;
  SearchOperation& search_;
  Widgets widgets_;
  Hooks hooks_;
  EngineTermExpansion expansion_;
  SearchRecorder recorder_;
  QueryWords words_;
  const SearchSettings* settings_ = nullptr;
  std::string database_;
  int kind_ = -1;
  bool search_hint_ = true;
  bool hint_armed_ = false;
  bool truncate_choice_ = true;  // the reader's choice, kept while a kind allows no truncation
  bool filling_ = false;

  QPushButton* SelectTermBitBtn = nullptr;
  QPushButton* DeleteTermBitBtn = nullptr;
  QPushButton* ClearTermBitBtn = nullptr;
  QGroupBox* LogicGroup = nullptr;
  QButtonGroup* logic_buttons_ = nullptr;
  QGroupBox* TrancGroup = nullptr;
  QButtonGroup* tranc_buttons_ = nullptr;
  TSelectorComboBox* NarrowComboBox = nullptr;
  QCheckBox* OgrCheckBox = nullptr;
  QToolButton* OgrSpeedButton = nullptr;
  TOgrForm* ogr_form_ = nullptr;
  QLabel* ResultLabel = nullptr;
  QLabel* ResultImage = nullptr;
  QPlainTextEdit* HintMemo = nullptr;
  QWidget* terms_viewport_ = nullptr;
  QWidget* brief_viewport_ = nullptr;
  int shown_picture_ = 0;  // 1 happy, -1 sad, 0 none
};

}  // namespace talum
