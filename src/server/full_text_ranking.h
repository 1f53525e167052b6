#pragma once
// The order of full-text hits (command R): best first by BM25 over the words of
// the query, a word counting more in the title and author fields. The search
// finds the same records either way; ranking only orders them. A workstation's
// profile may keep record-number order (section [Search], FullTextRanking=0).

#include <cstdint>
#include <string_view>
#include <vector>

#include "server/search_expression.h"
#include "server/store.h"
#include "server/work_budget.h"

namespace talum {

struct RankingSettings {
  bool enabled = true;
  // Postings carry the id of the indexing line that made them; these lines give
  // the title and the authors.
  std::vector<int32_t> title_tags{200};
  std::vector<int32_t> author_tags{700, 701};
  double title_boost = 3.0;
  double author_boost = 2.0;
  // BM25's constants: how fast a word's count saturates, how much a long record
  // is held against its words.
  double k1 = 1.2;
  double b = 0.75;

  // Section [Search] of a workstation profile: FullTextRanking (0 keeps record-number
  // order), RankTitleTags and RankAuthorTags (ids separated by commas),
  // RankTitleBoost and RankAuthorBoost (whole numbers from 1 to 100).
  static RankingSettings FromProfile(std::string_view profile_text);
};

// The full-text length of each hit: the words of its fields with the tags `tags`
// (a missing record counts 0), as `store` keeps them with the record, each record
// spent from the budget. 0, or -7 when the budget is spent.
int FullTextLengths(Store& store, const std::vector<int32_t>& hits, const std::vector<int32_t>& tags,
                    WorkBudget& budget, std::vector<int>& lengths);

// Gives each word of the query (as the search kept it) its postings among the MFNs
// from the first hit to the last (`hits` ascending), in the fields the search
// looked in.
void ReadHitPostings(Store& store, const std::vector<int32_t>& hits, std::vector<KeptTerm>& words);

// Orders `hits` best first by their BM25 scores (records of equal score keep MFN
// order). `words` holds each word of the query with its postings among the hits
// (ReadHitPostings) and the number of records holding it; an occurrence in a title
// line counts title_boost times and in an author line author_boost times.
// `lengths[i]` is the word count of hits[i] (its full-text fields), `records` the
// number of records in the database.
void RankHits(std::vector<int32_t>& hits, const std::vector<int>& lengths, const std::vector<KeptTerm>& words,
              int64_t records, const RankingSettings& settings);

}  // namespace talum
