/*
 * Runs the navigator dialog: a web view whose navigator pages are made by NavigatorCommands and
 * handed to the scheme handler, in display mode or in search mode with sites and a Display button.
 * Each navigation the engine asks for goes to Navigation, which declines it and replays it from
 * the event loop through LeavePage, so the ticks of the page being left are read first. Served
 * pages are pushed in Serve and other pages in PageLoaded; moving_, visit_pending_ and scroll_to_
 * carry state between the two. PrepareOpening creates commands_ and must run before anything is
 * served.
 */
#include "web/web_navigator_form.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "output/qt_mnemonics.h"
#include "station/message_numbers.h"
#include "station/qt_window_passes.h"
#include "station/workstation.h"
#include "web/navigator_guard.h"
#include "web/navigator_messages.h"
#include "web/navigator_request.h"
#include "web/qt_navigator_page.h"

namespace talum {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string Utf8(const QString& text) { return text.toStdString(); }
// The fully encoded form is what the stack, the history and the TALUM checks see, so the same
// address is always compared in the same spelling.
std::string Address(const QUrl& url) { return Utf8(url.toString(QUrl::FullyEncoded)); }

QUrl PageUrl(const std::string& address) {
  // An address from which TalumFilePath takes a path becomes a file URL of that path; any other
  // text is parsed as a URL as it stands.
  if (const std::optional<std::string> path = TalumFilePath(address)) return QUrl::fromLocalFile(Text(*path));
  return QUrl(Text(address));
}

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  button->setIcon(parent->style()->standardIcon(icon));
  // StrongFocus lets both Tab and a click give the button focus, so the tab order chain set in the
  // constructor reaches it.
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

}  // namespace

TWebNavigatorForm::TWebNavigatorForm(Workstation& workstation, NavigatorPageServices services, QWidget* parent)
    : QDialog(parent), workstation_(workstation), services_(std::move(services)) {
  setObjectName("WebNavigatorForm");
  setWindowTitle("@89");
  // A profile of its own: the pages' scheme is served by this window only.
  profile_ = new QWebEngineProfile(this);
  // The handler is a child of the profile, so it lives exactly as long as the profile.
  handler_ = new NavigatorSchemeHandler(profile_);
  // Both schemes need a handler, so that following them is a navigation the
  // window decides on; "TALUMFILE:" is never served.
  profile_->installUrlSchemeHandler("talum", handler_);
  profile_->installUrlSchemeHandler("talumfile", handler_);
  QWebEngineScript form_script;
  form_script.setName("talum-form-posts");
  form_script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  form_script.setWorldId(QWebEngineScript::MainWorld);
  form_script.setRunsOnSubFrames(true);
  form_script.setSourceCode(FormPostAsGetScript());
  // Injected at document creation in the main world and in subframes, so the forms of each page
  // and frame are changed before the page's own scripts run.
  profile_->scripts()->insert(form_script);

  WebBrowser = new QWebEngineView(this);
  WebBrowser->setObjectName("WebBrowser");
  WebBrowser->setAccessibleName(Text(workstation_.Message(msg::kNavigatorView)));
  // The page is a child of the view, and its hook sends each navigation request to Navigation,
  // whose result decides whether the engine follows it.
  page_ = new NavigatorWebPage(profile_, WebBrowser, [this](const QUrl& url, QWebEnginePage::NavigationType type,
                                                            bool main_frame) {
    return Navigation(url, static_cast<int>(type), main_frame);
  });
  // Lets pages with local content load file URLs, which the pictures of the work folder are.
  page_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  WebBrowser->setPage(page_);
  connect(page_, &QWebEnginePage::loadFinished, this, &TWebNavigatorForm::PageLoaded);

  BuildTools();
  BuildSearchPanel();
  BuildHistoryPane();
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName("StatusLabel");
  connect(page_, &QWebEnginePage::linkHovered, StatusLabel, &QLabel::setText);
  OkButton = new QPushButton("@47", this);
  OkButton->setObjectName("OkButton");
  CloseButton = new QPushButton("@92", this);
  CloseButton->setObjectName("CloseButton");
  // With auto-default off, none of these buttons becomes the default button on focus, so Enter
  // does not press whichever button last had focus.
  for (QPushButton* button : {OkButton, CloseButton, DisplayButton, DeleteHistoryButton, DeleteAllHistoryButton})
    button->setAutoDefault(false);
  connect(OkButton, &QPushButton::clicked, this, &TWebNavigatorForm::OkClick);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* tools = new QHBoxLayout;
  for (QToolButton* button : {BackToolButton, ForwardToolButton, StopToolButton, RefreshToolButton, HomeToolButton,
                              HistoryToolButton, HelpToolButton})
    tools->addWidget(button);
  tools->addStretch(1);
  auto* middle = new QHBoxLayout;
  middle->addWidget(HistoryPane);
  middle->addWidget(WebBrowser, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(StatusLabel, 1);
  bottom->addWidget(OkButton);
  bottom->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(SearchPanel);
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);
  resize(900, 650);

  LocaliseWindow(this, workstation_.catalogue());
  AddMnemonics({SiteLabel, DisplayButton, OkButton, CloseButton, DeleteHistoryButton, DeleteAllHistoryButton});
  ApplyFontFace(this, ResolveFontFace(Text(workstation_.files().fonts.face)));
  // The local file's DESKTOP History shows the history pane from the start.
  HistoryToolButton->setChecked(workstation_.config().desktop_history);
  HistoryPane->setVisible(workstation_.config().desktop_history);
  // A single chain from the tool buttons through the site list and the view to the bottom buttons.
  setTabOrder(BackToolButton, ForwardToolButton);
  setTabOrder(ForwardToolButton, StopToolButton);
  setTabOrder(StopToolButton, RefreshToolButton);
  setTabOrder(RefreshToolButton, HomeToolButton);
  setTabOrder(HomeToolButton, HistoryToolButton);
  setTabOrder(HistoryToolButton, HelpToolButton);
  setTabOrder(HelpToolButton, SiteComboBox);
  setTabOrder(SiteComboBox, DisplayButton);
  setTabOrder(DisplayButton, WebBrowser);
  setTabOrder(WebBrowser, OkButton);
  setTabOrder(OkButton, CloseButton);
  // With the stack still empty, Back, Forward and Home all start disabled.
  UpdateButtons();
}

TWebNavigatorForm::~TWebNavigatorForm() {
  // The page goes before the profile it was made with.
  WebBrowser->setPage(nullptr);
  delete page_;
}

void TWebNavigatorForm::BuildTools() {
  BackToolButton = ToolButton(this, "BackToolButton", Text(workstation_.Message(msg::kBack)), QStyle::SP_ArrowBack);
  ForwardToolButton =
      ToolButton(this, "ForwardToolButton", Text(workstation_.Message(msg::kForward)), QStyle::SP_ArrowForward);
  StopToolButton = ToolButton(this, "StopToolButton", Text(workstation_.Message(msg::kStop)), QStyle::SP_BrowserStop);
  RefreshToolButton =
      ToolButton(this, "RefreshToolButton", Text(workstation_.Message(msg::kRefresh)), QStyle::SP_BrowserReload);
  HomeToolButton = ToolButton(this, "HomeToolButton", Text(workstation_.Message(msg::kHome)), QStyle::SP_DirHomeIcon);
  HistoryToolButton =
      ToolButton(this, "HistoryToolButton", Text(workstation_.Message(msg::kHistory)), QStyle::SP_FileDialogDetailedView);
  HistoryToolButton->setCheckable(true);
  HelpToolButton =
      ToolButton(this, "HelpToolButton", Text(workstation_.Message(msg::kHelp)), QStyle::SP_MessageBoxQuestion);
  connect(BackToolButton, &QToolButton::clicked, this, &TWebNavigatorForm::Back);
  connect(ForwardToolButton, &QToolButton::clicked, this, &TWebNavigatorForm::Forward);
  connect(StopToolButton, &QToolButton::clicked, this, [this] { page_->triggerAction(QWebEnginePage::Stop); });
  connect(RefreshToolButton, &QToolButton::clicked, this, &TWebNavigatorForm::Refresh);
  connect(HomeToolButton, &QToolButton::clicked, this, &TWebNavigatorForm::Home);
  // The list is refilled on each load only while the pane is visible, so showing the pane refills
  // it here.
  connect(HistoryToolButton, &QToolButton::toggled, this, [this](bool on) {
    HistoryPane->setVisible(on);
    if (on) FillHistoryList();
  });
  connect(HelpToolButton, &QToolButton::clicked, this, [this] { Navigate(names_.help_url); });
  // The keys of every browser: Alt+Left, Alt+Right, F5, Alt+Home.
  new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this, this, &TWebNavigatorForm::Back);
  new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this, this, &TWebNavigatorForm::Forward);
  new QShortcut(QKeySequence(Qt::Key_F5), this, this, &TWebNavigatorForm::Refresh);
  new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Home), this, this, &TWebNavigatorForm::Home);
  // Escape closes the window from a page too, which keeps every key it is given.
  new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QDialog::reject);
}

void TWebNavigatorForm::BuildSearchPanel() {
  SearchPanel = new QWidget(this);
  SearchPanel->setObjectName("SearchPanel");
  SiteLabel = new QLabel("@7", SearchPanel);
  SiteLabel->setObjectName("SiteLabel");
  SiteComboBox = new QComboBox(SearchPanel);
  SiteComboBox->setObjectName("SiteComboBox");
  SiteComboBox->setAccessibleName(Text(workstation_.Message(msg::kSearchSite)));
  SiteLabel->setBuddy(SiteComboBox);
  DisplayButton = new QPushButton("@89", SearchPanel);
  DisplayButton->setObjectName("DisplayButton");
  // The button stays disabled until OkClick finds hits; eventFilter disables it again when it
  // loses focus.
  DisplayButton->setEnabled(false);
  DisplayButton->installEventFilter(this);
  ResultLabel = new QLabel(SearchPanel);
  ResultLabel->setObjectName("ResultLabel");
  auto* layout = new QHBoxLayout(SearchPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(SiteLabel);
  layout->addWidget(SiteComboBox, 1);
  layout->addWidget(DisplayButton);
  layout->addWidget(ResultLabel);
  // activated fires only on the reader's choice, so filling the list in StartSearchMode does not
  // navigate.
  connect(SiteComboBox, &QComboBox::activated, this, &TWebNavigatorForm::SiteChosen);
  // Display closes the dialog as accepted, which becomes the result of exec in OpenSearchMode.
  connect(DisplayButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TWebNavigatorForm::BuildHistoryPane() {
  HistoryPane = new QWidget(this);
  HistoryPane->setObjectName("HistoryPane");
  HistoryListWidget = new QListWidget(HistoryPane);
  HistoryListWidget->setObjectName("HistoryListWidget");
  HistoryListWidget->setAccessibleName(Text(workstation_.Message(msg::kHistory)));
  DeleteHistoryButton = new QPushButton("@32", HistoryPane);
  DeleteHistoryButton->setObjectName("DeleteHistoryButton");
  DeleteAllHistoryButton = new QPushButton("@1265", HistoryPane);
  DeleteAllHistoryButton->setObjectName("DeleteAllHistoryButton");
  HistorySortComboBox = new QComboBox(HistoryPane);
  HistorySortComboBox->setObjectName("HistorySortComboBox");
  HistorySortComboBox->setAccessibleName(Text(workstation_.Message(msg::kHistorySort)));
  // The item order must match HistoryOrder's enumerators, because the chosen index is cast to
  // HistoryOrder when sorting.
  HistorySortComboBox->addItems({"Время", "Название", "Адрес", "Посещения"});
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DeleteHistoryButton);
  buttons->addWidget(DeleteAllHistoryButton);
  auto* layout = new QVBoxLayout(HistoryPane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(HistorySortComboBox);
  layout->addWidget(HistoryListWidget, 1);
  layout->addLayout(buttons);
  HistoryPane->setMaximumWidth(260);
  // A click on an entry goes to its page, and so does Enter (the list's own
  // activation would want a double click).
  connect(HistoryListWidget, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { HistoryEntryActivated(HistoryListWidget->row(item)); });
  // The filter turns Enter on the list into the same activation as a click.
  HistoryListWidget->installEventFilter(this);
  connect(DeleteHistoryButton, &QPushButton::clicked, this, [this] {
    // List rows follow history_.entries() one to one. max turns "no current row" (-1) into row 0,
    // and Remove ignores an index past the end, so an empty history stays as it is.
    history_.Remove(static_cast<size_t>(std::max(0, HistoryListWidget->currentRow())));
    FillHistoryList();
  });
  connect(DeleteAllHistoryButton, &QPushButton::clicked, this, [this] {
    history_.Clear();
    FillHistoryList();
  });
  connect(HistorySortComboBox, &QComboBox::activated, this, [this](int index) {
    history_.Sort(static_cast<HistoryOrder>(index));
    FillHistoryList();
  });
}

// ---- Opening

void TWebNavigatorForm::PrepareOpening(const std::string& start, const std::string& database) {
  // Names are read again on each opening, and the history's title length follows them.
  names_ = NavigatorNames::Read(workstation_.profile());
  history_.SetMaxTitleLength(names_.max_title_length);
  if (!commands_) {
    NavigatorHooks hooks;
    hooks.export_file = [this](bool text_kind) {
      // The kind picks the file filter; a cancelled dialog gives an empty name.
      const QString filter = text_kind ? "(*.TXT)" : "ISO-файлы (*.ISO)";
      return Utf8(QFileDialog::getSaveFileName(this, Text(workstation_.Message(msg::kSaveToFile)),
                                               Text(services_.work_folder), filter));
    };
    hooks.internal_resource = services_.internal_resource;
    // Created only once, on the first opening, with the names read then.
    commands_ = std::make_unique<NavigatorCommands>(workstation_, names_, services_.work_folder, std::move(hooks));
  }
  // Ticked results never carry over from one opening to the next.
  state_.selected.Clear();
  // Opening again with the same start keeps the stack and history, so the reader returns to where
  // they were. A different start clears both and takes the new database.
  if (start != last_start_) {
    stack_.Clear();
    history_.Clear();
    state_.database = database;
    last_start_ = start;
  }
  // Otherwise the database of an earlier opening stays unless none was set.
  if (state_.database.empty()) state_.database = database;
}

void TWebNavigatorForm::StartDisplayMode(const std::string& link, const std::string& database) {
  search_mode_ = false;
  setWindowTitle(Text(workstation_.Message(msg::kNavigatorView)));
  SearchPanel->hide();
  OkButton->hide();
  PrepareOpening(link, database);
  // Display mode always navigates to the link, even when the stack is kept.
  Navigate(link);
  show();
}

int TWebNavigatorForm::OpenDisplayMode(const std::string& link, const std::string& database) {
  StartDisplayMode(link, database);
  return exec();
}

void TWebNavigatorForm::StartSearchMode(std::vector<NavigatorSite> sites, const std::string& database,
                                        int min_highlight_length, QueryRecorder recorder) {
  search_mode_ = true;
  setWindowTitle(Text(workstation_.Message(msg::kNavigatorSearch)));
  SearchPanel->show();
  OkButton->show();
  sites_ = std::move(sites);
  recorder_ = std::move(recorder);
  state_.min_highlight_length = min_highlight_length;
  SiteComboBox->clear();
  for (const NavigatorSite& site : sites_) SiteComboBox->addItem(Text(site.name));
  DisplayButton->setEnabled(false);
  ResultLabel->clear();
  // With no sites the start is empty, so nothing is loaded.
  const std::string start = sites_.empty() ? std::string() : sites_.front().link;
  PrepareOpening(start, database);
  // Navigates only when the stack is empty, that is, on a first opening or when PrepareOpening
  // cleared it for a new start; otherwise the page shown before stays.
  if (stack_.size() == 0 && !start.empty()) Navigate(start);
  show();
  WebBrowser->setFocus();
}

int TWebNavigatorForm::OpenSearchMode(std::vector<NavigatorSite> sites, const std::string& database,
                                      int min_highlight_length, QueryRecorder recorder) {
  StartSearchMode(std::move(sites), database, min_highlight_length, std::move(recorder));
  return exec();
}

void TWebNavigatorForm::SiteChosen(int index) {
  if (index < 0 || static_cast<size_t>(index) >= sites_.size()) return;
  stack_.Clear();
  history_.Clear();
  // last_start_ becomes this site's link, so a later opening whose first site differs clears the
  // stack and history again.
  last_start_ = sites_[static_cast<size_t>(index)].link;
  Navigate(last_start_);
}

// ---- Navigation

void TWebNavigatorForm::Navigate(const std::string& address) {
  if (IsTalumAddress(address)) {
    // TALUM requests are made by the commands once the page being left has reported its check
    // boxes.
    LeavePage([this, address] { Serve(address, {}, true); });
    return;
  }
  if (const std::optional<std::string> path = TalumFilePath(address)) {
    // A TALUMFILE address opens its file at once, without reading the current page's boxes.
    OpenLocalFile(*path);
    return;
  }
  LeavePage([this, address] { LoadOrdinary(PageUrl(address)); });
}

bool TWebNavigatorForm::Navigation(const QUrl& url, int type, bool main_frame) {
  // The navigator's own loads: the pages it made (the handler serves only
  // those), the files it shows, and addresses it was sent to.
  if (type == QWebEnginePage::NavigationTypeTyped) return true;
  // page_->load arrives here as a typed navigation and is let through. A link click is declined
  // and replayed through LeavePage and page_->load, so it passes on its second arrival.
  const std::string address = Address(url);
  // Whether the current page may make requests depends on its address, the work folder and the
  // sites' links, gathered by the lambda called in place.
  const bool may_request = PageMayRequest(Address(page_->url()), services_.work_folder, [this] {
    std::vector<std::string> links;
    for (const NavigatorSite& site : sites_) links.push_back(site.link);
    return links;
  }());
  if (const std::optional<std::string> path = TalumFilePath(address)) {
    if (!may_request) {
      ShowNotice(msg::kPageMayNotRequest);
    } else {
      // Opened from the event loop once this call has returned; declining the navigation keeps the
      // engine from loading the TALUMFILE address itself.
      QTimer::singleShot(0, this, [this, path = *path] { OpenLocalFile(path); });
    }
    return false;
  }
  if (address == "about:blank") return true;
  // "about:blank#" (a page's own anchor on the empty page) writes the current
  // answer page again.
  if (address.starts_with("about:blank#")) {
    // Shows the current entry's saved HTML again; nothing happens when the entry has none, as with
    // a reload page or an ordinary page.
    QTimer::singleShot(1, this, [this] {
      if (const StackEntry* current = stack_.Current(); current && current->html)
        ShowPage(current->address, *current->html);
    });
    return false;
  }
  // A frame loads what its page says, but never a request of the navigator.
  if (!main_frame) return !IsTalumAddress(address);
  // A reload goes through Refresh, so the stack and a TALUM page's server request are handled the
  // navigator's way.
  if (type == QWebEnginePage::NavigationTypeReload) {
    QTimer::singleShot(0, this, &TWebNavigatorForm::Refresh);
    return false;
  }
  if (IsTalumAddress(address) && !may_request) {
    ShowNotice(msg::kPageMayNotRequest);
    return false;
  }
  // Acted on once the engine's call has returned: the check boxes of the
  // page being left are read first, and a request may ask the server.
  QTimer::singleShot(0, this, [this, address] {
    if (IsTalumAddress(address))
      LeavePage([this, address] { Serve(address, {}, true); });
    else
      LeavePage([this, url = PageUrl(address)] { LoadOrdinary(url); });
  });
  // Each main-frame navigation that reaches this point is declined, and the navigator replays it
  // itself.
  return false;
}

void TWebNavigatorForm::LeavePage(std::function<void()> next) {
  if (StackEntry* current = stack_.Current()) {
    const QPointF scroll = page_->scrollPosition();
    // The scroll position is saved on the entry being left, so Back and Forward can restore it.
    current->scroll_x = static_cast<int>(scroll.x());
    current->scroll_y = static_cast<int>(scroll.y());
  }
  // With no page loaded yet there are no boxes to read, so the next step runs at once.
  if (page_->url().isEmpty()) {
    next();
    return;
  }
  page_->runJavaScript(CheckBoxesScript(), [this, next = std::move(next)](const QVariant& result) {
    std::vector<PageCheckBox> boxes;
    // A reply that is not a JSON list gives no boxes, and the selection stays unchanged.
    for (const QJsonValue& box : QJsonDocument::fromJson(result.toString().toUtf8()).array()) {
      const QJsonArray parts = box.toArray();
      boxes.push_back({Utf8(parts.at(0).toString()), Utf8(parts.at(1).toString()), parts.at(2).toBool()});
    }
    state_.selected.Collect(boxes, state_.check_name);
    // Runs inside the script's callback, so the selection is up to date before the next page is
    // made or the query is composed.
    next();
  });
}

void TWebNavigatorForm::Serve(const std::string& address, const std::string& post_data, bool push) {
  current_address_ = address;
  // Post data beginning with "?" counts as none.
  current_post_ = post_data.starts_with("?") ? std::string() : post_data;
  const NavigatorRequest request = ReadNavigatorRequest(address, current_post_, names_);
  // The wait cursor covers the commands' work, which runs on this thread.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const NavigatorPage page = commands_->Serve(request, state_);
  ++requests_served_;
  QApplication::restoreOverrideCursor();
  switch (page.kind) {
    case NavigatorPage::Kind::kNavigate:
      // The navigator's own answer (a command 0 or the page after an entry),
      // from the event loop: a command 0 that names another one does not nest.
      QTimer::singleShot(0, this, [this, target = page.target, push] {
        if (IsTalumAddress(target))
          Serve(target, {}, push);
        else
          LoadOrdinary(PageUrl(target));
      });
      return;
    case NavigatorPage::Kind::kOpenFile:
      OpenLocalFile(page.target);
      return;
    case NavigatorPage::Kind::kMove:
      // 0 goes home, 1 forward and 2 back; any other value does nothing.
      QTimer::singleShot(0, this, [this, move = page.move] {
        if (move == 0) Home();
        if (move == 1) Forward();
        if (move == 2) Back();
      });
      return;
    case NavigatorPage::Kind::kUnchanged:
      return;
    case NavigatorPage::Kind::kPage:
      break;
  }
  // The resolve hook, when set, rewrites the page's HTML for its database before it is shown or
  // saved.
  const std::string html = services_.resolve ? services_.resolve(page.html, page.database) : page.html;
  const bool reload = request.Value(names_.Name(NavParam::kReload)) == "1";
  // A RELOAD=1 page is pushed without HTML, so going back to it serves it anew. Pages served from
  // Back, Forward or Refresh arrive with push false and add no entry.
  if (push)
    stack_.Push({address, current_post_, reload, reload ? std::nullopt : std::optional<std::string>(html), 0, 0,
                 Context()});
  // Only pushed pages are recorded as visits when they load.
  visit_pending_ = push;
  highlight_words_ = page.highlight_words;
  ShowPage(address, html);
}

void TWebNavigatorForm::ShowPage(const std::string& address, const std::string& html) {
  // Pictures of the page are files of the work folder.
  const std::string base = "<base href=\"" + Utf8(QUrl::fromLocalFile(Text(services_.work_folder)).toString()) + "\">";
  const QUrl url = PageUrl(address);
  // The offer must be in place before load, because the engine's request for the URL is answered
  // from it once.
  handler_->Offer(url, QByteArray::fromStdString(base + html));
  page_->load(url);
}

void TWebNavigatorForm::LoadOrdinary(const QUrl& url) {
  current_address_ = Address(url);
  current_post_.clear();
  // Ordinary pages get no highlighting.
  highlight_words_.clear();
  page_->load(url);
}

void TWebNavigatorForm::OpenLocalFile(const std::string& path) {
  // When WorkFolderFile gives no file, a notice is shown on the current page and nothing loads.
  const std::optional<std::string> file = WorkFolderFile(path, services_.work_folder);
  if (!file) {
    ShowNotice(msg::kFileOutsideWorkFolder);
    return;
  }
  LoadOrdinary(QUrl::fromLocalFile(Text(*file)));
}

void TWebNavigatorForm::ShowNotice(int message) {
  // The notice lives only in the page shown now and goes away when the next page loads.
  page_->runJavaScript(PageNoticeScript(Text(workstation_.Message(message))));
}

void TWebNavigatorForm::PageLoaded(bool ok) {
  // A navigation the navigator took over ends the page's own load unfinished;
  // the page shown stays as it was.
  if (!ok) return;
  const std::string address = Address(page_->url());
  // Pages the engine loaded are pushed here, except when the stack is only being moved through.
  // TALUM pages were pushed in Serve, and about:blank never is.
  if (!moving_ && !IsTalumAddress(address) && address != "about:blank") {
    stack_.Push({address, {}, false, std::nullopt, 0, 0, Context()});
    visit_pending_ = true;
  }
  // The visit is told with the page's title, known once it is shown.
  if (visit_pending_) history_.Visit(current_address_, current_post_, Utf8(page_->title()), Context());
  visit_pending_ = false;
  moving_ = false;
  if (scroll_to_) {
    page_->runJavaScript(QStringLiteral("window.scrollTo(%1,%2)").arg(scroll_to_->first).arg(scroll_to_->second));
    scroll_to_.reset();
  }
  QStringList values;
  for (const std::string& text : state_.selected.texts()) values << Text(text);
  // The results ticked so far are ticked again on each page that shows their boxes.
  page_->runJavaScript(TickBoxesScript(Text(state_.check_name), values));
  if (!highlight_words_.empty() && services_.highlight_script)
    page_->runJavaScript(Text(services_.highlight_script(highlight_words_)));
  if (HistoryPane->isVisible()) FillHistoryList();
  UpdateButtons();
  // Reported once the scripts above have run.
  page_->runJavaScript(QStringLiteral("0"), [this](const QVariant&) { emit pageShown(); });
}

// ---- Stack

void TWebNavigatorForm::ShowEntry(const StackEntry& entry) {
  // moving_ stops PageLoaded from pushing the entry again; scroll_to_ is applied once the page has
  // loaded.
  moving_ = true;
  scroll_to_ = std::make_pair(entry.scroll_x, entry.scroll_y);
  // The entry's check name and database are restored before serving, so the commands work in the
  // entry's context.
  RestoreContext(entry.context);
  if (!IsTalumAddress(entry.address)) {
    LoadOrdinary(PageUrl(entry.address));
  } else if (entry.html && !entry.reload) {
    current_address_ = entry.address;
    current_post_ = entry.post_data;
    highlight_words_.clear();
    ShowPage(entry.address, *entry.html);
  } else {
    Serve(entry.address, entry.post_data, false);
  }
  UpdateButtons();
}

void TWebNavigatorForm::Back() {
  if (!stack_.CanGoBack()) return;
  // The position moves only inside the callback, after the boxes of the page being left are read;
  // the check before it avoids reading boxes when there is nowhere to go.
  LeavePage([this] {
    if (const StackEntry* entry = stack_.Back()) ShowEntry(StackEntry(*entry));
  });
}

void TWebNavigatorForm::Forward() {
  if (!stack_.CanGoForward()) return;
  LeavePage([this] {
    if (const StackEntry* entry = stack_.Forward()) ShowEntry(StackEntry(*entry));
  });
}

void TWebNavigatorForm::Home() {
  if (stack_.size() == 0) return;
  LeavePage([this] {
    if (const StackEntry* entry = stack_.Home()) ShowEntry(StackEntry(*entry));
  });
}

void TWebNavigatorForm::Refresh() {
  StackEntry* current = stack_.Current();
  if (!current) return;
  const StackEntry entry = *current;
  moving_ = true;
  // The page keeps its present scroll position across the refresh.
  scroll_to_ = std::make_pair(static_cast<int>(page_->scrollPosition().x()), static_cast<int>(page_->scrollPosition().y()));
  if (IsTalumAddress(entry.address)) {
    LeavePage([this, entry] {
      Serve(entry.address, entry.post_data, false);
      // After this, the entry holds no saved HTML, so going back or forward to it later serves it
      // again.
      if (StackEntry* shown = stack_.Current(); shown && !shown->reload) {
        // The saved page is the one just made.
        shown->html.reset();
      }
    });
  } else {
    LoadOrdinary(PageUrl(entry.address));
  }
}

// The context is "check name,database": check CHK and database DB1 give "CHK,DB1".
std::string TWebNavigatorForm::Context() const { return state_.check_name + "," + state_.database; }

void TWebNavigatorForm::RestoreContext(const std::string& context) {
  // The check name ends at the first comma; a context with no comma leaves the state as it is.
  const size_t comma = context.find(',');
  if (comma == std::string::npos) return;
  state_.check_name = context.substr(0, comma);
  state_.database = context.substr(comma + 1);
}

void TWebNavigatorForm::UpdateButtons() {
  BackToolButton->setEnabled(stack_.CanGoBack());
  ForwardToolButton->setEnabled(stack_.CanGoForward());
  HomeToolButton->setEnabled(stack_.size() > 0);
}

// ---- History

void TWebNavigatorForm::FillHistoryList() {
  HistoryListWidget->clear();
  // Rows are added in entries() order, which deletion and activation rely on to map a row back to
  // its entry.
  for (const HistoryEntry& entry : history_.entries()) HistoryListWidget->addItem(Text(entry.title));
}

void TWebNavigatorForm::HistoryEntryActivated(int row) {
  if (row < 0 || static_cast<size_t>(row) >= history_.entries().size()) return;
  // Copied, so the lambda keeps the entry whatever the history does meanwhile.
  const HistoryEntry entry = history_.entries()[static_cast<size_t>(row)];
  RestoreContext(entry.context);
  if (IsTalumAddress(entry.address))
    LeavePage([this, entry] { Serve(entry.address, entry.post_data, true); });
  else
    LeavePage([this, url = PageUrl(entry.address)] { LoadOrdinary(url); });
}

// ---- Search mode

void TWebNavigatorForm::OkClick() {
  // Composed after LeavePage, so the boxes ticked on the page shown now count too.
  LeavePage([this] {
    const std::vector<std::string> texts = commands_->ResultTexts(state_);
    const int site = SiteComboBox->currentIndex();
    // With no valid site chosen, the site name is empty.
    const std::string site_name = site >= 0 && static_cast<size_t>(site) < sites_.size() ? sites_[static_cast<size_t>(site)].name : "";
    const std::optional<NavigatorQuery> query =
        ComposeNavigatorQuery(texts, state_.selected.texts(), site_name, state_.min_highlight_length);
    if (!query) {
      workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(msg::kNothingSelected),
                                 PromptIcon::kExclamation);
      return;
    }
    // Without a recorder the hit count is -1; only a positive count shows the result and enables
    // Display, and zero hits leave the label as it was.
    const int hits = recorder_ ? recorder_(*query) : -1;
    if (hits > 0) {
      ResultLabel->setText(Text(workstation_.Message(msg::kFound) + " " + std::to_string(hits)));
      DisplayButton->setEnabled(true);
      DisplayButton->setFocus();
    }
  });
}

bool TWebNavigatorForm::eventFilter(QObject* watched, QEvent* event) {
  // Display works only right after a search: leaving it disables it and clears the count.
  if (watched == DisplayButton && event->type() == QEvent::FocusOut) {
    DisplayButton->setEnabled(false);
    ResultLabel->clear();
  }
  if (watched == HistoryListWidget && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      HistoryEntryActivated(HistoryListWidget->currentRow());
      // Enter is consumed, so the dialog does not act on it as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace talum

