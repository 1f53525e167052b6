#pragma once
// What the main window offers beside the dictionary and the query: the
// rubricator panel (shown instead of the dictionary for a rubricator kind),
// the relations tab with its full view, and the ready-made queries (saved
// queries, similar documents, recommended literature) with their menu items.
// It wires the search windows' panels to the main window's; the main window
// tells it of the profile, each database opened and each search kind chosen.

#include <QObject>
#include <QString>

#include "app/database_opener.h"
#include "search/search_settings.h"

class QWidget;

namespace talum {

class DisplayPanel;
class ReadyQueries;
class RelationPanel;
class RubricatorPanel;
class TRelationFullForm;
class TRmainForm;
class Workstation;

class BrowsePanels : public QObject {
  Q_OBJECT

 public:
  // Built inside the main window's panels, before its localisation pass.
  BrowsePanels(TRmainForm& main, Workstation& workstation);

  void ApplyProfile();
  void DatabaseOpened(const OpenedDatabase& opened);
  // A search kind was chosen: true when it is the rubricator's, whose panel
  // then shows instead of the dictionary (unless the complex search has
  // borrowed the dictionary page).
  bool ShowKind(const SearchKind* kind);

  RubricatorPanel* rubricator() const { return rubricator_; }
  RelationPanel* relations() const { return relations_; }
  TRelationFullForm* relationFullView() const { return full_form_; }
  DisplayPanel* relationDisplay() const { return full_display_; }
  ReadyQueries* readyQueries() const { return ready_; }
  QWidget* rubricatorPage() const { return rubricator_page_; }

 private:
  void BuildMenuItems();
  void RecordShown(int position, const QString& compact_record);

  TRmainForm& main_;
  Workstation& workstation_;
  QWidget* rubricator_page_;
  RubricatorPanel* rubricator_;
  TRelationFullForm* full_form_;
  DisplayPanel* full_display_;
  RelationPanel* relations_;
  ReadyQueries* ready_;
};

}  // namespace talum
