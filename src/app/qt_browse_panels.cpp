/*
 * Creates the rubricator page, the relations panel with its full-view window and display, and the
 * ready-made queries. It wires them to the main window's query panel, brief list, sort selector
 * and menu actions. After construction, ApplyProfile and DatabaseOpened pass profile values and
 * each opened database to the panels. ShowKind switches between the dictionary page and the
 * rubricator page. Each record chosen in the brief list is parsed once, to enable similar
 * documents and to inform the relations panel.
 */
#include "app/qt_browse_panels.h"

#include <QAction>
#include <QSplitter>
#include <QToolBar>

#include "app/rmain_form.h"
#include "display/qt_display_panel.h"
#include "records/record.h"
#include "search/qt_brief_list_panel.h"
#include "search/qt_query_panel.h"
#include "search/qt_ready_queries.h"
#include "search/qt_relation_panel.h"
#include "search/qt_rubricator_panel.h"
#include "search/relation_full_form.h"
#include "station/ini_key.h"
#include "station/profile_keys.h"
#include "station/workstation.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {

BrowsePanels::BrowsePanels(TRmainForm& main, Workstation& workstation)
    : QObject(&main), main_(main), workstation_(workstation) {
  const MainPanels& panels = main_.panels();
  rubricator_page_ = new QWidget;
  rubricator_page_->setObjectName("RubricatorPage");
  // Placed at position 1 of the upper splitter and hidden until ShowKind picks a rubricator kind.
  panels.UpperSplitter->insertWidget(1, rubricator_page_);
  rubricator_page_->hide();
  // A code picked in the rubricator goes to the query panel as a term.
  rubricator_ = new RubricatorPanel(
      workstation_, rubricator_page_, [this](const std::string& code) { main_.queryPanel()->TakeTerm(code); }, this);

  full_form_ = new TRelationFullForm(workstation_, &main_);
  // The full-view window gets a display panel of its own, built on its view page alone, apart from
  // the main window's display.
  full_display_ = new DisplayPanel(workstation_, {full_form_->viewPage(), nullptr, nullptr, nullptr}, this);
  connect(full_form_, &TRelationFullForm::recordWanted, full_display_, &DisplayPanel::ShowFullRecord);
  connect(full_form_, &TRelationFullForm::formatChosen, full_display_, &DisplayPanel::SetFormatChoice);
  // Links followed in the full view start searches in the main window's query panel.
  connect(full_display_, &DisplayPanel::linkSearchRequested, main_.queryPanel(), &QueryPanel::RunLinkQuery);
  RelationPanel::Hooks relation_hooks;
  // Lets the relations panel ask whether a related database is in the main window's database list.
  relation_hooks.database_listed = [this](const std::string& name) {
    return FindDatabase(main_.databases(), name).has_value();
  };
  relation_hooks.add_query = [this](QueryRow row, SearchPortion portion, BriefMarks marks, QString sort) {
    if (main_.queryPanel()->AdoptQuery(std::move(row), std::move(portion)) == 0) return;
    // The relations' order first: the marks are positions in it.
    TSelectorComboBox* orders = main_.panels().SortComboBox;
    // The sort is applied only when its name is found past the first item, the selector is enabled
    // and the sort differs from the current one. An empty or unknown name gives -1 and leaves the
    // order as it is.
    const int order = sort.isEmpty() ? -1 : orders->findText(sort);
    if (order > 0 && orders->isEnabled() && order != orders->currentIndex()) {
      orders->setCurrentIndex(order);
      emit orders->chosen(order);
    }
    main_.briefPanel()->AdoptMarks(marks);
  };
  relations_ = new RelationPanel(workstation_, {panels.DisplayPageControl, panels.RelationPage},
                                 std::move(relation_hooks), full_form_, this);
  // On each database switch in the relations panel, the full-view display gets that database, the
  // relations panel's format table and the opened database's simple-search prefix.
  connect(relations_, &RelationPanel::relationDatabaseChanged, this, [this](const QString& database) {
    full_display_->SetOpenedDatabase(database.toStdString(), relations_->formatTable(),
                                     main_.openedSearchSettings().simple_search_prefix);
  });

  // The ready queries reach the query panel only through these two hooks: one runs a search record
  // there, the other clears its terms.
  ready_ = new ReadyQueries(
      workstation_,
      {[this](const SearchRecord& record) { return main_.queryPanel()->RecordSearch(record); },
       [this] { main_.queryPanel()->ClearTerms(false); }},
      &main_, this);
  BuildMenuItems();
  connect(main_.briefPanel(), &BriefListPanel::recordChosen, this,
          [this](int position, int, const QString& record, bool) { RecordShown(position, record); });
}

void BrowsePanels::BuildMenuItems() {
  QAction* saved = main_.menuItem("SavedQueriesMainMenuItem");
  saved->setToolTip("@893");
  connect(saved, &QAction::triggered, this, [this] { ready_->RunSavedQuery(main_.startResources().saved_queries); });
  QAction* similar = main_.menuItem("SimilarDocumentsMainMenuItem");
  similar->setToolTip("@82");
  // Starts disabled, and RecordShown enables it for a non-empty record. Even so, the handler does
  // nothing while no database is open.
  similar->setEnabled(false);
  connect(similar, &QAction::triggered, this, [this] {
    if (!main_.openedDatabase()) return;
    ready_->RunSimilarDocuments(main_.displayPanel()->displayedRecord(), main_.openedDatabase()->name,
                                main_.openedSearchSettings());
  });
  QToolBar* search_bar = main_.toolBar(ToolBarId::kSearch);
  search_bar->addAction(saved);
  search_bar->widgetForAction(saved)->setObjectName("SavedQueriesToolButton");
  search_bar->addAction(similar);
  search_bar->widgetForAction(similar)->setObjectName("SimilarDocumentsToolButton");
  QAction* recommended = main_.menuItem("RecommendedMainMenuItem");
  connect(recommended, &QAction::triggered, ready_, &ReadyQueries::RunRecommended);
  main_.toolBar(ToolBarId::kService)->addAction(recommended);

  QAction* kind = main_.menuItem("RelationKindMainMenuItem");
  // The chooser's title joins the relations item's text and this item's text, each cut at its
  // first tab. For example, "A\tF5" and "B" give "A - B".
  connect(kind, &QAction::triggered, this, [this, kind] {
    relations_->ChooseKindByWindow(main_.menuItem("RelationsMainMenuItem")->text().section('\t', 0, 0) + " - " +
                                   kind->text().section('\t', 0, 0));
  });
  QAction* full = main_.menuItem("RelationFullMainMenuItem");
  QAction* add = main_.menuItem("RelationAddMainMenuItem");
  connect(full, &QAction::triggered, relations_, &RelationPanel::OpenFullView);
  connect(add, &QAction::triggered, relations_, &RelationPanel::AddToResults);
  // Both start disabled; the relations panel turns them on and off together through
  // commandsEnabled.
  full->setEnabled(false);
  add->setEnabled(false);
  connect(relations_, &RelationPanel::commandsEnabled, this, [full, add](bool enabled) {
    full->setEnabled(enabled);
    add->setEnabled(enabled);
  });
}

void BrowsePanels::ApplyProfile() {
  const IniStore& profile = workstation_.profile();
  // The relations panel gets the profile's brief format, portion size and mark limit, plus the
  // brief list's sort limit.
  relations_->ApplyProfile(Read(profile, profile::kBriefPft), Read(profile, profile::kMaxBriefPortion),
                           Read(profile, profile::kMaxMarked), main_.briefPanel()->list().sortLimit());
  full_display_->ApplyProfile(main_.startSettings().work_folder);
  const bool relations = main_.startSettings().relations_tab;
  // The relation commands show only when the start settings enable the relations tab. The
  // recommended item needs the profile switch and a reader that is not universal.
  for (const char* name : {"RelationKindMainMenuItem", "RelationFullMainMenuItem", "RelationAddMainMenuItem"})
    main_.menuItem(name)->setVisible(relations);
  main_.menuItem("RecommendedMainMenuItem")
      ->setVisible(Read(profile, profile::kRecomendAble) && !main_.startSettings().universal_reader);
}

void BrowsePanels::DatabaseOpened(const OpenedDatabase& opened) {
  const IniStore& profile = workstation_.profile();
  rubricator_->ApplyProfile(ReadRubricatorSettings(profile), {Read(profile, profile::kDictionSence),
                                                              main_.openedSearchSettings().min_keyword_length});
  relations_->SetDatabase(opened.name, opened.relations, opened.formats, opened.format_table, opened.sort_orders);
  // A relation kind can be chosen only when the opened database lists relations.
  main_.menuItem("RelationKindMainMenuItem")->setEnabled(!opened.relations.empty());
}

bool BrowsePanels::ShowKind(const SearchKind* kind) {
  const MainPanels& panels = main_.panels();
  // The complex search has borrowed the dictionary page: it stays as it is there.
  if (panels.DictionPage->parentWidget() != panels.UpperSplitter) return false;
  // A null kind counts as no rubricator, so the dictionary page shows.
  const bool rubricator = kind && kind->dictionary_type == kRubricatorDictionary;
  panels.DictionPage->setVisible(!rubricator);
  rubricator_page_->setVisible(rubricator);
  // The rubricator is filled only when a database is open.
  if (rubricator && main_.openedDatabase()) rubricator_->Show(main_.openedDatabase()->name);
  return rubricator;
}

// Told before the display shows the record: it is read from the brief list's text.
void BrowsePanels::RecordShown(int position, const QString& compact_record) {
  AnswerList record;
  // A position of 0 or less leaves the record empty. That disables similar documents and gives the
  // relations panel an empty record.
  if (position > 0) StoredLineToRec(compact_record.toStdString(), record);
  main_.menuItem("SimilarDocumentsMainMenuItem")->setEnabled(!record.empty());
  relations_->SetDisplayedRecord(record);
}

}  // namespace talum
