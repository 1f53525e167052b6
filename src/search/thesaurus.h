#pragma once
// The thesaurus TEZ as the multi-source search reads it: a term's record
// (field 1 the term, 2 "1" for a descriptor, 4 its broader term, 5 its narrower
// terms, 6 7 8 the descriptors to use instead of a non-descriptor, 14 its
// level), the rows of a word search, the children of a hierarchy node and the
// chain of broader terms from a term up to the top.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"

namespace talum {

inline constexpr std::string_view kThesaurus = "TEZ";
inline constexpr std::string_view kTermPrefix = "T=";
inline constexpr std::string_view kBroaderPrefix = "U=";

// Row kinds: a descriptor 0 to 3 (1 with a broader term, plus 2 with narrower
// terms); a non-descriptor 6 with field 8, else 5 with field 7, else 4 with
// field 6, and kind 7 with none of them.
inline constexpr int kLastDescriptorKind = 3;
inline constexpr int kBareNonDescriptor = 7;

struct TezTerm {
  int mfn = 0;
  std::string term;     // field 1 as stored
  bool descriptor = false;
  int kind = 0;
  int level = -1;       // field 14 of a descriptor (0 when missing); -1 for a non-descriptor
  std::string broader;  // field 4
  bool has_narrower = false;
};

TezTerm ReadTezTerm(const AnswerList& record);

// Whether a term of `level` may be ticked with the profile's `TezSelectLevel`
// (0 or less allows every descriptor, never a non-descriptor).
bool TezTickable(int level, int select_level);

// Records of the thesaurus found for an expression (the whole records, in the
// server's order); empty when the search failed or found nothing.
using TezSearch = std::function<std::vector<AnswerList>(const std::string& expression)>;

// The rows of a word search: every found record's term, sorted by the
// upper-cased term.
std::vector<TezTerm> TezRows(const std::vector<AnswerList>& records);

// The children of the node `node_text` (an upper-cased term; empty for the top
// level): the records under "U=" and the term whose upper-cased broader term is
// the node's text (any record for the top level), sorted by the upper-cased term.
std::vector<TezTerm> TezChildren(const TezSearch& search, std::string_view node_text);

// The record whose upper-cased term equals `term` (upper case), among those
// "T=" and the term finds; mfn 0 when there is none.
TezTerm FindTezTerm(const TezSearch& search, std::string_view term);

// The upper-cased terms from the top of the hierarchy down to `start`: its
// broader term, that term's broader term and so on, until a term has none or is
// not found. A term met twice ends the chain, so cyclic data cannot loop.
std::vector<std::string> BroaderChain(const TezSearch& search, const TezTerm& start);

}  // namespace talum
