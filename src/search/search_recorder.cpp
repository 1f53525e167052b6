/*
 * Records a window's search in the query history. FreeRow finds an empty history row and may ask
 * the reader to clear a full history. Record then runs the search for that row's first portion and
 * fills a QueryRow for the caller to store. When no row is free, or too few records are found, the
 * outcome stays kAbandoned.
 */
#include "search/search_recorder.h"

#include "search/search_operation.h"
#include "station/message_numbers.h"
#include "station/workstation.h"

namespace talum {

int SearchRecorder::FreeRow(const std::function<void()>& clear_history) {
  for (;;) {
    if (const int number = history_.FindFreeRow(); number > 0) return number;
    const std::string question =
        workstation_.Message(msg::kHistoryFull) + ". " + workstation_.Message(msg::kClearHistory);
    if (!workstation_.prompt().AskYesNo(workstation_.Message(msg::kAttention), question, PromptIcon::kQuestion))
      return 0;
    clear_history();
    // A history that stays full (nothing could be cleared) is not asked about again.
    if (history_.FindFreeRow() == 0) return 0;
  }
}

RecordedSearch SearchRecorder::Record(const SearchRecord& record, const std::string& database, int portion,
                                      const std::function<void()>& clear_history) {
  using Outcome = RecordedSearch::Outcome;
  RecordedSearch recorded;
  recorded.row = FreeRow(clear_history);
  if (recorded.row == 0) return recorded;
  // The search starts at record 1, so the portion returned holds records 1 to `portion`.
  const int hits = search_.Run(record.expression, portion, 1, recorded.portion);
  if (hits < 0) {
    workstation_.prompt().Tell(workstation_.Message(msg::kErrorCaption),
                               workstation_.Message(record.failure_message), PromptIcon::kError);
    recorded.outcome = Outcome::kFailed;
    return recorded;
  }
  // This check comes after the failure check, so a failed search is reported as a failure and
  // never as too few hits.
  if (hits < record.fewest_hits) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention), workstation_.Message(record.too_few_message),
                               PromptIcon::kExclamation);
    return recorded;
  }
  recorded.outcome = Outcome::kRecorded;
  QueryRow& query = recorded.query;
  query.used = true;
  query.database = database;
  query.hits = hits;
  query.description = record.description;
  query.expression = record.expression;
  query.kind = record.kind;
  // With words_without_hits false, a search with zero hits stores no highlight words.
  if (hits > 0 || record.words_without_hits) query.highlight_words = record.highlight_words;
  return recorded;
}

}  // namespace talum
