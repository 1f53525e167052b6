#pragma once
// `TDictionContext`: one view of a server dictionary. It keeps a cache of
// consecutive terms of one prefix (the search kind) and fetches further
// portions forward (H) or backward (P) only when the view moves beyond it.
// The view has R grid rows: row 0 is the header, rows 1 to R-1 show terms.
// The window draws the rows from `Row` and owns the typing-pause timer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"
#include "search/dictionary_types.h"

namespace talum {

class ExchangeEngine;

struct DictionTerm {
  std::string term;  // without the prefix, UTF-8 upper case
  int count = 0;     // records holding the term

  bool operator==(const DictionTerm&) const = default;
};
using DictionTerms = std::vector<DictionTerm>;

// Where the terms come from: H and P of the server link, or a test double.
class TermSource {
 public:
  virtual ~TermSource() = default;
  // True while another exchange runs; the dictionary then does nothing.
  virtual bool Busy() const = 0;
  // The answer holds the return code in line 0, then the terms tagged with
  // their counts. Anything but 0 is a failed exchange.
  virtual int Read(bool backward, std::string_view database, std::string_view start, int count,
                   AnswerList& answer) = 0;
};

class EngineTermSource : public TermSource {
 public:
  explicit EngineTermSource(ExchangeEngine& engine) : engine_(engine) {}
  bool Busy() const override;
  int Read(bool backward, std::string_view database, std::string_view start, int count,
           AnswerList& answer) override;

 private:
  ExchangeEngine& engine_;
};

// Reads `count` terms of `prefix` from `start` on (backward: descending from
// `start`). Returns 0 when count terms were delivered, -1 when fewer were.
int ReadDictionTerms(TermSource& source, std::string_view database, std::string_view start,
                     std::string_view prefix, DictionTerms& output, bool backward, int count);

enum class DictionMove { kLineBack, kLineForward, kPageBack, kPageForward };

// The key field's completion: the whole term, the caret where it was and the
// rest of the term selected (caret and lengths in characters).
struct KeyCompletion {
  std::string text;
  int caret = 0;
  int selection_length = 0;
};

// The completion of `typed` (caret in characters) by `term`, when the text
// before the caret, upper-cased, is the beginning of the term.
std::optional<KeyCompletion> CompleteKey(std::string_view typed, int caret, std::string_view term);

class TDictionContext {
 public:
  explicit TDictionContext(TermSource& source) : source_(source) {}

  // The view: database, prefix of the search kind, dictionary type and the
  // explanation menu (line pairs code / explanation) of an explained kind.
  void SetDictionary(std::string database, std::string_view prefix, int type = kPlainDictionary,
                     std::vector<std::string> explanation_menu = {});
  // Grid rows including the header row (at least 2), and the portion factor.
  void SetRowCount(int rows);
  void SetPortion(int portion) { portion_ = portion < 1 ? 1 : portion; }

  void Reset();
  void Position(std::string_view key);
  void Move(DictionMove action);
  bool LocateInView(std::string_view key);
  // The typing pause has ended with `key` in the field.
  void KeyPaused(std::string_view key);

  const std::string& database() const { return database_; }
  const std::string& prefix() const { return prefix_; }
  int rowCount() const { return rows_; }
  int visibleRows() const { return rows_ - 1; }
  // The term shown in grid row `row` (1 to R-1), or nothing for an empty row.
  const DictionTerm* Row(int row) const;
  std::string Explanation(const std::string& term) const;
  int selectedRow() const { return selected_row_; }
  void SelectRow(int row) { selected_row_ = row; }
  bool previousEnabled() const { return previous_enabled_; }
  bool nextEnabled() const { return next_enabled_; }
  bool complete() const { return complete_; }
  int top() const { return top_; }
  const DictionTerms& cache() const { return cache_; }

 private:
  int RequestSize() const { return visibleRows() * portion_; }
  int ReadForward(const std::string& key, DictionTerms& output) {
    return ReadDictionTerms(source_, database_, key, prefix_, output, false, RequestSize());
  }
  void AppendAfterLast();
  bool LastRowShown() const;

  TermSource& source_;
  std::string database_;
  std::string prefix_;
  int type_ = kPlainDictionary;
  std::vector<std::string> explanation_menu_;
  DictionTerms cache_;
  int top_ = -1;
  int rows_ = 2;
  int portion_ = 3;
  int selected_row_ = 1;
  bool previous_enabled_ = false;
  bool next_enabled_ = false;
  bool complete_ = false;
};

}  // namespace talum
