// Search commands: K (dictionary and sequential search) and R (full-text search).

#include <algorithm>
#include <limits>

#include "records/numbers.h"
#include "records/record.h"
#include "records/word_split.h"
#include "server/full_text_ranking.h"
#include "server/search_expression.h"
#include "server/service.h"

namespace talum {
namespace {

constexpr int kDefaultFullTextMax = 100;

// A condition in parentheses is a repeat group: one '1' or '0' per pass, the
// last pass (no occurrence left) adding its '0'. The record is kept when the
// condition held on the first pass; "1" alone is the plain condition's answer.
bool KeptByFirstPass(std::string_view out) {
  return out.starts_with('1') && out.find_first_not_of("01") == std::string_view::npos;
}
constexpr int kFullTextMaxLimit = 32000;

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t pos = 0;
  while (true) {
    const size_t end = text.find(separator, pos);
    parts.push_back(text.substr(pos, end == std::string_view::npos ? end : end - pos));
    if (end == std::string_view::npos) return parts;
    pos = end + 1;
  }
}

// The ids of the indexing lines that write full-text words (their format names
// the prefix): the fields whose words make a record's length.
std::vector<int32_t> FullTextTags(const IndexTable& table, std::string_view prefix) {
  std::vector<int32_t> tags;
  for (const IndexLine& line : table.Lines()) {
    if (line.format.find(prefix) != std::string::npos) tags.push_back(line.tag);
  }
  return tags;
}

}  // namespace

int Service::AddHits(RequestWork& work, Database& database, const std::vector<int32_t>& hits,
                     int first, int count, std::string_view format, Answer& answer) {
  const size_t begin = static_cast<size_t>(std::max(first, 1) - 1);
  const size_t limit = count <= 0 ? kMaxHitsPerAnswer : std::min(count, kMaxHitsPerAnswer);
  std::string text;
  AnswerList rec;
  for (size_t i = begin; i < hits.size() && i - begin < limit; ++i) {
    if (format.empty()) {
      if (!answer.AddCode(hits[i])) return 0;
      continue;
    }
    const int read = ReadCounted(database, hits[i], rec, work);
    if (read == kCodeWorkBudgetSpent) return read;
    text.clear();
    if (read == 0) {
      const int code = Format(work, database, rec, format, text);
      if (code != 0) return code;
    }
    if (!answer.AddTagged(hits[i], text)) return 0;
  }
  return 0;
}

// K: database; expression; count; first hit; format; [first MFN; last MFN;
// sequential expression]. The sequential expression is a format, as the
// workstation builds it: "!if condition then '1' else '0' fi", with "*" in front
// when every occurrence is to be tested. The records from first to last MFN (only
// those the expression finds, when it is not empty) are kept when the format gives
// "1" (with "*": when its text holds a "1"). Answers 0, the number of hits, then
// "MFN" (no format) or "MFN#text" lines.
Answer Service::Search(const Request& request, RequestWork& work) {
  const auto database = databases_.Get(request.Param(0));
  if (!database) return CodeAnswer(kCodeNoDatabase);
  const std::string& expression = request.Param(1);
  const int count = StrToIntDef(request.Param(2), 0);
  const int first = StrToIntDef(request.Param(3), 1);
  const std::string& format = request.Param(4);
  std::string_view condition = request.Param(7);
  const bool any_occurrence = condition.starts_with('*');
  if (any_occurrence) condition.remove_prefix(1);

  std::vector<int32_t> hits;
  if (!expression.empty() || condition.empty()) {
    const int code = database->WithReader(
        [&](Store& store) { return RunSearch(expression, store, hits, work.budget); });
    if (code != 0) return CodeAnswer(code);
  }
  if (!condition.empty()) {
    const int32_t low = std::max(StrToIntDef(request.Param(5), 1), 1);
    // The restriction window reads to the end with a last MFN of 0.
    int32_t high = StrToIntDef(request.Param(6), 1);
    if (high <= 0) high = std::numeric_limits<int32_t>::max();
    std::vector<int32_t> candidates;
    if (expression.empty()) {
      candidates = database->WithReader([&](Store& store) { return store.LiveMfns(low, high); });
    } else {
      for (const int32_t mfn : hits) {
        if (mfn >= low && mfn <= high) candidates.push_back(mfn);
      }
    }
    hits.clear();
    AnswerList rec;
    std::string out;
    for (const int32_t mfn : candidates) {
      const int read = ReadCounted(*database, mfn, rec, work);
      if (read == kCodeWorkBudgetSpent) return CodeAnswer(read);
      if (read != 0 || RecIsDeleted(rec)) continue;
      const int code = Format(work, *database, rec, condition, out);
      if (code != 0) return CodeAnswer(code);
      if (any_occurrence ? out.find('1') != std::string::npos : KeptByFirstPass(out)) hits.push_back(mfn);
    }
  }
  Answer answer = NewAnswer();
  answer.AddCode(0);
  answer.Add(std::to_string(hits.size()));
  const int code = AddHits(work, *database, hits, first, count, format, answer);
  return code == 0 ? answer : CodeAnswer(code);
}

// R: database; ""; count; first hit; format; "0"; "0"; ""; the full-text line:
// query, "", morphology "1"/"0", prefix, number, "", maximum, joined by byte 31.
// Every word of the query must occur (prefix + word); with morphology on, each word
// loses its Russian inflectional ending and then finds every word it begins. At
// most `maximum` hits are kept, the first by MFN; they are then ordered by
// relevance (full_text_ranking.h) unless the workstation's profile keeps MFN order.
Answer Service::SearchFullText(const Request& request, RequestWork& work) {
  const auto database = databases_.Get(request.Param(0));
  if (!database) return CodeAnswer(kCodeNoDatabase);
  const int count = StrToIntDef(request.Param(2), 0);
  const int first = StrToIntDef(request.Param(3), 1);
  const std::string& format = request.Param(4);
  const auto fields = SplitAt(request.Param(8), kOneLineCr);
  const std::string_view query = fields[0];
  const bool morphology = fields.size() > 2 && fields[2] == "1";
  const std::string_view prefix = fields.size() > 3 ? fields[3] : std::string_view("KT=");
  int maximum = fields.size() > 6 ? StrToIntDef(fields[6], kDefaultFullTextMax)
                                  : kDefaultFullTextMax;
  if (maximum < 1 || maximum > kFullTextMaxLimit) maximum = kDefaultFullTextMax;

  std::string expression;
  for (const TaggedLine& word : SplitWords(query, {}, morphology)) {
    if (word.text.find('"') != std::string::npos) continue;
    if (!expression.empty()) expression += " * ";
    expression += "\"";
    expression += prefix;
    expression += word.text;
    expression += morphology ? "$\"" : "\"";
  }
  if (expression.empty()) return CodeAnswer(kCodeBadExpression);
  const RankingSettings ranking = RankingSettings::FromProfile(folder_.Profile(request.workstation).value_or(""));
  std::vector<int32_t> hits;
  std::vector<KeptTerm> words;
  int64_t records = 0;
  std::vector<int> lengths;
  const int code = database->WithReader([&](Store& store) {
    if (!ranking.enabled) return RunSearch(expression, store, hits, work.budget);
    const int found = RunSearch(expression, store, hits, work.budget, &words);
    if (found != 0) return found;
    if (hits.size() > static_cast<size_t>(maximum)) hits.resize(maximum);
    if (hits.size() < 2) return 0;
    records = store.NextMfn() - 1;
    ReadHitPostings(store, hits, words);
    return FullTextLengths(store, hits, FullTextTags(database->Table(), prefix), work.budget, lengths);
  });
  if (code != 0) return CodeAnswer(code);
  if (hits.size() > static_cast<size_t>(maximum)) hits.resize(maximum);
  if (ranking.enabled) RankHits(hits, lengths, words, records, ranking);
  Answer answer = NewAnswer();
  answer.AddCode(0);
  answer.Add(std::to_string(hits.size()));
  const int format_code = AddHits(work, *database, hits, first, count, format, answer);
  return format_code == 0 ? answer : CodeAnswer(format_code);
}

}  // namespace talum
