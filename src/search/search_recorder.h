#pragma once
// How every search window records its search in the query history: a free
// row (the reader may clear a full history), the search run, and the row's
// contents; the window then shows the row as the current query.

#include <functional>
#include <string>
#include <vector>

#include "search/query_history.h"
#include "search/query_messages.h"
#include "search/result_cache.h"

namespace talum {

class SearchOperation;
class Workstation;

// What a window asks to record.
struct SearchRecord {
  std::string description;
  std::string expression;
  std::vector<std::string> highlight_words;  // upper case
  int kind = -1;                             // -1: shown in the default display format
  int failure_message = msg::kSearchFailed;  // told when the search fails
  // The search windows keep the words only for a search that found records;
  // the query area keeps them whatever it found.
  bool words_without_hits = false;
  // A search that finds fewer records is told `too_few_message` (caption 138)
  // and not recorded: the similar documents of a record that finds only itself.
  int fewest_hits = 0;
  int too_few_message = 0;
};

struct RecordedSearch {
  enum class Outcome {
    kRecorded,   // `row` is the history row to take; `query` and `portion` fill it
    kAbandoned,  // the history was full and the reader kept it (nothing was sent), or too few were found
    kFailed,     // the search failed and was reported; the result is to be emptied
  };
  Outcome outcome = Outcome::kAbandoned;
  int row = 0;
  QueryRow query;
  SearchPortion portion;
};

class SearchRecorder {
 public:
  SearchRecorder(Workstation& workstation, const QueryHistory& history, SearchOperation& search)
      : workstation_(workstation), history_(history), search_(search) {}

  // The first free row of the history. A full history asks the reader (message
  // 144, ". ", message 55); Yes runs `clear_history` and looks again, No gives 0.
  int FreeRow(const std::function<void()>& clear_history);

  // Finds a free row, then runs the record's expression for `database`, asking
  // for `portion` records from the first. A failed search is reported (the
  // record's failure message under caption 140). The history itself is not changed: the caller
  // takes the row it is given.
  RecordedSearch Record(const SearchRecord& record, const std::string& database, int portion,
                        const std::function<void()>& clear_history);

 private:
  Workstation& workstation_;
  const QueryHistory& history_;
  SearchOperation& search_;
};

}  // namespace talum
