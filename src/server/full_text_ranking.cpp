/*
 * Orders full-text hits by BM25 score. FromProfile reads the [Search] settings. FullTextLengths
 * gives each hit's word length from the counts the store keeps, and ReadHitPostings loads each
 * query word's postings between the first and last hit. RankHits then combines these into scores
 * and reorders the hits. All of them take the same ascending `hits`: RankHits pairs lengths[i]
 * with hits[i], and WeightOf binary-searches postings by MFN, which needs them in MFN order.
 */
#include "server/full_text_ranking.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "records/numbers.h"
#include "server/ini_file.h"

namespace talum {
namespace {

constexpr int kMaxBoost = 100;

// An empty value keeps the defaults; otherwise pieces that do not parse are dropped, so
// "200,x,210" gives {200, 210}, and "x" gives an empty list.
std::vector<int32_t> TagList(std::string_view text, std::vector<int32_t> fallback) {
  if (text.empty()) return fallback;
  std::vector<int32_t> tags;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.size(), text.find(',', start));
    if (const auto tag = ParseInt(text.substr(start, end - start))) tags.push_back(*tag);
    start = end + 1;
  }
  return tags;
}

// A value that is not a number, or lies outside 1 to 100, keeps the fallback.
double Boost(std::string_view text, double fallback) {
  const auto value = ParseInt(text);
  return value && *value >= 1 && *value <= kMaxBoost ? *value : fallback;
}

bool Holds(const std::vector<int32_t>& tags, int32_t tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

// The weighted count of the postings of `mfn` among `postings`.
double WeightOf(const std::vector<Posting>& postings, int32_t mfn, const RankingSettings& settings) {
  // The postings of one MFN lie together, so the loop sums them from the first; a tag in both
  // lists counts as a title, since the title list is checked first.
  auto at = std::lower_bound(postings.begin(), postings.end(), mfn,
                             [](const Posting& p, int32_t wanted) { return p.mfn < wanted; });
  double weight = 0;
  for (; at != postings.end() && at->mfn == mfn; ++at) {
    weight += Holds(settings.title_tags, at->tag)    ? settings.title_boost
              : Holds(settings.author_tags, at->tag) ? settings.author_boost
                                                     : 1.0;
  }
  return weight;
}

}  // namespace

RankingSettings RankingSettings::FromProfile(std::string_view profile_text) {
  IniFile profile;
  profile.Parse(profile_text);
  RankingSettings settings;
  // Any value but "0" enables ranking; a missing key reads as "1".
  settings.enabled = profile.Get("Search", "FullTextRanking", "1") != "0";
  settings.title_tags = TagList(profile.Get("Search", "RankTitleTags"), settings.title_tags);
  settings.author_tags = TagList(profile.Get("Search", "RankAuthorTags"), settings.author_tags);
  settings.title_boost = Boost(profile.Get("Search", "RankTitleBoost"), settings.title_boost);
  settings.author_boost = Boost(profile.Get("Search", "RankAuthorBoost"), settings.author_boost);
  return settings;
}

int FullTextLengths(Store& store, const std::vector<int32_t>& hits, const std::vector<int32_t>& tags,
                    WorkBudget& budget, std::vector<int>& lengths) {
  lengths.clear();
  for (const int32_t mfn : hits) {
    // The budget is checked before each record, so on failure lengths holds only the hits counted
    // so far.
    if (!budget.SpendRecord()) return kCodeWorkBudgetSpent;
    lengths.push_back(store.FieldWords(mfn, tags));
  }
  return 0;
}

void ReadHitPostings(Store& store, const std::vector<int32_t>& hits, std::vector<KeptTerm>& words) {
  if (hits.empty()) return;
  for (KeptTerm& word : words) {
    word.postings.clear();
    // Postings of MFNs inside the range that are not hits are kept but never looked up.
    store.PostingsBetween(word.term, word.truncated, hits.front(), hits.back(), word.postings);
    // An empty tag list keeps postings from every field.
    if (!word.tags.empty()) {
      std::erase_if(word.postings, [&word](const Posting& p) { return !Holds(word.tags, p.tag); });
    }
  }
}

void RankHits(std::vector<int32_t>& hits, const std::vector<int>& lengths, const std::vector<KeptTerm>& words,
              int64_t records, const RankingSettings& settings) {
  // Fewer than two hits need no order, and mismatched lengths leave the hits as they are.
  if (hits.size() < 2 || lengths.size() != hits.size()) return;
  // The average is at least 1, so all-zero lengths never divide by zero.
  const double average = std::max(
      1.0, std::accumulate(lengths.begin(), lengths.end(), 0.0) / static_cast<double>(lengths.size()));
  const double n = static_cast<double>(std::max<int64_t>(records, 1));
  std::vector<double> scores(hits.size(), 0.0);
  for (const KeptTerm& word : words) {
    const double df = static_cast<double>(word.records);
    // With 100 records and a word in 10 of them, idf = log(1 + 90.5/10.5) ≈ 2.26; the added 1
    // keeps idf positive even for a word found in every record.
    const double idf = std::log(1.0 + (n - df + 0.5) / (df + 0.5));
    for (size_t i = 0; i < hits.size(); ++i) {
      const double tf = WeightOf(word.postings, hits[i], settings);
      if (tf <= 0) continue;
      // At the average length, norm = k1 = 1.2; one title occurrence (tf 3) then adds idf × 3 ×
      // 2.2 / 4.2 ≈ 1.57 × idf.
      const double norm = settings.k1 * (1.0 - settings.b + settings.b * lengths[i] / average);
      scores[i] += idf * tf * (settings.k1 + 1.0) / (tf + norm);
    }
  }
  std::vector<size_t> order(hits.size());
  std::iota(order.begin(), order.end(), 0);
  // stable_sort keeps equal scores in their incoming order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scores[a] > scores[b]; });
  std::vector<int32_t> ranked;
  ranked.reserve(hits.size());
  for (const size_t i : order) ranked.push_back(hits[i]);
  hits.swap(ranked);
}

}  // namespace talum
