/*
 * Wraps the server requests of the vocabularies and turns their answer lines into records and
 * postings. FindRecords runs a search that returns whole records. ReadRecords formats records by
 * MFN and lays them out in the order asked. ServerThesaurusSearch adapts FindRecords to the
 * TezSearch used by the thesaurus code, so a failed search reads as finding nothing. FirstPostings
 * asks for several terms at once and parses each answer line with ReadPosting.
 */
#include "search/vocabulary_requests.h"

#include "net/commands.h"
#include "net/protocol.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr int kAllRecords = 0;

AnswerList RecordOf(std::string_view stored_line) {
  AnswerList record;
  // An empty answer line gives an empty record.
  if (!stored_line.empty()) StoredLineToRec(stored_line, record);
  return record;
}

}  // namespace

std::optional<std::vector<AnswerList>> FindRecords(ExchangeEngine& engine, std::string_view database,
                                                   std::string_view expression) {
  AnswerList answer;
  // The request counts as failed unless the exchange succeeds and the first answer line starts
  // with "0". Records are taken from answer lines at index 2 onward.
  if (Search(engine, database, expression, kAllRecords, answer, kWholeRecordFormat, 1) != kExchangeOk ||
      answer.empty() || !answer[0].text.starts_with('0'))
    return std::nullopt;
  std::vector<AnswerList> records;
  for (size_t i = 2; i < answer.size(); ++i) records.push_back(RecordOf(answer[i].text));
  return records;
}

std::optional<std::vector<AnswerList>> ReadRecords(ExchangeEngine& engine, std::string_view database,
                                                   const std::vector<int>& mfns) {
  std::vector<AnswerList> records(mfns.size());
  // With no MFNs, no request is sent.
  if (mfns.empty()) return records;
  AnswerList list{{"1", 0}};
  for (const int mfn : mfns) list.push_back({std::to_string(mfn), 0});
  AnswerList answer;
  if (FormatRecords(engine, database, list, kWholeRecordFormat, answer) != kExchangeOk || answer.empty() ||
      answer[0].text != "0")
    return std::nullopt;
  for (size_t i = 1; i < answer.size(); ++i) {
    for (size_t k = 0; k < mfns.size(); ++k)
      if (mfns[k] == answer[i].tag && records[k].empty()) records[k] = RecordOf(answer[i].text);
  }
  return records;
}

TezSearch ServerThesaurusSearch(ExchangeEngine& engine) {
  return [&engine](const std::string& expression) {
    // A failed request turns into an empty list, which callers cannot tell apart from no hits.
    return FindRecords(engine, kThesaurus, expression).value_or(std::vector<AnswerList>{});
  };
}

Posting ReadPosting(int mfn, std::string_view text) {
  Posting posting;
  if (mfn <= 0) return posting;
  const size_t first = text.find('#');
  // For example, "5#2#1" gives tag 5 and occurrence 2. With only one '#', the occurrence runs to
  // the end, so "5#2" also gives occurrence 2. With no '#' the occurrence is missing.
  const size_t second = first == std::string_view::npos ? first : text.find('#', first + 1);
  const std::optional<int32_t> tag = ParseInt(text.substr(0, first));
  const std::optional<int32_t> occurrence =
      first == std::string_view::npos ? std::nullopt : ParseInt(text.substr(first + 1, second - first - 1));
  // A missing, unparsable or non-positive tag or occurrence gives a posting with MFN 0.
  if (!tag || !occurrence || *tag <= 0 || *occurrence <= 0) return posting;
  return {mfn, *tag, *occurrence};
}

std::optional<std::vector<Posting>> FirstPostings(ExchangeEngine& engine, std::string_view database,
                                                  const std::vector<std::string>& terms) {
  // Each slot starts as a posting with MFN 0, so a term the answer does not cover reads as having
  // no posting.
  std::vector<Posting> postings(terms.size());
  if (terms.empty()) return postings;
  AnswerList list;
  for (const std::string& term : terms) list.push_back({term, 0});
  AnswerList answer;
  if (ReadPostingsMulti(engine, database, list, answer) != kExchangeOk || answer.empty() ||
      answer[0].text.starts_with('-'))
    return std::nullopt;
  // One term is answered with its count and all its postings; several with
  // one line per term. Either way line k + 1 belongs to term k.
  for (size_t k = 0; k < terms.size() && k + 1 < answer.size(); ++k)
    postings[k] = ReadPosting(answer[k + 1].tag, answer[k + 1].text);
  return postings;
}

}  // namespace talum
