/*
 * Runs the main window's three ready-made queries: a saved query, similar documents and
 * recommended literature. Each one returns at once while the workstation is busy. Each builds an
 * expression with the rules of search/ready_queries.h and passes a SearchRecord to hooks_.record,
 * which searches it and records it in the history. Saved and similar queries clear the terms
 * before their form opens, while the recommended query clears them only once it has an expression.
 * The two forms are created once in the constructor and reused for every run.
 */
#include "search/qt_ready_queries.h"

#include <QWidget>

#include "format/format_engine.h"
#include "search/iri_run_form.h"
#include "search/query_messages.h"
#include "search/ready_queries.h"
#include "search/rel_search_form.h"
#include "station/database_menus.h"
#include "station/ini_key.h"
#include "station/message_numbers.h"
#include "station/profile_keys.h"
#include "station/workstation.h"

namespace talum {
namespace {

constexpr int kNoSimilarQuery = 152;
constexpr int kNothingFound = 153;
constexpr int kNoReader = 705;
constexpr std::string_view kRecommended = "Рекомендованная литература";
constexpr std::string_view kNoRecommendation = "Нет данных для поиска рекомендованной литературы";

}  // namespace

ReadyQueries::ReadyQueries(Workstation& workstation, Hooks hooks, QWidget* window, QObject* parent)
    : QObject(parent), workstation_(workstation), hooks_(std::move(hooks)) {
  // The forms are given the window as their Qt parent; the object keeps only raw pointers to them.
  saved_form_ = new TIriRunForm(workstation_, window);
  similar_form_ = new TRelSearchForm(workstation_, window);
}

void ReadyQueries::RunSavedQuery(const AnswerList& menu) {
  if (workstation_.Busy()) return;
  hooks_.clear_terms();
  std::vector<SavedQuery> queries;
  // Each menu pair becomes a query whose code is the expression and whose text is the description.
  for (const MenuPair& pair : ReadMenuPairs(menu)) queries.push_back({pair.code, pair.text});
  // The form returns an index into queries, or nullopt when the user cancels, which ends the run
  // after the terms were already cleared.
  const std::optional<int> chosen = saved_form_->Choose(queries);
  if (!chosen) return;
  const std::optional<ReadyQuery> query = ReadSavedQuery(queries[*chosen].expression, queries[*chosen].description);
  if (!query) return;
  // The query goes in without highlight words; the search-failed message is the one used if the
  // search fails.
  hooks_.record({query->description, query->expression, {}, -1, msg::kSearchFailed});
}

void ReadyQueries::RunSimilarDocuments(const AnswerList& record, const std::string& database,
                                       const SearchSettings& settings) {
  // An empty record gives nothing to compare, so the run ends before the terms are cleared or any
  // form opens.
  if (workstation_.Busy() || record.empty()) return;
  hooks_.clear_terms();
  similar_form_->SetKinds(database, settings.similarity_kinds);
  const std::optional<SimilarityKind> kind = similar_form_->Choose();
  if (!kind) return;
  // A format error gives no lines: its partial output is no search.
  AnswerList formatted = record;
  AnswerList output;
  std::vector<std::string> lines;
  // Only a return of 0 counts as success; any other value leaves lines empty.
  if (workstation_.formats().FormatRecordByName(formatted, database, kind->format, output) == 0)
    for (const TaggedLine& line : output) lines.push_back(line.text);
  const std::optional<ReadyQuery> query =
      SimilarDocumentsQuery(*kind, lines, workstation_.catalogue(), settings.min_highlight_length);
  // Without a query the user gets a warning, and nothing is recorded.
  if (!query) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(kNoSimilarQuery),
                               PromptIcon::kExclamation);
    return;
  }
  SearchRecord search{query->description, query->expression, query->highlight_words, -1, msg::kSearchFailed};
  // The shown record alone is no answer.
  search.fewest_hits = 2;
  // This message is used when the search finds fewer hits than fewest_hits.
  search.too_few_message = kNothingFound;
  hooks_.record(search);
}

void ReadyQueries::RunRecommended() {
  if (workstation_.Busy()) return;
  const std::string& reader = workstation_.reader().identifier;
  // A reader must be registered; an empty identifier shows a warning and stops the run before the
  // terms are touched.
  if (reader.empty()) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(kNoReader),
                               PromptIcon::kExclamation);
    return;
  }
  const IniStore& profile = workstation_.profile();
  // The reader database, the reader's preference key and the recommendation format all come from
  // the profile, and the engine evaluates them for this reader.
  const std::optional<std::string> expression =
      RecommendationExpression(workstation_.engine(), Read(profile, profile::kRdrDbn),
                               Read(profile, profile::kRdrPrefReader), reader, Read(profile, profile::kRecomendPft));
  if (!expression) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), std::string(kNoRecommendation),
                               PromptIcon::kExclamation);
    return;
  }
  // The terms are cleared only here, so a failed recommendation leaves the user's query terms in
  // place.
  hooks_.clear_terms();
  hooks_.record({std::string(kRecommended), *expression, {}, -1, msg::kSearchFailed});
}

}  // namespace talum
