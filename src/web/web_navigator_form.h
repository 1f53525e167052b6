#pragma once
// The web navigator `TWebNavigatorForm`: a browser window with its own stack and
// visit history that, besides ordinary pages, runs the library's pages of the
// "TALUM:" scheme (web/navigator_commands.h) and lets the reader collect
// results with their check boxes. Display mode opens it on a link of the full
// display; search mode on the database's search sites, and OK hands the
// selection to the main window as a query. The rules are in the plain files
// beside it; this window wires the browser engine to them.

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "web/navigator_commands.h"
#include "web/navigator_names.h"
#include "web/navigator_query.h"
#include "web/navigator_stack.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QUrl;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace talum {

class NavigatorSchemeHandler;
class NavigatorWebPage;
class Workstation;

// What the full display lends the navigator for its pages.
struct NavigatorPageServices {
  std::string work_folder;  // ends with "/"
  // Resolves a page's pictures and TALUM elements into work folder files.
  std::function<std::string(const std::string& html, const std::string& database)> resolve;
  // The script that colours found words in a page.
  std::function<std::string(const std::vector<std::string>& words)> highlight_script;
  // The work folder file of an internal resource of a record, or empty.
  std::function<std::string(const std::string& database, int mfn, int occurrence)> internal_resource;
};

struct NavigatorSite {
  std::string name;
  std::string link;
};

class TWebNavigatorForm : public QDialog {
  Q_OBJECT

 public:
  // Records the query in the main window and runs it; the hit count, or -1.
  using QueryRecorder = std::function<int(const NavigatorQuery&)>;

  TWebNavigatorForm(Workstation& workstation, NavigatorPageServices services, QWidget* parent = nullptr);
  ~TWebNavigatorForm() override;

  // Display mode on `link` ("TALUM:" request, "TALUMFILE:" or any address) with
  // `database` the current one. Start* prepares and shows the page; Open* also
  // runs the window modally.
  void StartDisplayMode(const std::string& link, const std::string& database);
  int OpenDisplayMode(const std::string& link, const std::string& database);
  // Search mode on the sites of the open database; `min_highlight_length` is
  // its MinLKWLight.
  void StartSearchMode(std::vector<NavigatorSite> sites, const std::string& database, int min_highlight_length,
                       QueryRecorder recorder);
  int OpenSearchMode(std::vector<NavigatorSite> sites, const std::string& database, int min_highlight_length,
                     QueryRecorder recorder);

  void Back();
  void Forward();
  void Home();
  void Refresh();
  // Goes to `address` as a link of the navigator's own (the help, a site).
  void Navigate(const std::string& address);

  QWebEngineView* browser() const { return WebBrowser; }
  const NavigatorStack& stack() const { return stack_; }
  const VisitHistory& history() const { return history_; }
  const NavigatorState& state() const { return state_; }
  // The "TALUM:" requests the navigator has served with the server so far.
  int requestsServed() const { return requests_served_; }
  QComboBox* siteSelector() const { return SiteComboBox; }
  QPushButton* okButton() const { return OkButton; }
  QPushButton* displayButton() const { return DisplayButton; }
  QLabel* resultLabel() const { return ResultLabel; }
  QListWidget* historyList() const { return HistoryListWidget; }

 signals:
  // A page has loaded, with its scroll position, check boxes and found words.
  void pageShown();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTools();
  void BuildSearchPanel();
  void BuildHistoryPane();
  void PrepareOpening(const std::string& start, const std::string& database);
  bool Navigation(const QUrl& url, int type, bool main_frame);
  // Collects the check boxes of the page shown, then runs `next`.
  void LeavePage(std::function<void()> next);
  void Serve(const std::string& address, const std::string& post_data, bool push);
  void ShowPage(const std::string& address, const std::string& html);
  void LoadOrdinary(const QUrl& url);
  void ShowEntry(const StackEntry& entry);
  void PageLoaded(bool ok);
  void ShowNotice(int message);
  void OpenLocalFile(const std::string& path);
  std::string Context() const;
  void RestoreContext(const std::string& context);
  void FillHistoryList();
  void HistoryEntryActivated(int row);
  void SiteChosen(int index);
  void OkClick();
  void UpdateButtons();

  Workstation& workstation_;
  NavigatorPageServices services_;
  NavigatorNames names_;
  std::unique_ptr<NavigatorCommands> commands_;
  NavigatorState state_;
  NavigatorStack stack_;
  VisitHistory history_;
  std::vector<NavigatorSite> sites_;
  QueryRecorder recorder_;
  bool search_mode_ = false;
  std::string last_start_;
  std::string current_address_;  // the current request
  std::string current_post_;
  // Set while a page comes from back, forward, refresh or the history: it is
  // not pushed again, and it gets its scroll position back.
  bool moving_ = false;
  std::optional<std::pair<int, int>> scroll_to_;
  bool visit_pending_ = false;  // the page being shown is a new visit
  std::vector<std::string> highlight_words_;
  int requests_served_ = 0;

  QWebEngineProfile* profile_;
  NavigatorSchemeHandler* handler_;
  NavigatorWebPage* page_;
  QWebEngineView* WebBrowser;
  QToolButton* BackToolButton;
  QToolButton* ForwardToolButton;
  QToolButton* StopToolButton;
  QToolButton* RefreshToolButton;
  QToolButton* HomeToolButton;
  QToolButton* HistoryToolButton;
  QToolButton* HelpToolButton;
  QWidget* SearchPanel;
  QLabel* SiteLabel;
  QComboBox* SiteComboBox;
  QPushButton* DisplayButton;
  QLabel* ResultLabel;
  QWidget* HistoryPane;
  QListWidget* HistoryListWidget;
  QPushButton* DeleteHistoryButton;
  QPushButton* DeleteAllHistoryButton;
  QComboBox* HistorySortComboBox;
  QLabel* StatusLabel;
  QPushButton* OkButton;
  QPushButton* CloseButton;
};

}  // namespace talum
