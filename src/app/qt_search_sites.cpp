// The main window's entry into the web navigator's search mode (the
// multi-source search of a database with search sites).

#include <QDialog>

#include "app/rmain_form.h"
#include "display/qt_display_panel.h"
#include "search/qt_query_panel.h"
#include "search/search_recorder.h"
#include "search/simple_search.h"
#include "widgets/qt_selector_combo_box.h"
#include "web/web_navigator_form.h"

namespace talum {

bool TRmainForm::OpenSearchSites() {
  const SearchSettings& search = opener_.Search();
  if (!opened_ || search.web_resources.empty() || workstation_.Busy()) return false;
  std::vector<NavigatorSite> sites;
  for (const WebResource& resource : search.web_resources) sites.push_back({resource.name, resource.link});
  const int min_highlight = search.min_highlight_length;
  const auto record = [this, min_highlight](const NavigatorQuery& query) {
    SearchRecord record{query.description, query.expression, query.highlight_words};
    // A full-text text is highlighted by its words, as the simple search does.
    if (query.full_text)
      record.highlight_words =
          BuildSimpleQuery(query.expression.substr(1), {}, false, nullptr, min_highlight, "").highlight_words;
    return query_panel_->RecordSearch(record);
  };
  if (display_panel_->navigator().OpenSearchMode(std::move(sites), opened_->name, min_highlight, record) ==
          QDialog::Accepted &&
      QueryComboBox->count() > 0) {
    QueryComboBox->setCurrentIndex(QueryComboBox->count() - 1);
    emit QueryComboBox->chosen(QueryComboBox->currentIndex());
  }
  return true;
}

}  // namespace talum
