// Dictionary commands: H (terms forward), P (terms backward), I (postings).

#include <algorithm>

#include "records/numbers.h"
#include "records/record.h"
#include "server/search_expression.h"
#include "server/service.h"

namespace talum {
namespace {

std::string PostingLine(const Posting& p) {
  return std::to_string(p.mfn) + "#" + std::to_string(p.tag) + "#" + std::to_string(p.occ) +
         "#" + std::to_string(p.pos);
}

// The postings of a term (with `prefix`: of every term it begins), spent from the
// request's budget; 0 or -7.
int SpentPostings(Store& store, std::string_view term, bool prefix, std::vector<Posting>& out,
                  WorkBudget& budget) {
  if (budget.Spent()) return kCodeWorkBudgetSpent;
  const size_t room = budget.PostingsLeft();
  const int code = prefix ? store.PrefixPostings(term, out, room) : store.Postings(term, out, room);
  return budget.SpendPostings(out.size()) ? code : kCodeWorkBudgetSpent;
}

// As command I reads a term: "$" at the end stands for every term it begins.
int TermPostings(Store& store, std::string_view term, std::vector<Posting>& out,
                 WorkBudget& budget) {
  const bool prefix = term.ends_with('$');
  if (prefix) term.remove_suffix(1);
  return SpentPostings(store, term, prefix, out, budget);
}

}  // namespace

// H / P: database; start term; count (0: as many as an answer holds); [format].
// Answers 0 and "count#term" lines; with a format, each line goes on with "#" and
// the text the format gives for the first record holding the term (line breaks in
// the one-line form). The start term is used as sent (a start of bytes 255 reads
// the last terms backward).
Answer Service::ReadTerms(const Request& request, bool forward, RequestWork& work) {
  const auto database = databases_.Get(request.Param(0));
  if (!database) return CodeAnswer(kCodeNoDatabase);
  const auto count = ParseInt(request.Param(2));
  if (!count) return CodeAnswer(kCodeBadParameter);
  // A count of 0 or less asks for as many as one answer holds.
  const int wanted = *count <= 0 ? kMaxTermsPerAnswer : std::min(*count, kMaxTermsPerAnswer);
  const std::string& start = request.Param(1);
  const auto terms = database->WithReader(
      [&](Store& store) { return store.Terms(start, wanted, forward); });
  const std::string& format = request.Param(3);
  Answer answer = NewAnswer();
  answer.AddCode(0);
  std::vector<Posting> postings;
  AnswerList rec;
  std::string text;
  for (const TermCount& term : terms) {
    std::string line = std::to_string(term.count) + "#" + term.term;
    if (!format.empty()) {
      postings.clear();
      text.clear();
      const int found = database->WithReader(
          [&](Store& store) { return SpentPostings(store, term.term, false, postings, work.budget); });
      if (found == kCodeWorkBudgetSpent) return CodeAnswer(found);
      const int read = found != 0 || postings.empty()
                           ? kCodeRecordUnavailable
                           : ReadCounted(*database, postings.front().mfn, rec, work);
      if (read == kCodeWorkBudgetSpent) return CodeAnswer(read);
      if (read == 0) {
        const int format_code = Format(work, *database, rec, format, text);
        if (format_code != 0) return CodeAnswer(format_code);
      }
      line.append("#").append(text);
    }
    if (!answer.Add(line)) break;
  }
  return answer;
}

// I: database; number of postings; first posting; format; term, or one term per
// line. One term: line 0 the number of its postings, then at most that many
// postings (0: all) MFN#tag#occ#pos from the first posting (counted from 1; 0 reads
// as 1) on, with "#" and the formatted record behind each when a format is given. Several terms: line 0 is 0,
// then one line per term holding its first posting ("0" when it has none).
// A term ending in "$" stands for every term it begins.
Answer Service::ReadPostings(const Request& request, RequestWork& work) {
  const auto database = databases_.Get(request.Param(0));
  if (!database) return CodeAnswer(kCodeNoDatabase);
  const auto count = ParseInt(request.Param(1));
  const auto first = ParseInt(request.Param(2));
  if (!count || !first) return CodeAnswer(kCodeBadParameter);
  const std::string& format = request.Param(3);
  std::vector<std::string_view> terms;
  for (size_t i = 4; i < request.params.size(); ++i) terms.push_back(request.params[i]);
  if (terms.empty()) return CodeAnswer(kCodeBadParameter);

  // Every term of the request spends from one budget of postings.
  Answer answer = NewAnswer();
  std::vector<Posting> postings;
  if (terms.size() > 1) {
    answer.AddCode(0);
    for (const std::string_view term : terms) {
      postings.clear();
      const int code = database->WithReader(
          [&](Store& store) { return TermPostings(store, term, postings, work.budget); });
      if (code != 0) return CodeAnswer(code);
      if (!answer.Add(postings.empty() ? std::string("0") : PostingLine(postings.front()))) break;
    }
    return answer;
  }
  const int code = database->WithReader(
      [&](Store& store) { return TermPostings(store, terms[0], postings, work.budget); });
  if (code != 0) return CodeAnswer(code);
  answer.AddCode(static_cast<int>(postings.size()));
  const size_t begin = static_cast<size_t>(std::max(*first, 1) - 1);
  const size_t limit = *count <= 0 ? kMaxPostingsPerAnswer
                                   : std::min(*count, kMaxPostingsPerAnswer);
  std::string text;
  AnswerList rec;
  for (size_t i = begin; i < postings.size() && i - begin < limit; ++i) {
    std::string line = PostingLine(postings[i]);
    if (!format.empty()) {
      const int read = ReadCounted(*database, postings[i].mfn, rec, work);
      if (read == kCodeWorkBudgetSpent) return CodeAnswer(read);
      text.clear();
      if (read == 0) {
        const int format_code = Format(work, *database, rec, format, text);
        if (format_code != 0) return CodeAnswer(format_code);
      }
      line.append("#").append(text);
    }
    if (!answer.Add(line)) break;
  }
  return answer;
}

}  // namespace talum
