/*
 * The workstation's main window. It builds the menu from kMainMenu, the tool bars, the panels and
 * the search forms, then wires them so a query flows from the query panel to the brief list and on
 * to the display. Start-up runs from a 10 ms single-shot timer after construction: profile,
 * log-in, start resources, database list, first database, reader registration. An application-wide
 * event filter handles the Alt shortcuts, F1 and F10, and a one-second timer drives the inactivity
 * checks. Most commands return early while the workstation is busy or while no database is open
 * (opened_ empty).
 */
#include "app/rmain_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include "app/connect_form.h"
#include "app/connect_rules.h"
#include "app/help_form.h"
#include "app/help_topics.h"
#include "app/inactivity_reset.h"
#include "app/label_form.h"
#include "app/qt_browse_panels.h"
#include "app/qt_idle_monitor.h"
#include "app/qt_status_clock_panel.h"
#include "display/qt_display_panel.h"
#include "net/session.h"
#include "output/print_form.h"
#include "records/code_page.h"
#include "search/debil_form.h"
#include "search/qt_brief_list_panel.h"
#include "search/qt_diction_panel.h"
#include "search/qt_query_panel.h"
#include "search/compl_search_form.h"
#include "search/int_search_form.h"
#include "search/query_form.h"
#include "search/seq_search_form.h"
#include "search/search_kind_choice.h"
#include "station/message_numbers.h"
#include "station/profile_keys.h"
#include "station/qt_window_passes.h"
#include "station/wait_form.h"
#include "station/work_folder.h"
#include "widgets/qt_selector_combo_box.h"
#include "widgets/unicode_form.h"

namespace talum {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Maps Qt's modifier flags onto the program's own modifier bits, so a key press can be compared
// with the profile's shortcut table. Modifiers other than Shift, Control and Alt are dropped.
int Modifiers(Qt::KeyboardModifiers modifiers) {
  int result = 0;
  if (modifiers & Qt::ShiftModifier) result |= kShiftModifier;
  if (modifiers & Qt::ControlModifier) result |= kControlModifier;
  if (modifiers & Qt::AltModifier) result |= kAltModifier;
  return result;
}

// Captions always show Alt plus the key's character, whatever modifiers the shortcut holds.
// fromUcs4 with length 1 makes a one-character string from the code point.
QString ShortcutText(Shortcut shortcut) {
  const char32_t key = shortcut.key;
  return "Alt+" + QString::fromUcs4(&key, 1);
}

}  // namespace

TRmainForm::TRmainForm(Workstation& workstation, QWidget* parent)
    : QMainWindow(parent), workstation_(workstation), term_source_(workstation.engine()), opener_(workstation),
      search_operation_(workstation.engine(), workstation.resources(), query_history_) {
  setObjectName("RmainForm");
  const FontSettings& fonts = workstation_.files().fonts;
  // The menu comes first: BuildToolBars looks its items up by name and moves the top menus into
  // its menu bar. Later steps use menuItem results without a null check.
  BuildMenu();
  BuildToolBars();
  // The term grid is sized from the profile as it stands now. ApplyProfile sets the row count
  // again at start.
  panels_ = BuildMainPanels(this, workstation_.catalogue(), fonts, Read(workstation_.profile(), profile::kMaxTerms));
  setCentralWidget(panels_.MainSplitter);
  QueryPanel::Hooks query_hooks;
  // The query panel asks for the selected dictionary term. Before the dictionary panel is first
  // made, which happens on the first search-kind change, there is none.
  query_hooks.dictionary_term = [this]() -> std::optional<std::string> {
    if (!diction_panel_) return std::nullopt;
    const DictionTerm* term = diction_panel_->context().Row(diction_panel_->context().selectedRow());
    return term ? std::optional<std::string>(term->term) : std::nullopt;
  };
  query_hooks.portion_size = [this] { return BriefPortionSize(); };
  query_hooks.open_database = [this](const std::string& name) { return OpenLinkDatabase(name); };
  query_hooks.choose_format = [this](const std::string& name) { ChooseFormat(name); };
  // While the complex search form is shown, a term goes to it rather than to the query grid.
  // Returning false leaves the term to the query panel.
  query_hooks.divert_term = [this](const std::string& term) {
    if (!compl_form_ || !compl_form_->isVisible()) return false;
    compl_form_->TakeTerm(term);
    return true;
  };
  // The query panel is made before the search forms. Their hooks capture this and dereference
  // query_panel_ only when they are called.
  query_panel_ = new QueryPanel(workstation_, query_history_, search_operation_,
                                {panels_.QueryArea, panels_.TermGrid, panels_.CvalifComboBox, panels_.RunQueryBitBtn,
                                 QueryComboBox, panels_.DictionStringGrid, panels_.BriefRecGrid},
                                std::move(query_hooks), this);
  TDebilForm::Hooks simple_hooks;
  simple_hooks.record = [this](const SearchRecord& record) { return query_panel_->RecordSearch(record); };
  simple_hooks.display = [this] { query_panel_->ClearTerms(false); };
  debil_form_ = new TDebilForm(workstation_, term_source_, std::move(simple_hooks), this);
  TQueryForm::Hooks history_hooks;
  history_hooks.terms = [this] { return query_panel_->Terms(); };
  history_hooks.take_term = [this](const std::string& term) { query_panel_->TakeTerm(term); };
  history_hooks.clear_history = [this] { query_panel_->ClearHistory(); };
  query_form_ = new TQueryForm(workstation_, query_history_, std::move(history_hooks), this);
  TComplexSearchForm::Hooks complex_hooks;
  complex_hooks.record = [this](const SearchRecord& record) { return query_panel_->RecordSearch(record); };
  // The complex form switches the search kind through the main selector, so DictionComboBoxChange
  // runs just as for a reader's choice.
  complex_hooks.switch_kind = [this](int kind) { DictionComboBox->setCurrentIndex(kind); };
  complex_hooks.dictionary_kind = [this] { return DictionComboBox->currentIndex(); };
  complex_hooks.locate = [this](const std::string& term) { panels_.DictionKeyEdit->setText(Text(term)); };
  // The complex form borrows the dictionary page widget. On return the page goes back to index 0
  // of the upper splitter, left of the query area, and is shown again.
  complex_hooks.borrow_dictionary = [this] { return panels_.DictionPage; };
  complex_hooks.return_dictionary = [this](QWidget* page) {
    panels_.UpperSplitter->insertWidget(0, page);
    page->show();
  };
  compl_form_ = new TComplexSearchForm(workstation_, std::move(complex_hooks), this);
  seq_form_ = new TSeqSearchForm(workstation_, query_history_,
                                 {[this](const SearchRecord& record) { return query_panel_->RecordSearch(record); }},
                                 this);
  int_form_ = new TIntSearchForm(
      workstation_, {[this](const SearchRecord& record) { return query_panel_->RecordSearch(record); }}, this);
  // The status bar must exist before the display panel, which takes status panel 1, and before
  // BuildBriefList, which takes all four.
  BuildStatusBar();
  display_panel_ = new DisplayPanel(workstation_,
                                    {panels_.DisplayPage, status_panels_[1], menuItem("FullTextMainMenuItem"),
                                     menuItem("OrderMainMenuItem")},
                                    this);
  // The last format entry is the special one: ShowDatabaseOpened always appends the per-record
  // format item last.
  connect(FormatComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    display_panel_->SetFormatChoice(FormatComboBox->itemText(index), index == FormatComboBox->count() - 1);
  });
  // BuildBriefList must run before ConnectSearchRoad and ChainTabOrder, since both use
  // brief_panel_.
  BuildBriefList();
  browse_panels_ = new BrowsePanels(*this, workstation_);
  ConnectSearchRoad();
  ChainTabOrder();

  // The "@N" captions are localised once every widget exists. FitColumnTitles follows the face
  // change, because the titles' widths depend on the face.
  LocaliseWindow(this, workstation_.catalogue());
  setWindowTitle(Text(workstation_.Message(msg::kElectronicCatalogue) + " - " +
                      workstation_.Message(msg::kProgramName)));
  const QString face = ResolveFontFace(Text(fonts.face));
  ApplyFontFace(this, face);
  FitColumnTitles(panels_);
  QFont hint_font = QToolTip::font();
  hint_font.setFamily(face);
  QToolTip::setFont(hint_font);
  QFont menu_font = QApplication::font("QMenu");
  menu_font.setFamily(face);
  QApplication::setFont(menu_font, "QMenu");
  // The status bar and every widget already in it, the clock panel included, get 8-point text.
  QFont status_font = statusBar()->font();
  status_font.setPointSize(8);
  statusBar()->setFont(status_font);
  for (QWidget* child : statusBar()->findChildren<QWidget*>()) child->setFont(status_font);

  // The default layout also sizes the window and the splitters, so it runs after the fonts are
  // set.
  ApplyDefaultLayout();
  panels_.DisplayPageControl->setCurrentIndex(0);

  // The IdleMonitor counts idle time from input events. The window installs itself as a second
  // application-wide filter, for its own key handling in eventFilter.
  idle_monitor_ = new IdleMonitor(this);
  qApp->installEventFilter(this);
  InactivityTimer.setInterval(1000);
  connect(&InactivityTimer, &QTimer::timeout, this, &TRmainForm::InactivityTimerTimer);
  // Start-up runs from the event loop about 10 ms later, so the constructor returns before the
  // log-in dialog and the other start steps run.
  StartTimer.setSingleShot(true);
  StartTimer.setInterval(10);
  connect(&StartTimer, &QTimer::timeout, this, &TRmainForm::StartTimerTimer);
  StartTimer.start();
}

TRmainForm::~TRmainForm() {
  // The application filter goes first, so no event reaches eventFilter while the members are torn
  // down.
  qApp->removeEventFilter(this);
  delete query_panel_;  // its event filters watch the panels, which go next
}

void TRmainForm::SetCompanions(const Companions& companions) {
  companions_ = companions;
  // The reader services may not print; the print window prints the orders a
  // reader wished printed.
  if (companions_.orders && companions_.order_printout) {
    // The printout callback holds the print window's pointer and runs whenever the orders object
    // prints. The print window must therefore live as long as that object uses it.
    companions_.orders->SetPrintout(
        [printer = companions_.order_printout](const std::vector<AnswerList>& orders) { printer->PrintOrders(orders); });
  }
}

QAction* TRmainForm::menuItem(const std::string& name) const {
  // Returns null for an unknown name. Most callers use the result directly, so the names used here
  // must match kMainMenu.
  const auto found = menu_items_.find(name);
  return found == menu_items_.end() ? nullptr : found->second;
}

// Walks the flat kMainMenu list: level 1 opens a top menu, level 2 adds to it, and level 3 adds to
// the latest submenu. A level-2 entry becomes a submenu when the next entry is level 3, and an
// empty name becomes a separator. For example, (1 File), (2 Open), (2 Recent), (3 A), (3 B) gives
// File holding Open and a Recent submenu with A and B. Only actions are stored in menu_items_.
void TRmainForm::BuildMenu() {
  QMenu* top = nullptr;
  QMenu* submenu = nullptr;
  const std::span<const MenuItemSpec> menu(kMainMenu);
  for (size_t i = 0; i < menu.size(); ++i) {
    const MenuItemSpec& spec = menu[i];
    const QString caption = QString::fromUtf8(spec.caption.data(), static_cast<qsizetype>(spec.caption.size()));
    const QString name = QString::fromUtf8(spec.name.data(), static_cast<qsizetype>(spec.name.size()));
    if (spec.level == 1) {
      top = new QMenu(caption, this);
      top->setObjectName(name);
      continue;
    }
    // A level-3 entry goes into the submenu made last, so the list must place a submenu entry
    // before its level-3 items.
    QMenu* into = spec.level == 3 ? submenu : top;
    if (spec.name.empty()) {
      into->addSeparator();
    } else if (spec.level == 2 && i + 1 < menu.size() && menu[i + 1].level == 3) {
      submenu = top->addMenu(caption);  // a level-2 item with items of its own
      submenu->setObjectName(name);
    } else {
      QAction* action = into->addAction(caption);
      action->setObjectName(name);
      menu_items_[std::string(spec.name)] = action;
    }
  }
  // leaf_items_ is the index that the shortcut table uses. ApplyProfile and DispatchShortcut turn
  // a shortcut's index into an item name through it.
  leaf_items_ = LeafMenuItems(kMainMenu);

  connect(menuItem("DBOpenMainMenuItem"), &QAction::triggered, this, &TRmainForm::DBOpenMainMenuItemClick);
  connect(menuItem("ExportMainMenuItem"), &QAction::triggered, this, &TRmainForm::ExportMainMenuItemClick);
  // Nothing to export until a query has found records.
  menuItem("ExportMainMenuItem")->setEnabled(false);
  connect(menuItem("PrintMainMenuItem"), &QAction::triggered, this, &TRmainForm::PrintMainMenuItemClick);
  menuItem("PrintMainMenuItem")->setEnabled(false);
  connect(menuItem("ExitMainMenuItem"), &QAction::triggered, this, &QWidget::close);
  connect(menuItem("SearchKindMainMenuItem"), &QAction::triggered, this,
          &TRmainForm::SearchKindMainMenuItemClick);
  // The simple search form opens only once a database is open.
  connect(menuItem("SearchDebilMainMenuItem"), &QAction::triggered, this, [this] {
    if (opened_) debil_form_->Open();
  });
  menuItem("SearchDebilMainMenuItem")->setToolTip("@905");
  connect(menuItem("SearchComplMainMenuItem"), &QAction::triggered, this, [this] {
    if (!opened_ || workstation_.Busy()) return;
    // The query grid is emptied before the form opens. When the form ends with kDisplay, the focus
    // goes to the brief list to show the hits.
    query_panel_->ClearTerms(false);
    if (compl_form_->Open() == TComplexSearchForm::kDisplay) panels_.BriefRecGrid->setFocus();
  });
  menuItem("SearchComplMainMenuItem")->setToolTip("@95");
  menuItem("SearchComplMainMenuItem")->setEnabled(false);
  connect(menuItem("SearchSeqMainMenuItem"), &QAction::triggered, this, [this] {
    if (!opened_ || workstation_.Busy()) return;
    query_panel_->ClearTerms(false);
    if (seq_form_->Open() == TSeqSearchForm::kDisplay) panels_.BriefRecGrid->setFocus();
  });
  menuItem("SearchSeqMainMenuItem")->setToolTip("@106");
  menuItem("SearchSeqMainMenuItem")->setEnabled(false);
  // This command may open the search sites instead of the form; see MultiSourceCommand.
  connect(menuItem("SearchIntMainMenuItem"), &QAction::triggered, this, &TRmainForm::MultiSourceCommand);
  menuItem("SearchIntMainMenuItem")->setToolTip("@828");
  menuItem("SearchIntMainMenuItem")->setEnabled(false);
  connect(menuItem("QueryHistoryMainMenuItem"), &QAction::triggered, this, [this] {
    if (!workstation_.Busy()) query_form_->Open();
  });
  connect(menuItem("DisplayFullRecordMainMenuItem"), &QAction::triggered, this,
          [this] { panels_.DisplayPageControl->setCurrentIndex(0); });
  connect(menuItem("RelationsMainMenuItem"), &QAction::triggered, this,
          [this] { panels_.DisplayPageControl->setCurrentIndex(1); });
  connect(menuItem("ToolBarsMainMenuItem"), &QAction::triggered, this, &TRmainForm::ToolBarsMainMenuItemClick);
  connect(menuItem("RetroOrderMainMenuItem"), &QAction::triggered, this, [this] {
    // A retrospective order passes an empty database name when no database is open.
    if (companions_.orders && !workstation_.Busy()) companions_.orders->OrderRetro(opened_ ? opened_->name : "");
  });
  connect(menuItem("UnicodeMainMenuItem"), &QAction::triggered, this, [this] {
    if (!companions_.unicode) return;
    // The character table inserts into whatever widget had the focus when the command ran.
    companions_.unicode->SetTarget(QApplication::focusWidget());
    companions_.unicode->show();
  });
  connect(menuItem("HelpContentsMainMenuItem"), &QAction::triggered, this, [this] { ShowHelp(false); });
  connect(menuItem("HelpOnControlMainMenuItem"), &QAction::triggered, this, [this] { ShowHelp(true); });
  connect(menuItem("AboutMainMenuItem"), &QAction::triggered, this, [this] {
    if (companions_.splash) companions_.splash->ShowAbout();
  });
}

void TRmainForm::BuildToolBars() {
  auto make_bar = [this](ToolBarId id, const char* name, const char* title) {
    auto* bar = new QToolBar(title, this);
    bar->setObjectName(name);
    tool_bars_[id] = bar;
    return bar;
  };
  // The menu lives in this bar, so it can be moved and hidden like the others;
  // a menu bar inside it gives the keyboard its usual walk (F10, the arrows).
  QToolBar* menu_bar = make_bar(ToolBarId::kMenu, "MenuToolBar", "@1506");
  MenuStrip = new QMenuBar(menu_bar);
  MenuStrip->setObjectName("MenuStrip");
  // Keeps the menu bar inside the tool bar rather than in a platform's global menu.
  MenuStrip->setNativeMenuBar(false);
  MenuStrip->setAccessibleName("@1506");
  // Moves the top menus that BuildMenu made, which are direct children of the window, into the bar
  // in child order. The tool bar pop-up menu is made later, so it is not among them.
  for (QMenu* menu : findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) MenuStrip->addMenu(menu);
  menu_bar->addWidget(MenuStrip);

  QToolBar* database_bar = make_bar(ToolBarId::kDatabase, "DBToolBar", "@977");
  DBOpenComboBox = new TSelectorComboBox(database_bar);
  DBOpenComboBox->setObjectName("DBOpenComboBox");
  DBOpenComboBox->setToolTip("@981");
  DBOpenComboBox->setMinimumWidth(240);
  DBOpenComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  database_bar->addWidget(DBOpenComboBox);
  connect(DBOpenComboBox, &TSelectorComboBox::chosen, this, &TRmainForm::OpenDatabase);
  DBRegistrToolButton = new QToolButton(database_bar);
  DBRegistrToolButton->setObjectName("DBRegistrToolButton");
  DBRegistrToolButton->setText("@56");
  DBRegistrToolButton->setToolTip("@97");
  // The tool bar's action for the button is kept so that ApplyProfile can hide the button through
  // it. The tool bar's layout follows the action's visibility.
  registration_tool_item_ = database_bar->addWidget(DBRegistrToolButton);
  connect(DBRegistrToolButton, &QToolButton::clicked, this, &TRmainForm::DBRegistrToolButtonClick);
  // The menu item clicks the tool button, so both take the same path through
  // DBRegistrToolButtonClick.
  connect(menuItem("DBRegistrMainMenuItem"), &QAction::triggered, DBRegistrToolButton, &QToolButton::click);

  QToolBar* search_bar = make_bar(ToolBarId::kSearch, "SearchToolBar", "@961");
  // The tool bar shares the menu's QActions, so enabling or hiding an item does the same to its
  // button.
  search_bar->addAction(menuItem("SearchKindMainMenuItem"));
  search_bar->addAction(menuItem("SearchDebilMainMenuItem"));
  search_bar->widgetForAction(menuItem("SearchDebilMainMenuItem"))->setObjectName("SearchDebilToolButton");
  search_bar->addAction(menuItem("SearchComplMainMenuItem"));
  search_bar->widgetForAction(menuItem("SearchComplMainMenuItem"))->setObjectName("SearchComplToolButton");
  search_bar->addAction(menuItem("SearchSeqMainMenuItem"));
  search_bar->widgetForAction(menuItem("SearchSeqMainMenuItem"))->setObjectName("SearchSeqToolButton");
  search_bar->addAction(menuItem("SearchIntMainMenuItem"));
  search_bar->widgetForAction(menuItem("SearchIntMainMenuItem"))->setObjectName("SearchIntToolButton");
  search_bar->addAction(menuItem("QueryHistoryMainMenuItem"));
  search_bar->widgetForAction(menuItem("QueryHistoryMainMenuItem"))->setObjectName("QueryHistoryToolButton");
  QToolBar* display_bar = make_bar(ToolBarId::kDisplay, "DisplayToolBar", "@89");
  display_bar->addAction(menuItem("DisplayFullRecordMainMenuItem"));
  display_bar->addAction(menuItem("RelationsMainMenuItem"));
  QToolBar* service_bar = make_bar(ToolBarId::kService, "ServiceToolBar", "@391");
  service_bar->addAction(menuItem("UnicodeMainMenuItem"));
  // The export button follows its menu item: shown, hidden, enabled with it.
  service_bar->addAction(menuItem("ExportMainMenuItem"));
  service_bar->widgetForAction(menuItem("ExportMainMenuItem"))->setObjectName("ExportToolButton");
  service_bar->addAction(menuItem("PrintMainMenuItem"));
  service_bar->widgetForAction(menuItem("PrintMainMenuItem"))->setObjectName("PrintToolButton");

  QToolBar* lists_bar = make_bar(ToolBarId::kLists, "ListsBar", "@995");
  DictionComboBox = new TSelectorComboBox(lists_bar);
  DictionComboBox->setObjectName("DictionComboBox");
  DictionComboBox->setToolTip("@991");
  DictionComboBox->setFixedWidth(DefaultLayoutSizes::kDictionarySelectorWidth);
  QueryComboBox = new TSelectorComboBox(lists_bar);
  QueryComboBox->setObjectName("QueryComboBox");
  QueryComboBox->setToolTip("@53");
  QueryComboBox->setFixedWidth(DefaultLayoutSizes::kQuerySelectorWidth);
  FormatComboBox = new TSelectorComboBox(lists_bar);
  FormatComboBox->setObjectName("FormatComboBox");
  FormatComboBox->setToolTip("@72");
  FormatComboBox->setMinimumWidth(DefaultLayoutSizes::kQuerySelectorWidth);
  lists_bar->addWidget(DictionComboBox);
  // Any change of the selector's index runs DictionComboBoxChange, including the changes caused
  // when FillSearchKinds clears and refills it.
  connect(DictionComboBox, &QComboBox::currentIndexChanged, this, &TRmainForm::DictionComboBoxChange);
  lists_bar->addWidget(QueryComboBox);
  lists_bar->addWidget(FormatComboBox);

  // The control bar's pop-up menu: one tick per bar, and the default layout.
  tool_bar_menu_ = new QMenu(this);
  tool_bar_menu_->setObjectName("ToolBarPopupMenu");
  // Each bar gets one checkable entry that shows or hides it. The bar's visibilityChanged sets the
  // tick back, so a bar closed by other means unticks its entry.
  for (const ToolBarToggle& toggle : kToolBarToggles) {
    QToolBar* bar = tool_bars_.at(toggle.bar);
    QAction* tick = tool_bar_menu_->addAction("@" + QString::number(toggle.message));
    tick->setCheckable(true);
    tick->setChecked(true);
    connect(tick, &QAction::toggled, bar, &QWidget::setVisible);
    connect(bar, &QToolBar::visibilityChanged, tick, [this, tick, bar](bool) {
      // A bar hidden with its window keeps its tick.
      if (isVisible()) tick->setChecked(bar->isVisible());
    });
  }
  tool_bar_menu_->addSeparator();
  // The last entry, after a separator, puts the bars, the window and the splitters back to their
  // defaults.
  connect(tool_bar_menu_->addAction("@641"), &QAction::triggered, this, &TRmainForm::ApplyDefaultLayout);
}

void TRmainForm::BuildStatusBar() {
  // Four labels: panel 2 takes the spare width (stretch 1), and panel 3 is drawn in green. The
  // clock goes in as a permanent widget, so it stays at the right end.
  for (int i = 0; i < 4; ++i) {
    status_panels_[i] = new QLabel(this);
    status_panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    statusBar()->addWidget(status_panels_[i], i == 2 ? 1 : 0);
  }
  status_panels_[3]->setStyleSheet("color: green;");
  clock_panel_ = new StatusClockPanel(this);
  statusBar()->addPermanentWidget(clock_panel_);
}

// The road of a search: the query area hands its first portion to the brief
// list, the brief list shows the query and chooses records for the display,
// the display's links run new queries.
void TRmainForm::ConnectSearchRoad() {
  // The brief list adopts the first portion of each search the query panel runs.
  connect(query_panel_, &QueryPanel::portionFetched, brief_panel_,
          [this](int query, int hits, const SearchPortion& portion) {
            brief_panel_->AdoptSearchResult(query, hits, portion);
          });
  // Export and print follow whether the shown query has hits. Highlight words come from that
  // query's history row, or there are none when the query number is 0 or less. Only the newest
  // query keeps its terms and hit count in the query area; showing an older one empties the grid
  // and the result.
  connect(brief_panel_, &BriefListPanel::queryShown, this, [this](int query, int hits, bool latest) {
    EnableExport(hits > 0);
    display_panel_->SetHighlightWords(query > 0 ? query_history_.Row(query).highlight_words
                                                : std::vector<std::string>{});
    if (query > 0 && latest) {
      query_panel_->ShowResult(hits);
    } else {
      if (query > 0) query_panel_->ClearTerms(false);
      query_panel_->ClearResult();
    }
  });
  // The brief list keeps the display pause: what it sends is shown at once.
  connect(brief_panel_, &BriefListPanel::recordChosen, display_panel_,
          [this](int position, int mfn, const QString& record, bool) {
            display_panel_->ShowFullRecord(position, mfn, record);
          });
  // A link in the display runs its query through the query panel, and an order request acts like
  // the order button.
  connect(display_panel_, &DisplayPanel::linkSearchRequested, query_panel_, &QueryPanel::RunLinkQuery);
  connect(display_panel_, &DisplayPanel::orderRequested, this, &TRmainForm::RequestSpeedButtonClick);
  // The export and print windows get their selection through this callback (see CurrentResult).
  // With no query shown, only the portion size is filled in.
  SetResultSource([this](ResultSelection& result) {
    const BriefList& list = brief_panel_->list();
    result.portion = list.PortionSize();
    if (list.query() <= 0) return;
    result.query = QueryComboBox->currentText().toStdString();
    // The query's expression with references to earlier queries expanded, or empty when it cannot
    // be expanded.
    result.expression =
        query_history_.ExpandReferences(query_history_.Row(list.query()).expression).value_or(std::string());
    result.hits = list.hits();
    const TIntList& marked = list.marks().mfns();
    for (int32_t i = 0; i < marked.Count(); ++i) result.marked.push_back(marked.Get(i));
    // A sorted result is all at hand, in the order the reader sees.
    const ResultCache& cache = list.cache();
    // The sorted order is passed only when a real sort is chosen (not item 0, no sorting) and the
    // cache holds every hit from the start. For example, 40 hits cached from 0 with 40 entries
    // qualify; a cache of 20 of them does not.
    if (panels_.SortComboBox->isEnabled() && panels_.SortComboBox->currentIndex() > 0 && cache.start == 0 &&
        cache.Size() == list.hits()) {
      for (const BriefLine& line : cache.entries.brief) result.sorted.push_back(line.mfn);
    }
  });
}

// The brief list with its navigation commands in the Display menu and on the
// display tool bar.
void TRmainForm::BuildBriefList() {
  BriefListPanel::Actions actions;
  // The eight commands and their standard icons pair by index: the first four step through the
  // result, the last four through the marked records.
  const std::pair<BriefMove, const char*> moves[] = {
      {BriefMove::kFirst, "DisplayMoveFirstMainMenuItem"},
      {BriefMove::kPrevious, "DisplayMovePriorMainMenuItem"},
      {BriefMove::kNext, "DisplayMoveNextMainMenuItem"},
      {BriefMove::kLast, "DisplayMoveLastMainMenuItem"},
      {BriefMove::kFirstMarked, "DisplayMarkFirstMainMenuItem"},
      {BriefMove::kPreviousMarked, "DisplayMarkPriorMainMenuItem"},
      {BriefMove::kNextMarked, "DisplayMarkNextMainMenuItem"},
      {BriefMove::kLastMarked, "DisplayMarkLastMainMenuItem"},
  };
  const QStyle::StandardPixmap pictures[] = {
      QStyle::SP_MediaSkipBackward, QStyle::SP_ArrowUp,    QStyle::SP_ArrowDown,    QStyle::SP_MediaSkipForward,
      QStyle::SP_MediaSeekBackward, QStyle::SP_ArrowLeft,  QStyle::SP_ArrowRight,   QStyle::SP_MediaSeekForward,
  };
  QToolBar* display_bar = toolBar(ToolBarId::kDisplay);
  for (size_t i = 0; i < std::size(moves); ++i) {
    QAction* action = menuItem(moves[i].second);
    action->setIcon(style()->standardIcon(pictures[i]));
    // Both groups have the same item captions: the hint names the group.
    const int group = i < 4 ? msg::kResultMoves : msg::kMarkedMoves;
    // i % 4 picks the same four captions for both groups: i = 5 gives the marked group with
    // caption kFirstMove + 1.
    action->setToolTip(Text(workstation_.Message(group) + ": " +
                            workstation_.Message(msg::kFirstMove + static_cast<int>(i % 4))));
    actions.moves[moves[i].first] = action;
    // A separator on the bar between the two groups, just before the fifth command.
    if (i == 4) display_bar->addSeparator();
    display_bar->addAction(action);
  }
  actions.unmark_all = menuItem("DisplayUnmarkAllMainMenuItem");
  actions.unmark_all->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  display_bar->addAction(actions.unmark_all);
  actions.sort = menuItem("DisplaySortMainMenuItem");

  BriefListPanel::Widgets widgets{panels_.BriefRecGrid, panels_.BriefRecScrollBar, panels_.BriefPriorButton,
                                  panels_.BriefNextButton, panels_.SortComboBox, panels_.SortKeyEdit,
                                  QueryComboBox, FormatComboBox, panels_.DisplayPageControl,
                                  {status_panels_[0], status_panels_[1], status_panels_[2], status_panels_[3]}};
  // Made after the status bar and the selectors, which it takes among its widgets.
  brief_panel_ = new BriefListPanel(workstation_, query_history_, search_operation_, opener_.Search(), widgets,
                                    actions, this);
}

// Tab walks the areas in the order of a search: the lists of the tool bar,
// the dictionary, the query, the brief list, the display.
void TRmainForm::ChainTabOrder() {
  // The chain is built in the order of a search. The query panel supplies its own stops in the
  // middle, and each widget is linked after the one before it.
  std::vector<QWidget*> chain{DBOpenComboBox, DictionComboBox, QueryComboBox, FormatComboBox,
                              panels_.DictionKeyEdit, panels_.DictionStringGrid};
  for (QWidget* stop : query_panel_->TabStops()) chain.push_back(stop);
  chain.insert(chain.end(), {panels_.SortComboBox, panels_.BriefRecGrid, panels_.SortKeyEdit,
                             panels_.DisplayPageControl});
  for (size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
  // A tool-bar button never takes the focus: its command works on the control
  // that has it (the symbol table inserts there). The keyboard reaches the
  // same commands through the menus and the Alt shortcuts.
  for (const auto& [id, bar] : tool_bars_) {
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
      button->setFocusPolicy(Qt::NoFocus);
      // The button that shows the buttons a narrow bar has no room for.
      if (button->objectName() == "qt_toolbar_ext_button")
        button->setAccessibleName(Text(workstation_.Message(msg::kMoreToolButtons)));
    }
  }
}

// The window's context menu, shown for example on the tool bars, offers the same shared ticks and
// default-layout entry as the control bar's menu. A new menu is made on each call.
QMenu* TRmainForm::createPopupMenu() {
  auto* menu = new QMenu(this);
  menu->addActions(tool_bar_menu_->actions());
  return menu;
}

// Every bar and its break is removed, then the bars are added back row by row from
// kDefaultToolBarPlaces, with a break before every row but the first. The window is unmaximised
// and resized to the default before the splitter sizes are computed from that size. On a scalable
// configuration it is then maximised, unless it already fills the screen's available area.
void TRmainForm::ApplyDefaultLayout() {
  using Sizes = DefaultLayoutSizes;
  for (const auto& [id, bar] : tool_bars_) {
    if (toolBarBreak(bar)) removeToolBarBreak(bar);
    removeToolBar(bar);
  }
  bool first_row = true;
  for (const std::vector<ToolBarId>& row : ToolBarRows(kDefaultToolBarPlaces)) {
    if (!first_row) addToolBarBreak(Qt::TopToolBarArea);
    first_row = false;
    for (ToolBarId id : row) {
      addToolBar(Qt::TopToolBarArea, tool_bars_.at(id));
      tool_bars_.at(id)->show();
    }
  }
  // Every bar is shown again, so every tick is set again.
  for (QAction* tick : tool_bar_menu_->actions())
    if (tick->isCheckable()) tick->setChecked(true);
  setWindowState(windowState() & ~Qt::WindowMaximized);
  resize(Sizes::kWindowWidth, Sizes::kWindowHeight);
  ApplyDefaultPanelSizes(panels_, size());
  const QScreen* shown_on = screen();
  if (workstation_.config().scalable && shown_on && size() != shown_on->availableSize())
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The start sequence: runs once, from the start timer.
void TRmainForm::StartTimerTimer() {
  StartTimer.stop();
  // The workstation starts with an empty profile store before the log-in.
  workstation_.SetProfile(IniStore());
  // When the log-in does not succeed, the window is never shown.
  if (!LogInLoop()) return;

  show();
  if (companions_.splash) companions_.splash->raise();
  ApplyProfile();

  start_resources_ = FetchStartResources(workstation_.resources(), StartResourceNamesOf(workstation_.profile()));
  // A termination request during a long step ends the start sequence here, and nothing further
  // runs.
  if (workstation_.engine().TerminationRequested()) return;
  // A missing or empty database list is reported and ends the program; only kReady goes on.
  switch (CheckDatabaseList(start_resources_.database_list, databases_)) {
    case DatabaseListCheck::kMissing:
      workstation_.prompt().Tell(workstation_.Message(msg::kErrorCaption),
                                 workstation_.Message(msg::kDatabaseListMissing) + " " +
                                     StartResourceNamesOf(workstation_.profile()).database_list_file,
                                 PromptIcon::kError);
      EndProgram();
      return;
    case DatabaseListCheck::kEmpty:
      workstation_.prompt().Tell(workstation_.Message(msg::kErrorCaption),
                                 workstation_.Message(msg::kNoDatabases), PromptIcon::kError);
      EndProgram();
      return;
    case DatabaseListCheck::kReady:
      break;
  }
  // The alphabet table from the start resources goes to the simple and multi-source forms.
  alphabet_ = ReadAlphabetTable(start_resources_.alphabet);
  debil_form_->SetLetters(alphabet_);
  int_form_->SetLetters(alphabet_);
  if (companions_.registration) companions_.registration->SetPlaceMenu(start_resources_.address_menu);
  workstation_.HandProfileToFormats(settings_.work_folder);

  DBOpenComboBox->clear();
  for (const DatabaseEntry& database : databases_) DBOpenComboBox->addItem(Text(database.SelectorText()));
  // The default database comes from the settings through DefaultDatabaseIndex. If opening fails,
  // opened_ stays empty and the database-dependent commands do nothing.
  const int first = static_cast<int>(DefaultDatabaseIndex(databases_, settings_.default_database));
  DBOpenComboBox->setCurrentIndex(first);
  OpenDatabase(first);
  if (workstation_.engine().TerminationRequested()) return;

  if (companions_.splash) companions_.splash->close();
  // From here on, the socket mode is block_socket rather than start_block_socket, which was set in
  // ApplyProfile.
  workstation_.engine().SetBlockingMode(settings_.block_socket);
  // A workstation that is not universal needs a reader registered at start; otherwise the program
  // ends.
  if (!settings_.universal_reader && !RegisterReaderAtStart()) {
    EndProgram();
    return;
  }
  // The inactivity checks and F1 act only after this point, since both test started_.
  InactivityTimer.start();
  started_ = true;
  emit startFinished();
  OpenSimpleSearchWhenAsked();
}

void TRmainForm::OpenSimpleSearchWhenAsked() {
  // Used at start and again for each new reader.
  if (settings_.auto_simple_search && menuItem("SearchDebilMainMenuItem")->isEnabled() && opened_)
    debil_form_->Open();
}

// Shows the connection dialog until the workstation is registered; false when
// the program is to end.
bool TRmainForm::LogInLoop() {
  // Without a connection dialog there is no log-in, and start-up stops.
  if (!companions_.connect) return false;
  // The splash stays on top of everything: it gives way when the log-in needs the user.
  if (companions_.splash) {
    // UniqueConnection keeps a repeated call from adding a second connection.
    connect(companions_.connect, &TConnectForm::needsInput, companions_.splash, &QWidget::hide,
            Qt::UniqueConnection);
  }
  for (;;) {
    const int result = companions_.connect->exec();
    // The program may have ended meanwhile (a termination signal).
    if (workstation_.engine().TerminationRequested() || logged_out_) return false;
    // AfterConnectDialog maps the dialog's result to a step. On kAskAgain, a yes to the retry
    // question loops back to the dialog, and a no ends the program.
    switch (AfterConnectDialog(result)) {
      case LoginLoopStep::kContinue:
        return true;
      case LoginLoopStep::kCloseProgram:
        EndProgram();
        return false;
      case LoginLoopStep::kAskAgain:
        if (!workstation_.prompt().AskYesNo(workstation_.Message(msg::kAttention),
                                            LoginRetryQuestion(workstation_.catalogue()), PromptIcon::kStop)) {
          EndProgram();
          return false;
        }
        break;
    }
  }
}

// Runs at start, after the log-in and before the start resources. The work folder is created
// before the display panel and the formats are handed it.
void TRmainForm::ApplyProfile() {
  const IniStore& profile = workstation_.profile();
  settings_ = ReadStartSettings(profile, workstation_.files().working_directory, HomeDirectory());
  workstation_.engine().SetBlockingMode(settings_.start_block_socket);
  CreateWorkFolder(settings_.work_folder);
  display_panel_->ApplyProfile(settings_.work_folder);
  if (companions_.orders) companions_.orders->ApplyProfile();
  menuItem("RetroOrderMainMenuItem")->setEnabled(companions_.orders && Read(profile, profile::kRetroLandAble));
  clock_panel_->SetToyRunning(settings_.status_toy);
  debil_form_->SetFloating(settings_.floating_simple_search);
  if (companions_.wait) {
    companions_.wait->SetWaitingDelay(settings_.waiting_delay);
    companions_.wait->SetKeepAliveMinutes(settings_.keep_alive_minutes);
  }
  // The grid gets MaxTerms less one rows, never fewer than zero: MaxTerms 1 or less gives no rows.
  panels_.TermGrid->setRowCount(std::max(0, Read(profile, profile::kMaxTerms) - 1));
  search_operation_.SetBriefFormat(Read(profile, profile::kBriefPft));
  query_panel_->SetSearchHint(Read(profile, profile::kSearchHint));
  BriefListPanel::Settings brief;
  brief.portion_factor = Read(profile, profile::kMaxBriefPortion);
  brief.max_marked = Read(profile, profile::kMaxMarked);
  brief.display_pause_ms = Read(profile, profile::kDisplaySence);
  brief_panel_->ApplySettings(brief);
  browse_panels_->ApplyProfile();
  // The profile may forbid closing; EndProgram sets closing_allowed_ to lift that.
  closing_allowed_ = settings_.closeable;
  menuItem("ExitMainMenuItem")->setEnabled(settings_.closeable);
  // Changing a window flag hides a shown window in Qt, so it is shown again.
  if (!settings_.minimizeable) {
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    show();
  }
  // Without the relations tab the display area shows the full record alone.
  panels_.DisplayPageControl->tabBar()->setVisible(settings_.relations_tab);
  panels_.DisplayPageControl->setCurrentIndex(0);
  menuItem("RelationsMainMenuItem")->setVisible(settings_.relations_tab);
  // A universal reader workstation asks nobody to register.
  menuItem("DBRegistrMainMenuItem")->setVisible(!settings_.universal_reader);
  registration_tool_item_->setVisible(!settings_.universal_reader);
  menuItem("ExportMainMenuItem")->setVisible(Read(profile, profile::kExportable));
  menuItem("PrintMainMenuItem")->setVisible(Read(profile, profile::kPrintable));

  // Each leaf item with a shortcut gets a tab and the shortcut text after its caption. Only the
  // text before any tab is kept, so applying the profile twice does not repeat the shortcut.
  shortcuts_ = std::make_unique<ShortcutTable>(profile, leaf_items_);
  for (size_t i = 0; i < leaf_items_.size(); ++i) {
    const Shortcut shortcut = shortcuts_->ItemShortcut(i);
    if (shortcut.empty()) continue;
    QAction* action = menuItem(leaf_items_[i]);
    action->setText(action->text().section('\t', 0, 0) + '\t' + ShortcutText(shortcut));
  }
}

void TRmainForm::MultiSourceCommand() {
  // With no database open, or while busy, the command does nothing.
  if (!opened_ || workstation_.Busy()) return;
  // A database that lists search sites is searched through them.
  if (OpenSearchSites()) return;
  // Reached only when OpenSearchSites did not open the sites. The form opens with an empty query
  // grid, and kDisplay moves the focus to the hits.
  query_panel_->ClearTerms(false);
  if (int_form_->Open() == TIntSearchForm::kDisplay) panels_.BriefRecGrid->setFocus();
}

void TRmainForm::EndProgram() {
  // Lifts the profile's ban on closing. closeEvent still refuses while an exchange runs.
  closing_allowed_ = true;
  close();
}

void TRmainForm::OpenDatabase(int index) {
  // Does nothing for an out-of-range index or while busy. A failed open leaves the previous
  // database in opened_.
  if (index < 0 || static_cast<size_t>(index) >= databases_.size() || workstation_.Busy()) return;
  std::optional<OpenedDatabase> opened = opener_.Open(databases_[static_cast<size_t>(index)]);
  if (!opened) return;
  opened_ = std::move(opened);
  search_operation_.SetDatabase(opened_->name);
  ShowDatabaseOpened(*opened_);
}

void TRmainForm::ShowDatabaseOpened(const OpenedDatabase& opened) {
  query_panel_->SetDatabase(opened.name, opener_.Search());
  // The search kinds are refilled only when the open read search settings; otherwise the selector
  // keeps its items.
  if (opened.search_settings_read) FillSearchKinds();
  if (DictionComboBox->count() > 0) DictionComboBox->setCurrentIndex(0);

  display_panel_->SetOpenedDatabase(opened.name, opened.format_table, opener_.Search().simple_search_prefix);
  UpdateOrderCommand();
  const SearchSettings& search = opener_.Search();
  debil_form_->SetDatabase({opened.name, search.simple_search_prefix, settings_.dictionary_portion,
                            search.deflex_keywords, search.min_highlight_length});
  seq_form_->SetDatabase(opened.name);
  compl_form_->SetDatabase(opened.name, search);
  // The search commands follow the database's search settings. The multi-source command needs
  // either sources or web resources.
  menuItem("SearchComplMainMenuItem")->setEnabled(search.complex_search);
  menuItem("SearchSeqMainMenuItem")->setEnabled(search.sequential_search);
  int_form_->SetDatabase(opened.name, search);
  menuItem("SearchIntMainMenuItem")->setEnabled(!search.sources.empty() || !search.web_resources.empty());
  {
    // Rebuilt quietly: the display learns the choice once, at the end.
    const QSignalBlocker quiet(FormatComboBox);
    FormatComboBox->clear();
    for (const NamedItem& format : opened.formats) FormatComboBox->addItem(Text(format.text));
    FormatComboBox->addItem(Text(workstation_.Message(msg::kFormatPerRecord)));
    FormatComboBox->setCurrentIndex(FormatComboBox->count() - 1);
  }
  // One notification after the quiet rebuild, with the per-record item, the last one, chosen.
  display_panel_->SetFormatChoice(FormatComboBox->currentText(), true);
  brief_panel_->FormatsRebuilt();

  TSelectorComboBox* sort = panels_.SortComboBox;
  // The sort choice carries over to the new database by its text. When no item has that text,
  // findText gives -1 and the choice falls back to 0, no sorting.
  const QString shown_sort = sort->currentText();
  sort->clear();
  sort->addItem(Text(workstation_.Message(msg::kNoSorting)));
  for (const SortOrder& order : opened.sort_orders)
    sort->addItem(Text(order.description), Text(order.format_name));
  sort->setCurrentIndex(std::max(0, sort->findText(shown_sort)));

  menuItem("RelationsMainMenuItem")->setEnabled(!opened.relations.empty());
  browse_panels_->DatabaseOpened(opened);
  // The queries of this database, the last one shown.
  query_panel_->RebuildQuerySelector();

  // Status panel 0 shows the database's status text, and the window's icon text shows its title.
  status_panels_[0]->setText(Text(opened.status_text));
  setWindowIconText(Text(opened.title));
}

void TRmainForm::FillSearchKinds() {
  const SearchSettings& search = opener_.Search();
  DictionComboBox->clear();
  for (const SearchKind& kind : search.kinds) DictionComboBox->addItem(Text(kind.name));
  TSelectorComboBox* qualifiers = panels_.CvalifComboBox;
  qualifiers->clear();
  for (const Qualifier& qualifier : search.qualifiers) qualifiers->addItem(Text(qualifier.name));
  // Qualifiers are enabled only when there are search kinds and QualifiersApply holds for the
  // first kind.
  qualifiers->setEnabled(!search.kinds.empty() &&
                         QualifiersApply(search, search.kinds.front(), qualifiers->count() > 0));
}

void TRmainForm::DictionComboBoxChange(int index) {
  if (workstation_.Busy() || !opened_) return;
  // The dictionary panel is made lazily, on the first change with a database open. Its settings
  // are read from the profile at that moment.
  if (!diction_panel_) {
    const IniStore& profile = workstation_.profile();
    DictionPanel::Settings settings;
    settings.pause_ms = Read(profile, profile::kDictionSence);
    settings.key_service = Read(profile, profile::kKeyService);
    settings.portion = settings_.dictionary_portion;
    diction_panel_ = new DictionPanel(term_source_,
                                      {panels_.DictionKeyEdit, panels_.DictionStringGrid,
                                       panels_.DictionPreviousButton, panels_.DictionNextButton,
                                       panels_.DictionPageUpButton, panels_.DictionPageDownButton},
                                      settings, this);
  }
  TSelectorComboBox* qualifiers = panels_.CvalifComboBox;
  // ChooseSearchKind decides the outcome. With no kind, the dictionary is cleared and the query
  // kind becomes -1. A kind without a dictionary clears the dictionary only. Otherwise the
  // dictionary shows the kind's prefix and type.
  SearchKindChoice choice = ChooseSearchKind(opener_.Search(), index, qualifiers->count() > 0,
                                             workstation_.resources(), opened_->name);
  browse_panels_->ShowKind(choice.kind);
  if (!choice.kind) {
    diction_panel_->Clear();
    query_panel_->SetKind(-1);
    return;
  }
  qualifiers->setEnabled(choice.qualifiers);
  // Index -1 leaves no qualifier chosen when qualifiers do not apply to the kind.
  qualifiers->setCurrentIndex(choice.qualifiers ? 0 : -1);
  query_panel_->SetKind(index);
  if (!choice.dictionary) {
    diction_panel_->Clear();
    return;
  }
  diction_panel_->ShowKind(opened_->name, choice.kind->prefix, choice.kind->dictionary_type,
                           std::move(choice.explanations));
}

bool TRmainForm::OpenLinkDatabase(const std::string& name) {
  // An empty name means the current database. An unknown name is reported and gives false. Another
  // database is selected and opened; the one already open is left as it is.
  if (name.empty()) return true;
  const std::optional<size_t> index = FindDatabase(databases_, name);
  if (!index) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), "Unknown database - " + name,
                               PromptIcon::kExclamation);
    return false;
  }
  if (!opened_ || opened_->name != databases_[*index].name) {
    DBOpenComboBox->setCurrentIndex(static_cast<int>(*index));
    OpenDatabase(static_cast<int>(*index));
  }
  return true;
}

// The format selector's item whose name (its text up to the first blank) is `name`.
void TRmainForm::ChooseFormat(const std::string& name) {
  // Matches on the first word, in upper case on both sides: "brief" matches an item "BRIEF short".
  const QString wanted = Text(Utf8UpperCase(name));
  for (int i = 0; i < FormatComboBox->count(); ++i) {
    if (FormatComboBox->itemText(i).section(' ', 0, 0).toUpper() != wanted) continue;
    FormatComboBox->setCurrentIndex(i);
    // chosen is emitted here by hand, so the listeners react as to a reader's pick.
    emit FormatComboBox->chosen(i);
    return;
  }
}

// A search asks for (visible brief rows) x MaxBriefPortion records.
int TRmainForm::BriefPortionSize() const { return brief_panel_->list().PortionSize(); }

void TRmainForm::DBOpenMainMenuItemClick() {
  // With the database bar visible, its selector drops down. Otherwise a list dialog offers the
  // same entries, titled from the menu and the item's caption without its shortcut.
  if (workstation_.Busy()) return;
  if (toolBar(ToolBarId::kDatabase)->isVisible()) {
    DBOpenComboBox->setFocus();
    DBOpenComboBox->showPopup();
    return;
  }
  QStringList items;
  for (int i = 0; i < DBOpenComboBox->count(); ++i) items << DBOpenComboBox->itemText(i);
  bool ok = false;
  const QString caption = findChild<QMenu*>("DatabaseMainMenuItem")->title() + " - " +
                          menuItem("DBOpenMainMenuItem")->text().section('\t', 0, 0);
  const QString chosen =
      QInputDialog::getItem(this, caption, QString(), items, DBOpenComboBox->currentIndex(), false, &ok);
  if (!ok) return;
  // indexOf takes the first entry with the chosen text, so of two equal captions the first is
  // opened.
  DBOpenComboBox->setCurrentIndex(static_cast<int>(items.indexOf(chosen)));
  OpenDatabase(DBOpenComboBox->currentIndex());
}

ResultSelection TRmainForm::CurrentResult() const {
  ResultSelection result;
  if (opened_) {
    result.database = opened_->name;
    result.highest_mfn = opened_->record_count;
  }
  // The brief list's designed 7 rows, until it says how many it shows.
  result.portion = 6 * std::max(1, Read(workstation_.profile(), profile::kMaxBriefPortion));
  for (int i = 0; i < FormatComboBox->count(); ++i) result.formats.push_back(FormatComboBox->itemText(i).toStdString());
  if (result_source_) result_source_(result);
  return result;
}

void TRmainForm::EnableExport(bool enabled) {
  menuItem("ExportMainMenuItem")->setEnabled(enabled);
  menuItem("PrintMainMenuItem")->setEnabled(enabled);
}

void TRmainForm::ExportMainMenuItemClick() {
  const QAction* item = menuItem("ExportMainMenuItem");
  // Acts only with the item shown and enabled, while not busy, and with an export window and a
  // database open. The window gets a fresh CurrentResult each time.
  if (!item->isVisible() || !item->isEnabled() || workstation_.Busy() || !companions_.export_window || !opened_)
    return;
  companions_.export_window->OpenFor(CurrentResult());
}

void TRmainForm::PrintMainMenuItemClick() {
  const QAction* item = menuItem("PrintMainMenuItem");
  // Same checks as export, for the print window.
  if (!item->isVisible() || !item->isEnabled() || workstation_.Busy() || !companions_.print_window || !opened_)
    return;
  companions_.print_window->OpenFor(CurrentResult());
}

void TRmainForm::SearchKindMainMenuItemClick() {
  // With the lists bar visible, the kind selector drops down; otherwise a list dialog sets the
  // selector's index, which runs DictionComboBoxChange.
  if (toolBar(ToolBarId::kLists)->isVisible()) {
    DictionComboBox->setFocus();
    DictionComboBox->showPopup();
    return;
  }
  QStringList items;
  for (int i = 0; i < DictionComboBox->count(); ++i) items << DictionComboBox->itemText(i);
  bool ok = false;
  const QString chosen = QInputDialog::getItem(this, findChild<QMenu*>("SearchMainMenuItem")->title(), QString(),
                                               items, DictionComboBox->currentIndex(), false, &ok);
  if (ok) DictionComboBox->setCurrentIndex(static_cast<int>(items.indexOf(chosen)));
}

void TRmainForm::ToolBarsMainMenuItemClick() {
  int bottom = 0;
  for (const auto& [id, bar] : tool_bars_)
    if (bar->isVisible()) bottom = std::max(bottom, bar->geometry().bottom());
  // The menu pops up centred across the window, at the bottom edge of the lowest visible tool bar.
  tool_bar_menu_->popup(mapToGlobal(QPoint(width() / 2, bottom)));
}

// The help: the ".chm" form of the help file through the desktop when there is
// one; otherwise the library's HTML help page in the help window, at the topic
// of the focused control when `at_focused_control`. Without either, the reader
// is told where the help was looked for.
void TRmainForm::ShowHelp(bool at_focused_control) {
  const QFileInfo help(Text(settings_.help_file));
  const QFileInfo chm(help.dir().filePath(help.completeBaseName() + ".chm"));
  if (!at_focused_control && chm.exists()) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(chm.absoluteFilePath()));
    return;
  }
  std::vector<std::string> names;
  // Object names from the focused widget outwards to its window, innermost first, for HelpTopicFor
  // to choose from.
  if (at_focused_control)
    for (const QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
      names.push_back(widget->objectName().toStdString());
  // The help window is made on first use and kept.
  if (!help_form_) help_form_ = std::make_unique<THelpForm>();
  const std::string page = HelpPagePath(settings_.help_file);
  if (!help_form_->ShowTopic(Text(page), Text(HelpTopicFor(names))))
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention),
                               workstation_.Message(msg::kHelpMissing) + " " + page, PromptIcon::kInformation);
}

void TRmainForm::InactivityTimerTimer() {
  // Runs each second, but only after start-up and while not busy. The kind of active window
  // decides the step.
  if (!started_ || workstation_.Busy()) return;
  InactivityState state;
  state.universal_reader = settings_.universal_reader;
  state.timer_minutes = Read(workstation_.profile(), profile::kRegistrTimer);
  state.idle_minutes = idle_monitor_->IdleMinutes();
  QWidget* active = QApplication::activeWindow();
  ReaderLogIn* registration = companions_.registration;
  if (active == this) {
    state.active = ActiveWindow::kMain;
  } else if (active && registration && active == registration->Window()) {
    state.active = ActiveWindow::kRegistration;
    state.registration_reset_flag = registration->reset_flag;
  } else if (active) {
    state.active = ActiveWindow::kSecondary;
  } else {
    // No active program window: foreign when the application still counts as active, none
    // otherwise.
    state.active = QGuiApplication::applicationState() == Qt::ApplicationActive ? ActiveWindow::kForeign
                                                                                : ActiveWindow::kNone;
  }
  switch (InactivityCheck(state)) {
    case InactivityStep::kNothing:
      break;
    case InactivityStep::kCloseActiveWindow:
      active->close();
      break;
    case InactivityStep::kResetRegistration:
      // The idle time restarts so the reset does not fire again on the next tick. Then the
      // registration flag is cleared and the registration command runs.
      idle_monitor_->Restart();
      emit registrationResetDue();
      if (companions_.registration) {
        companions_.registration->reset_flag = false;
        DBRegistrToolButton->click();
      }
      break;
  }
}

// Start step: the reader registers; the program ends when nobody does.
bool TRmainForm::RegisterReaderAtStart() {
  // Without a registration companion this is false, and the start sequence ends the program.
  const bool registered = companions_.registration && companions_.registration->LogInReader();
  UpdateOrderCommand();
  return registered;
}

// The registration command: another reader may log in during the run.
void TRmainForm::DBRegistrToolButtonClick() {
  ReaderLogIn* registration = companions_.registration;
  if (!registration || workstation_.Busy()) return;
  const std::string previous = workstation_.reader().identifier;
  // A successful log-in by a reader with a different identifier starts a new visit; the same
  // reader keeps the session.
  if (registration->LogInReader()) {
    if (workstation_.reader().identifier != previous) BeginNewVisit();
    UpdateOrderCommand();
    return;
  }
  // The window was closed: by the inactivity reset, when the reader of the
  // visit stays only while still passing the check, or by the end of the program.
  if (!logged_out_ && !registration->CheckCurrentReader()) EndProgram();
  UpdateOrderCommand();
}

void TRmainForm::UpdateOrderCommand() {
  // Ordering is offered only with an orders companion, a reader allowed to order, a database open
  // and that database not closed to orders. Called after each log-in and database open.
  display_panel_->SetOrderable(companions_.orders && workstation_.reader().may_order && opened_ &&
                               !opened_->closed_to_orders);
}

void TRmainForm::RequestSpeedButtonClick() {
  if (!companions_.orders || !opened_ || workstation_.Busy()) return;
  const OrderOutcome outcome = companions_.orders->Order(display_panel_->displayedRecord(), opened_->name,
                                                         opener_.Search().true_periodic);
  // An order that needs a new log-in goes through the registration command.
  if (outcome == OrderOutcome::kNewLogIn) DBRegistrToolButton->click();
}

// A new reader: the last reader's query and selections go, the default
// database opens again on the default page.
void TRmainForm::BeginNewVisit() {
  TSelectorComboBox* qualifiers = panels_.CvalifComboBox;
  // The qualifier goes back to its first item only while qualifiers are enabled and listed.
  if (qualifiers->isEnabled() && qualifiers->count() > 0) qualifiers->setCurrentIndex(0);
  panels_.TermGrid->clearContents();
  query_panel_->ClearHistory();
  QueryComboBox->clear();
  emit readerChanged();
  const int first = static_cast<int>(DefaultDatabaseIndex(databases_, settings_.default_database));
  DBOpenComboBox->setCurrentIndex(first);
  OpenDatabase(first);
  panels_.DisplayPageControl->setCurrentIndex(0);
  debil_form_->Reset();
  int_form_->ResetForReader();
  OpenSimpleSearchWhenAsked();
}

bool TRmainForm::FocusTo(FocusShortcut action) {
  // Returns false when the target is hidden or disabled, so DispatchShortcut tries the next
  // action. kSearch clicks the run button instead of moving the focus.
  QWidget* target = nullptr;
  switch (action) {
    case FocusShortcut::kDictionary:
      target = panels_.DictionKeyEdit;
      break;
    case FocusShortcut::kQuery:
      target = QueryComboBox;
      break;
    case FocusShortcut::kBrief:
      target = panels_.BriefRecGrid;
      break;
    case FocusShortcut::kDocument:
      target = display_panel_->frontView();
      break;
    case FocusShortcut::kSearch:
      if (!panels_.RunQueryBitBtn->isVisible() || !panels_.RunQueryBitBtn->isEnabled()) return false;
      panels_.RunQueryBitBtn->click();
      return true;
  }
  if (!target->isVisible() || !target->isEnabled()) return false;
  target->setFocus(Qt::ShortcutFocusReason);
  return true;
}

bool TRmainForm::DispatchShortcut(const QKeyEvent* key) {
  // Only keys with a character code take part; Qt's special keys start at 0x01000000.
  if (!shortcuts_ || key->key() <= 0 || key->key() >= 0x01000000) return false;
  // Upper-cased so a letter matches whatever its case in the key code; the modifiers still count.
  const Shortcut pressed{QChar::toUpper(static_cast<char32_t>(key->key())), Modifiers(key->modifiers())};
  // Focus actions are tried in order, and the first that succeeds wins. A key mapped to a menu
  // item is consumed even when the item is disabled or hidden.
  for (FocusShortcut action : shortcuts_->FocusActions(pressed))
    if (FocusTo(action)) return true;
  const std::optional<size_t> item = shortcuts_->MenuItem(pressed);
  if (!item) return false;
  QAction* action = menuItem(leaf_items_[*item]);
  if (action->isEnabled() && action->isVisible()) action->trigger();
  return true;
}

// The main window previews every key press made in it: Alt shortcuts first.
bool TRmainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // `watched` is only compared, never called, until it is known to be one
    // of the program's widgets: a browser view that changes pages hands keys
    // to objects of its engine, whose types this program cannot see.
    QWidget* widget = nullptr;
    for (QWidget* candidate : QApplication::allWidgets()) {
      if (candidate == watched) {
        widget = candidate;
        break;
      }
    }
    // Alt shortcuts act only for widgets inside this window, so other windows keep their own Alt
    // keys.
    if ((key->modifiers() & Qt::AltModifier) && widget && widget->window() == this && DispatchShortcut(key))
      return true;
    // F1: the help on the control that has the focus.
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && started_) {
      ShowHelp(true);
      return true;
    }
    // F10 opens the first menu; the arrows then walk the menus.
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier && widget && widget->window() == this &&
        MenuStrip->isVisible() && !MenuStrip->actions().isEmpty()) {
      MenuStrip->setActiveAction(MenuStrip->actions().front());
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Refused while an exchange runs and while the profile forbids closing;
// otherwise unregisters and clears the work folder.
void TRmainForm::closeEvent(QCloseEvent* event) {
  // An ignored close leaves the window open; EndProgram cannot get past an exchange in progress.
  if (workstation_.Busy() || !closing_allowed_) {
    event->ignore();
    return;
  }
  // logged_out_ makes the log-out happen once. LogInLoop and DBRegistrToolButtonClick read it to
  // tell that the program is ending.
  if (!logged_out_) {
    logged_out_ = true;
    // The user name goes with the log-out only when the connection dialog's last result was
    // kModalRegistered.
    const bool registered = companions_.connect && companions_.connect->lastResult() == kModalRegistered;
    LogOut(workstation_.engine(), registered,
           registered ? companions_.connect->userName().toStdString() : std::string(), settings_.work_folder);
  }
  InactivityTimer.stop();
  event->accept();
  // closed is emitted only for an accepted close, after the timer has stopped.
  emit closed();
}

}  // namespace talum
