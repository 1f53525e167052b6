#pragma once
// The search operation every window runs a query through: the expression's
// references expanded, the search by its first character ("?" sequential, "!"
// full text, otherwise K), each hit formatted on the server as its compact
// record, "&&&&&" and the brief (or sort) text, the lines sorted when a sort
// order is chosen and split into the two lists of a portion.

#include <string>
#include <string_view>

#include "records/answer_list.h"
#include "search/query_history.h"
#include "search/result_cache.h"

namespace talum {

class ExchangeEngine;

// The answer of a search (return code, hit count, then one line per record:
// the compact record, "&&&&&" and the brief text) split into `portion`, the
// lines sorted case-insensitively by their brief text when `sorted`. A line
// without "&&&&&" gives an empty record and keeps its whole text. The
// answer's lines are moved out.
void SplitSearchAnswer(AnswerList& answer, bool sorted, SearchPortion& portion);
class ServerResources;

class SearchOperation {
 public:
  SearchOperation(ExchangeEngine& engine, ServerResources& resources, const QueryHistory& history)
      : engine_(engine), resources_(resources), history_(history) {}

  // The database searched.
  void SetDatabase(std::string database) { database_ = std::move(database); }
  const std::string& database() const { return database_; }
  // The brief format's name (BriefPft).
  void SetBriefFormat(std::string name) { brief_format_ = std::move(name); }
  // The chosen sort order's format name; empty for no sort.
  void SetSortFormat(std::string name) { sort_format_ = std::move(name); }
  const std::string& SortFormat() const { return sort_format_; }
  // Above this many hits a sort order is dropped (fixed in the start sequence).
  void SetSortLimit(int limit) { sort_limit_ = limit; }

  // Searches `expression` and returns the hit count, or -1 (and an empty
  // portion) on a failure; `portion` gets records first to first + count - 1
  // (1-based). When the hits exceed the sort limit with a sort chosen, the sort
  // format is emptied, SortDropped() becomes true and the search is run again
  // with the brief format: the window then disables its sort controls.
  int Run(std::string_view expression, int count, int first, SearchPortion& portion);
  bool SortDropped() const { return sort_dropped_; }

 private:
  // "mpl,&ZUDUDA('+0')'&&&&&'" and the format file `name` + ".PFT" of the
  // database, comments cut and lines joined.
  std::string ResultFormat(const std::string& name);

  ExchangeEngine& engine_;
  ServerResources& resources_;
  const QueryHistory& history_;
  std::string database_;
  std::string brief_format_ = "BRIEF";
  std::string sort_format_;
  int sort_limit_ = 18;
  bool sort_dropped_ = false;
};

}  // namespace talum
