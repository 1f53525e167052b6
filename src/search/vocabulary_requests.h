#pragma once
// The requests the vocabularies of the multi-source search send: whole records
// found by an expression, read by MFN, or named by the first postings of terms.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"
#include "search/thesaurus.h"

namespace talum {

class ExchangeEngine;

// The format the server answers with each record as text.
inline constexpr std::string_view kWholeRecordFormat = "mpl,&ZUDUDA('+0')";

// Every record the expression finds in `database`, in the server's order;
// nullopt when the request failed.
std::optional<std::vector<AnswerList>> FindRecords(ExchangeEngine& engine, std::string_view database,
                                                   std::string_view expression);

// The records of `mfns`, in that order (an empty record for one the server did
// not give); nullopt when the request failed.
std::optional<std::vector<AnswerList>> ReadRecords(ExchangeEngine& engine, std::string_view database,
                                                   const std::vector<int>& mfns);

struct Posting {
  int mfn = 0;  // 0: the term has no posting
  int tag = 0;
  int occurrence = 0;
};

// The first posting of each term, in the order of `terms`. An answer shorter
// than the list leaves the terms it lacks without a posting; a failed request
// gives nullopt.
std::optional<std::vector<Posting>> FirstPostings(ExchangeEngine& engine, std::string_view database,
                                                  const std::vector<std::string>& terms);

// The thesaurus searched on the server (FindRecords in TEZ; a failure finds nothing).
TezSearch ServerThesaurusSearch(ExchangeEngine& engine);

// A posting line "tag#occurrence#position" (the MFN already taken as the line's tag).
Posting ReadPosting(int mfn, std::string_view text);

}  // namespace talum
