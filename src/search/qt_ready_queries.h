#pragma once
// The ready-made queries of the main window: a saved query of the library's
// list, the similar documents of the record shown in full, and the recommended
// literature of the registered reader. Each is searched and recorded in the
// query history like a query built from terms. The rules live in
// search/ready_queries.h.

#include <QObject>

#include <functional>

#include "records/answer_list.h"
#include "search/search_recorder.h"
#include "search/search_settings.h"

class QWidget;

namespace talum {

class TIriRunForm;
class TRelSearchForm;
class Workstation;

class ReadyQueries : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    // Searches and records a query as the current one; the hit count or -1.
    std::function<int(const SearchRecord&)> record;
    // Clears the query terms.
    std::function<void()> clear_terms;
  };

  ReadyQueries(Workstation& workstation, Hooks hooks, QWidget* window, QObject* parent);

  // The saved-queries menu fetched at start (single-byte lines, code = expression).
  void RunSavedQuery(const AnswerList& menu);
  // The similar documents of `record` shown in `database` with its search settings.
  void RunSimilarDocuments(const AnswerList& record, const std::string& database, const SearchSettings& settings);
  void RunRecommended();

  TIriRunForm* savedWindow() const { return saved_form_; }
  TRelSearchForm* similarWindow() const { return similar_form_; }

 private:
  Workstation& workstation_;
  Hooks hooks_;
  TIriRunForm* saved_form_;
  TRelSearchForm* similar_form_;
};

}  // namespace talum
