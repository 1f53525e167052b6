#pragma once
// The indexing table of a database: lines "id method format" that turn a record
// into dictionary terms by running each format on it (see README.md for methods).

#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"
#include "server/record_formatter.h"
#include "server/store.h"
#include "server/term_batch.h"

namespace talum {

struct IndexLine {
  int tag = 0;
  int method = 0;
  std::string format;
};

class IndexTable {
 public:
  // Reads the table text; lines that are blank, begin with "*", or lack a numeric
  // id and method are skipped.
  void Parse(std::string_view text);
  const std::vector<IndexLine>& Lines() const { return lines_; }
  bool Empty() const { return lines_.empty(); }

  // The dictionary entries of a record. A deleted record has none. Lines whose
  // format fails add nothing; the first failure code is returned (0 otherwise).
  int Entries(std::string_view database, const AnswerList& rec, RecordFormatter& formatter,
              std::vector<IndexEntry>& entries) const;
  // The same, handed to a sink (entries are not cleared: a batch gathers many).
  int Entries(std::string_view database, const AnswerList& rec, RecordFormatter& formatter,
              TermSink& sink) const;

 private:
  std::vector<IndexLine> lines_;
};

// Length of a leading dictionary prefix such as "K=" or "KT=" (up to five
// letters and "="), 0 when none.
size_t DictionaryPrefixLength(std::string_view text);

// Adds the terms of one line of format output by method 0 (the line) or 4 (its
// words, a leading "PREFIX=" repeated before each word). Terms are upper-cased.
void AddTerms(std::string_view line, int method, int tag, int occurrence,
              std::vector<IndexEntry>& entries);
void AddTerms(std::string_view line, int method, int tag, int occurrence, TermSink& sink);

}  // namespace talum
