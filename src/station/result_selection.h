#pragma once
// What the main window knows of the current result, handed to the windows that
// export or print it: the database, the current query and its hits, the marked
// records. The main window opens such a window through ResultWindow, so it needs
// to know nothing of the window itself.

#include <cstdint>
#include <string>
#include <vector>

namespace talum {

struct ResultSelection {
  std::string database;
  int32_t highest_mfn = 0;     // of the database; 0 when the server cannot say
  std::string query;           // the current query as the query selector shows it
  std::string expression;      // its search expression, references expanded; empty for none
  int hits = 0;                // of the current query
  std::vector<int32_t> marked; // MFNs of the marked records, in marking order
  // Records asked for per search request: (brief-list rows - 1) x MaxBriefPortion.
  int portion = 18;
  // The records in the brief list's sorted order while a sort is chosen (the
  // whole result is then at hand); empty otherwise.
  std::vector<int32_t> sorted;
  // The main window's display formats, in its order; the last is the choice per record.
  std::vector<std::string> formats;
};

class ResultWindow {
 public:
  virtual ~ResultWindow() = default;
  // Shows the window for this result (modal for the dialogs that run at once).
  virtual void OpenFor(const ResultSelection& result) = 0;
};

}  // namespace talum
