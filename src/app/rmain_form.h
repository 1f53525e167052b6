#pragma once
// The main window `TRmainForm`. Created hidden at start; a one-shot start timer
// then runs the start sequence: the log-in loop around the connection dialog,
// the profile, the start resources fetched in one group request, the database
// list, the first database. Afterwards it is the shell of the search: menus
// reached through the menu tool bar and Alt shortcuts, the tool bars in their
// default layout, the status bar, the database selector, help and the about
// box; it refuses to close while an exchange runs and unregisters when it
// closes. Its rules live in plain classes (app/start_resources.h,
// app/start_settings.h, app/database_opener.h, app/shortcuts.h,
// app/main_window_layout.h, app/inactivity_reset.h); it only wires widgets.

#include <QMainWindow>
#include <QTimer>

#include <bitset>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/database_opener.h"
#include "app/main_window_layout.h"
#include "app/qt_main_panels.h"
#include "app/shortcuts.h"
#include "app/start_resources.h"
#include "app/start_settings.h"
#include "reader/order_command.h"
#include "reader/reader_log_in.h"
#include "search/diction_context.h"
#include "search/query_history.h"
#include "search/search_operation.h"
#include "station/result_selection.h"
#include "station/workstation.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace talum {

class BriefListPanel;
class BrowsePanels;
class DictionPanel;
class DisplayPanel;
class IdleMonitor;
class QueryPanel;
class StatusClockPanel;
class TConnectForm;
class THelpForm;
class TLabelForm;
class TSelectorComboBox;
class TDebilForm;
class TQueryForm;
class TSeqSearchForm;
class TComplexSearchForm;
class TIntSearchForm;
class TUnicodeForm;
class TWaitForm;
class TPrintForm;

class TRmainForm : public QMainWindow {
  Q_OBJECT

 public:
  // The windows the main window works with, all created before its start timer fires.
  struct Companions {
    TLabelForm* splash = nullptr;
    TConnectForm* connect = nullptr;
    TWaitForm* wait = nullptr;
    TUnicodeForm* unicode = nullptr;
    ReaderLogIn* registration = nullptr;  // the reader registration window
    ResultWindow* export_window = nullptr;
    ResultWindow* print_window = nullptr;
    OrderCommand* orders = nullptr;       // the order road of the reader services
    TPrintForm* order_printout = nullptr;  // prints the orders a reader wished printed
  };

  explicit TRmainForm(Workstation& workstation, QWidget* parent = nullptr);
  ~TRmainForm() override;

  void SetCompanions(const Companions& companions);

  // Start-up state for the program and its tests.
  bool started() const { return started_; }
  const std::vector<DatabaseEntry>& databases() const { return databases_; }
  const StartResources& startResources() const { return start_resources_; }
  const std::bitset<256>& alphabet() const { return alphabet_; }
  const std::optional<OpenedDatabase>& openedDatabase() const { return opened_; }
  const SearchSettings& openedSearchSettings() const { return opener_.Search(); }
  const StartSettings& startSettings() const { return settings_; }

  TSelectorComboBox* databaseSelector() const { return DBOpenComboBox; }
  TSelectorComboBox* dictionarySelector() const { return DictionComboBox; }
  TSelectorComboBox* querySelector() const { return QueryComboBox; }
  TSelectorComboBox* formatSelector() const { return FormatComboBox; }
  const MainPanels& panels() const { return panels_; }
  // The dictionary page; null until a search kind was first chosen.
  const DictionPanel* dictionPanel() const { return diction_panel_; }
  // The full record display.
  DisplayPanel* displayPanel() const { return display_panel_; }
  QueryPanel* queryPanel() const { return query_panel_; }
  // The rubricator, the relations and the ready-made queries.
  BrowsePanels* browsePanels() const { return browse_panels_; }
  TDebilForm* simpleSearch() const { return debil_form_; }
  TQueryForm* historyWindow() const { return query_form_; }
  TSeqSearchForm* sequentialSearch() const { return seq_form_; }
  TComplexSearchForm* complexSearch() const { return compl_form_; }
  TIntSearchForm* multiSourceSearch() const { return int_form_; }
  QueryHistory& queryHistory() { return query_history_; }
  SearchOperation& searchOperation() { return search_operation_; }
  BriefListPanel* briefPanel() const { return brief_panel_; }
  QLabel* statusPanel(int index) const { return status_panels_[index]; }
  StatusClockPanel* clockPanel() const { return clock_panel_; }
  QAction* menuItem(const std::string& name) const;
  QToolBar* toolBar(ToolBarId bar) const { return tool_bars_.at(bar); }
  QMenu* toolBarMenu() const { return tool_bar_menu_; }
  QMenuBar* menuStrip() const { return MenuStrip; }
  QToolButton* registrationButton() const { return DBRegistrToolButton; }
  // The help window; null until help was first asked for.
  THelpForm* helpForm() const { return help_form_.get(); }

  // The multi-source command (menu item and tool button): the web navigator on
  // the open database's search sites when it lists any, else the multi-source
  // search over its sources.
  void MultiSourceCommand();
  // Opens the database at `index` of the selector, as choosing it does.
  void OpenDatabase(int index);
  // The multi-source search of a database that lists search sites (WNNumb):
  // the web navigator in search mode; ended with OK, the query selector takes
  // its last entry. False (nothing opened) when the open database lists none.
  bool OpenSearchSites();
  // The default tool-bar layout (also the last item of the tool-bar menu).
  void ApplyDefaultLayout();
  // Allows closing and closes (the start sequence's error paths, the end of the program).
  void EndProgram();

  // The current result for the export window: the open database and its highest
  // MFN, completed by `source` with the current query, its hits and the marks.
  using ResultSource = std::function<void(ResultSelection&)>;
  void SetResultSource(ResultSource source) { result_source_ = std::move(source); }
  ResultSelection CurrentResult() const;
  // The export and print menu items and their tool buttons: enabled while the
  // current query has hits (shown only when the profile's Exportable and
  // Printable allow).
  void EnableExport(bool enabled);

 signals:
  // The start sequence has run to its end: logged in, database open.
  void startFinished();
  // The reader has been idle for REGISTRTIMER minutes with the main window in
  // front: the reader registration starts over.
  void registrationResetDue();
  // The window has closed (after unregistering): the program ends.
  void closed();
  // Another reader has logged in: the visit starts over (the query history and
  // the search windows forget the last reader's work).
  void readerChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QMenu* createPopupMenu() override;

 private:
  void BuildMenu();
  void BuildToolBars();
  void BuildStatusBar();
  void BuildBriefList();
  void ConnectSearchRoad();
  void ChainTabOrder();
  void StartTimerTimer();
  bool LogInLoop();
  void ApplyProfile();
  void ShowDatabaseOpened(const OpenedDatabase& opened);
  void FillSearchKinds();
  void DictionComboBoxChange(int index);
  void DBOpenMainMenuItemClick();
  void ExportMainMenuItemClick();
  void PrintMainMenuItemClick();
  void SearchKindMainMenuItemClick();
  void ToolBarsMainMenuItemClick();
  void ShowHelp(bool at_focused_control);
  void InactivityTimerTimer();
  bool RegisterReaderAtStart();
  void DBRegistrToolButtonClick();
  // The order command: enabled while the reader may order from the open database.
  void UpdateOrderCommand();
  void RequestSpeedButtonClick();
  void BeginNewVisit();
  // AutoDebil: the simple search opens by itself.
  void OpenSimpleSearchWhenAsked();
  bool DispatchShortcut(const QKeyEvent* key);
  bool FocusTo(FocusShortcut action);
  // A link of the full display names a database (empty: the current one).
  bool OpenLinkDatabase(const std::string& name);
  void ChooseFormat(const std::string& name);
  int BriefPortionSize() const;

  Workstation& workstation_;
  Companions companions_;
  EngineTermSource term_source_;
  DatabaseOpener opener_;
  QueryHistory query_history_;
  SearchOperation search_operation_;
  StartSettings settings_;
  StartResources start_resources_;
  std::vector<DatabaseEntry> databases_;
  std::bitset<256> alphabet_;
  std::optional<OpenedDatabase> opened_;
  ResultSource result_source_;
  std::unique_ptr<ShortcutTable> shortcuts_;
  std::vector<std::string> leaf_items_;
  std::map<std::string, QAction*> menu_items_;
  std::map<ToolBarId, QToolBar*> tool_bars_;
  bool closing_allowed_ = true;
  bool started_ = false;
  bool logged_out_ = false;

  MainPanels panels_;
  DictionPanel* diction_panel_ = nullptr;
  DisplayPanel* display_panel_ = nullptr;
  QueryPanel* query_panel_ = nullptr;
  BriefListPanel* brief_panel_ = nullptr;
  BrowsePanels* browse_panels_ = nullptr;
  TDebilForm* debil_form_ = nullptr;  // the simple search, a child window
  TQueryForm* query_form_ = nullptr;  // the query history window, a child window
  TSeqSearchForm* seq_form_ = nullptr;  // the sequential search, a child window
  TComplexSearchForm* compl_form_ = nullptr;  // the complex search, a child window
  TIntSearchForm* int_form_ = nullptr;  // the multi-source search, a child window
  QMenu* tool_bar_menu_ = nullptr;
  std::unique_ptr<THelpForm> help_form_;  // made at the first call for help
  QMenuBar* MenuStrip;  // the menus, inside the menu tool bar
  TSelectorComboBox* DBOpenComboBox;
  QToolButton* DBRegistrToolButton;
  QAction* registration_tool_item_;  // the button's place in its bar
  TSelectorComboBox* DictionComboBox;
  TSelectorComboBox* QueryComboBox;
  TSelectorComboBox* FormatComboBox;
  QLabel* status_panels_[4];
  StatusClockPanel* clock_panel_;
  IdleMonitor* idle_monitor_;
  QTimer StartTimer;
  QTimer InactivityTimer;
};

}  // namespace talum
