/*
 * Runs a search through the server and shapes its answer. Run expands history references in the
 * expression: a sequential query only in its base part, and a full-text query not at all. It then
 * builds the result format with ResultFormat, sends the query with RunSearchQuery and passes the
 * answer to SplitSearchAnswer. A chosen sort order is kept only while the hit count stays within
 * sort_limit_; above it, Run clears the sort and repeats the exchange with the brief format. Each
 * hit line carries the compact record before "&&&&&" and the display text after it.
 */
#include "search/search_operation.h"

#include <algorithm>
#include <numeric>

#include "format/format_loader.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "net/server_resources.h"
#include "records/numbers.h"
#include "records/record.h"
#include "records/text_collation.h"
#include "search/sequential_query.h"

namespace talum {
namespace {

constexpr std::string_view kRecordPrefix = "mpl,&ZUDUDA('+0')'&&&&&'";
constexpr std::string_view kDisplaySeparator = "&&&&&";

// The sequential search's fourth line is a plain expression: its references are
// the client's own and the server cannot resolve them.
std::optional<std::string> ExpandSequentialReferences(const QueryHistory& history, std::string_view query) {
  std::optional<SequentialQuery> sequential = ReadSequentialQuery(query);
  // Nothing is expanded when the text does not parse as a sequential query or its base holds no
  // '#' reference, so the query goes out as typed.
  if (!sequential || sequential->base.find('#') == std::string::npos) return std::string(query);
  const std::optional<std::string> base = history.ExpandReferences(sequential->base);
  if (!base) return std::nullopt;
  sequential->base = *base;
  return WriteSequentialQuery(*sequential);
}

}  // namespace

void SplitSearchAnswer(AnswerList& answer, bool sorted, SearchPortion& portion) {
  portion.brief.clear();
  portion.records.clear();
  if (answer.size() < 2) return;
  // The first two answer lines are the return code and the hit count, so an answer of 5 lines
  // gives order = 2, 3, 4.
  const size_t hits = answer.size() - 2;
  std::vector<size_t> order(hits);
  std::iota(order.begin(), order.end(), size_t{2});
  if (sorted) {
    // keys is indexed by answer line, so slots 0 and 1 stay empty; each key is built from the text
    // after the separator only.
    std::vector<std::string> keys(answer.size());
    for (size_t i : order) {
      const std::string& text = answer[i].text;
      const size_t separator = text.find(kDisplaySeparator);
      keys[i] = CollationKey(separator == std::string::npos
                                 ? std::string_view(text)
                                 : std::string_view(text).substr(separator + kDisplaySeparator.size()));
    }
    // stable_sort keeps the server's order among lines whose keys are equal.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  }
  portion.brief.reserve(hits);
  portion.records.reserve(hits);
  for (size_t i : order) {
    std::string& text = answer[i].text;
    const size_t separator = text.find(kDisplaySeparator);
    if (separator == std::string::npos) {
      portion.records.emplace_back();
      portion.brief.push_back({std::move(text), answer[i].tag});
    } else {
      // The record is everything before the separator, and erasing through the separator leaves
      // the display text: "R&&&&&Title" gives record "R" and brief "Title".
      portion.records.emplace_back(text, 0, separator);
      text.erase(0, separator + kDisplaySeparator.size());
      portion.brief.push_back({std::move(text), answer[i].tag});
    }
  }
}

std::string SearchOperation::ResultFormat(const std::string& name) {
  AnswerList lines;
  resources_.GetServerText(kDatabaseSettings, database_, name + ".PFT", lines);
  std::string text;
  for (const TaggedLine& line : lines) text += CutComment(line.text);
  // A format file beginning with "!" is UTF-8: the mark has to stay in front
  // of the whole format for the server to read it so.
  std::string format;
  if (text.starts_with('!')) {
    format = "!";
    text.erase(0, 1);
  }
  format += kRecordPrefix;
  format += text;
  return format;
}

int SearchOperation::Run(std::string_view expression, int count, int first, SearchPortion& portion) {
  portion.brief.clear();
  portion.records.clear();
  sort_dropped_ = false;
  std::optional<std::string> expanded;
  if (expression.starts_with('?')) {
    expanded = ExpandSequentialReferences(history_, expression);
  } else if (expression.starts_with('!')) {
    expanded = std::string(expression);
  } else {
    expanded = history_.ExpandReferences(expression);
  }
  if (!expanded) return -1;  // a reference that cannot be expanded
  const std::string& query = *expanded;
  while (true) {
    // This is re-evaluated on each pass. Once the sort has been dropped, sorted is false, so the
    // second pass cannot drop again and the loop runs at most twice.
    const bool sorted = !sort_format_.empty();
    const std::string format = ResultFormat(sorted ? sort_format_ : brief_format_);
    AnswerList answer;
    const int result = RunSearchQuery(engine_, database_, query, count, first, format, answer);
    // A first line that is not a number, or is negative, counts as failure, as does an answer too
    // short to hold the hit count.
    if (result != kExchangeOk || answer.size() < 2 || StrToIntDef(answer[0].text, -1) < 0) return -1;
    const int hits = StrToIntDef(answer[1].text, -1);
    if (hits < 0) return -1;
    if (sorted && hits > sort_limit_) {
      sort_format_.clear();
      sort_dropped_ = true;
      continue;
    }
    SplitSearchAnswer(answer, sorted, portion);
    return hits;
  }
}

}  // namespace talum
