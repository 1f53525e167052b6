/*
 * Reads thesaurus records into TezTerm values and answers hierarchy questions through a
 * caller-supplied TezSearch, which keeps this code free of any server. ReadTezTerm maps the
 * record's fields to a term and its row kind. TezRows and TezChildren sort their results by
 * upper-cased term. FindTezTerm picks the exact upper-cased match among the search results, and
 * BroaderChain repeats that lookup to climb from a term to the top.
 */
#include "search/thesaurus.h"

#include <algorithm>
#include <set>

#include "records/code_page.h"
#include "records/record.h"
#include "station/quoted_term.h"

namespace talum {
namespace {

// Uses only the first occurrence of `tag`.
std::string Field(const AnswerList& record, int tag) { return RecFieldValue(record, RecFindField(record, tag, 1)); }
bool Has(const AnswerList& record, int tag) { return RecTagCount(record, tag) > 0; }

int Level(std::string_view text) {
  int level = 0;
  for (const char c : text) {
    // Empty or non-digit text gives level 0. For example, "123" gives 123 and "12a" gives 0. Once
    // the value passes 100000, any further digit returns 0 before the multiply can overflow:
    // "999999" gives 999999, but "1234567" gives 0.
    if (c < '0' || c > '9' || level > 100000) return 0;
    level = level * 10 + (c - '0');
  }
  return level;
}

void SortByTerm(std::vector<TezTerm>& terms) {
  // A stable sort keeps the server's order among terms that are equal once upper-cased.
  std::stable_sort(terms.begin(), terms.end(), [](const TezTerm& a, const TezTerm& b) {
    return Utf8UpperCase(a.term) < Utf8UpperCase(b.term);
  });
}

}  // namespace

TezTerm ReadTezTerm(const AnswerList& record) {
  TezTerm term;
  // A negative MFN is clamped to 0, the value that means "not found".
  term.mfn = std::max(RecMfn(record), 0);
  term.term = Field(record, 1);
  term.descriptor = Field(record, 2) == "1";
  if (term.descriptor) {
    term.broader = Field(record, 4);
    term.has_narrower = Has(record, 5);
    // Adds 1 for a broader term and 2 for narrower terms, so a descriptor with both is kind 3.
    term.kind = (term.broader.empty() ? 0 : 1) + (term.has_narrower ? 2 : 0);
    term.level = Level(Field(record, 14));
  } else {
    // Field 8 wins over 7, and 7 over 6. The level stays -1 for a non-descriptor.
    term.kind = Has(record, 8) ? 6 : Has(record, 7) ? 5 : Has(record, 6) ? 4 : kBareNonDescriptor;
  }
  return term;
}

// A negative select level counts as 0, so a non-descriptor's level of -1 is never tickable.
bool TezTickable(int level, int select_level) { return level >= std::max(select_level, 0); }

std::vector<TezTerm> TezRows(const std::vector<AnswerList>& records) {
  std::vector<TezTerm> rows;
  rows.reserve(records.size());
  for (const AnswerList& record : records) rows.push_back(ReadTezTerm(record));
  SortByTerm(rows);
  return rows;
}

std::vector<TezTerm> TezChildren(const TezSearch& search, std::string_view node_text) {
  std::vector<TezTerm> children;
  for (const AnswerList& record : search(QuotedTerm(kBroaderPrefix, node_text, false))) {
    TezTerm term = ReadTezTerm(record);
    // Keeps only the found records whose upper-cased broader term equals the node exactly. The top
    // level, with empty text, keeps every record.
    if (!node_text.empty() && Utf8UpperCase(term.broader) != node_text) continue;
    children.push_back(std::move(term));
  }
  SortByTerm(children);
  return children;
}

TezTerm FindTezTerm(const TezSearch& search, std::string_view term) {
  for (const AnswerList& record : search(QuotedTerm(kTermPrefix, term, false))) {
    TezTerm found = ReadTezTerm(record);
    // The stored term is upper-cased before the comparison, so the caller must pass `term` in
    // upper case. The first match wins.
    if (Utf8UpperCase(found.term) == term) return found;
  }
  return {};
}

std::vector<std::string> BroaderChain(const TezSearch& search, const TezTerm& start) {
  std::vector<std::string> chain{Utf8UpperCase(start.term)};
  std::set<std::string> met{chain.back()};
  std::string broader = Utf8UpperCase(start.broader);
  // The insert fails for a term already met, which ends the chain on cyclic data. A broader term
  // with no record ends the chain without being added. For example, C under B under A is collected
  // as C, B, A and returned as A, B, C.
  while (!broader.empty() && met.insert(broader).second) {
    const TezTerm found = FindTezTerm(search, broader);
    if (found.mfn == 0) break;
    chain.push_back(broader);
    broader = Utf8UpperCase(found.broader);
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

}  // namespace talum
