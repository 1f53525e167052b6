/*
 * Holds the state of one authority source: its parameters, its three formats, a sorted portion of
 * dictionary terms each paired with its first posting, and a cache of records by mfn. SetSource
 * resets all of it. Page serves rows from the portion or calls ReadPortion, which fills the
 * portion and cache through three server requests in turn: terms, first postings, records.
 * Fragment and Record also add to the cache. Row and the text methods run the formats against
 * cached records.
 */
#include "search/authority_browser.h"

#include <algorithm>

#include "format/path_codes.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "net/server_resources.h"
#include "records/code_page.h"
#include "records/record.h"
#include "records/text_functions.h"
#include "search/vocabulary_words.h"
#include "station/quoted_term.h"

namespace talum {
namespace {

// A dictionary portion never asks for more terms than one answer may hold.
constexpr int kMaxPortionTerms = 10000;

// A format file is in the server's code page unless it begins with "!".
AnswerList FormatLines(AnswerList lines) {
  // A leading "!" marks a file whose lines need no conversion; the mark is removed. Otherwise
  // every line is converted from the server's code page.
  if (!lines.empty() && lines[0].text.starts_with('!')) {
    lines[0].text.erase(0, 1);
    return lines;
  }
  for (TaggedLine& line : lines) line.text = AnsiToUtf8(line.text);
  return lines;
}

// Dictionary keys are upper case without trailing spaces, for example "smith  " becomes "SMITH".
std::string DictionaryKey(std::string_view text) { return std::string(TrimEnd(Utf8UpperCase(text))); }

}  // namespace

// The portion and cache belong to the previous source, so both are dropped. A format "@NAME" reads
// NAME.PFT from the database's settings, while any other format text serves as all three formats.
void AuthorityBrowser::SetSource(const AuthorityParams& params) {
  params_ = params;
  portion_.clear();
  portion_is_last_ = false;
  cache_.clear();
  const std::string file = AuthorityFormatFile(params.format);
  if (file.empty()) {
    formats_text_ = AuthorityFormatsOfText(params.format);
    return;
  }
  AnswerList lines;
  resources_.GetServerText(kDatabaseSettings, params.database, file + ".PFT", lines);
  formats_text_ = AuthorityFormatsOfLines(FormatLines(std::move(lines)));
}

bool AuthorityBrowser::ReadPortion(const std::string& start, int count) {
  // Everything is cleared first, so a failed read leaves an empty portion, and Page then returns
  // no rows.
  portion_.clear();
  portion_is_last_ = false;
  cache_.clear();
  AnswerList answer;
  // A first answer line starting with "-" is taken as an error, like a failed exchange.
  if (ReadTerms(engine_, params_.database, start, count, answer) != kExchangeOk || answer.empty() ||
      answer[0].text.starts_with('-'))
    return false;
  // The answer's first line is not a term. Fewer terms than asked for means the dictionary ends
  // here: with a count of 60 and 45 terms returned, the portion is last.
  portion_is_last_ = answer.size() - 1 < static_cast<size_t>(count);
  std::vector<std::string> terms;
  // Only lines with a positive tag count as terms.
  for (size_t i = 1; i < answer.size(); ++i)
    if (answer[i].tag > 0) terms.push_back(answer[i].text);
  // Postings are indexed by each term's position, so this relies on one posting per term in the
  // same order.
  const std::optional<std::vector<Posting>> postings = FirstPostings(engine_, params_.database, terms);
  if (!postings) return false;
  std::vector<int> mfns;
  for (size_t i = 0; i < terms.size(); ++i) {
    portion_.push_back({terms[i], (*postings)[i]});
    // Each mfn is kept once, in first-seen order, so each record is read only once. Terms whose
    // posting has no positive mfn stay in the portion but get no record.
    if (const int mfn = (*postings)[i].mfn; mfn > 0 && std::find(mfns.begin(), mfns.end(), mfn) == mfns.end())
      mfns.push_back(mfn);
  }
  const std::optional<std::vector<AnswerList>> records = ReadRecords(engine_, params_.database, mfns);
  if (!records) return false;
  for (size_t i = 0; i < mfns.size(); ++i)
    if (!(*records)[i].empty()) cache_[mfns[i]] = (*records)[i];
  return true;
}

std::vector<HeadingRow> AuthorityBrowser::Page(std::string_view start, int rows, int portion_factor) {
  std::vector<HeadingRow> page;
  if (rows < 1) return page;
  // The search runs on the same normalised key the portion was read from, and the terms are
  // expected to be sorted.
  const std::string key = DictionaryKey(start);
  auto first = std::lower_bound(portion_.begin(), portion_.end(), key,
                                [](const PortionTerm& term, const std::string& k) { return term.term < k; });
  // Example: with 100 held terms, the key landing at index 95, and 10 rows asked for, only 5 terms
  // follow. If the dictionary does not end there, a new portion is read.
  const bool held = !portion_.empty() && key >= portion_.front().term &&
                    (portion_is_last_ || portion_.end() - first > rows);
  if (!held) {
    // Rows times the factor (at least 1), capped at 10000 and computed in long long so it cannot
    // overflow. For example, 20 rows with factor 3 asks for 60 terms.
    const int count = static_cast<int>(std::min<long long>(1LL * rows * std::max(portion_factor, 1), kMaxPortionTerms));
    ReadPortion(key, count);
    // The new portion is read from the key itself, so the page starts at its front.
    first = portion_.begin();
  }
  for (auto term = first; term != portion_.end() && static_cast<int>(page.size()) < rows; ++term) {
    // Sorted terms mean the first term outside the prefix ends the page.
    if (!term->term.starts_with(params_.prefix)) break;
    const Posting& posting = term->posting;
    // Terms without a posting produce no row.
    if (posting.mfn <= 0) continue;
    HeadingRow row = Row(posting.mfn, posting.tag, posting.occurrence);
    // With no display format, the row shows the term itself without the prefix and without
    // trailing spaces.
    if (formats_text_.display.empty())
      row.text = std::string(TrimEnd(std::string_view(term->term).substr(params_.prefix.size())));
    page.push_back(std::move(row));
  }
  return page;
}

std::optional<std::vector<HeadingRow>> AuthorityBrowser::Fragment(const std::vector<std::string>& words) {
  const std::optional<std::vector<AnswerList>> records =
      FindRecords(engine_, params_.database, FragmentExpression(words));
  // Only a failed search gives nullopt; a search that finds nothing gives an empty vector.
  if (!records) return std::nullopt;
  std::vector<HeadingRow> rows;
  for (const AnswerList& record : *records) {
    const int mfn = RecMfn(record);
    if (mfn <= 0) continue;
    // Every found record is cached, so Row and later text requests need no further reads.
    cache_[mfn] = record;
    if (RecTagCount(record, kHeadingTag) > 0) rows.push_back(Row(mfn, kHeadingTag, 1));
    for (int k = 1; k <= RecTagCount(record, kSeeTag); ++k) rows.push_back(Row(mfn, kSeeTag, k));
  }
  for (HeadingRow& row : rows) row.key = Utf8UpperCase(row.key);
  // Keys are upper-cased before sorting, so case does not affect the order. The stable sort keeps
  // a record's heading ahead of its see-references when their keys are equal.
  std::stable_sort(rows.begin(), rows.end(), [](const HeadingRow& a, const HeadingRow& b) { return a.key < b.key; });
  return rows;
}

HeadingRow AuthorityBrowser::Row(int mfn, int tag, int occurrence) {
  HeadingRow row;
  row.mfn = mfn;
  row.tag = tag;
  row.occurrence = occurrence;
  // The kind is set only for a readable record. For a record that cannot be read, Text also leaves
  // the display and key texts empty.
  if (const AnswerList* record = Record(mfn)) row.kind = HeadingKind(*record, tag);
  row.text = DisplayText(mfn, tag, occurrence);
  row.key = KeyText(mfn, tag, occurrence);
  return row;
}

AnswerList* AuthorityBrowser::Record(int mfn) {
  if (mfn <= 0) return nullptr;
  // The pointer refers to an element of the map. It stays valid across later inserts but not after
  // SetSource or ReadPortion clears the cache.
  if (const auto held = cache_.find(mfn); held != cache_.end()) return &held->second;
  AnswerList record;
  // Rejects a failed exchange, an empty or error answer, and a record whose own mfn differs from
  // the one asked for.
  if (ReadRecord(engine_, params_.database, mfn, false, record) != kExchangeOk || record.empty() ||
      record[0].text.starts_with('-') || RecMfn(record) != mfn)
    return nullptr;
  return &(cache_[mfn] = std::move(record));
}

std::string AuthorityBrowser::Text(const std::string& format, int mfn, int tag, int occurrence) {
  AnswerList* record = Record(mfn);
  if (record == nullptr) return {};
  return HeadingText(formats_, params_.database, format, *record, tag, occurrence);
}

std::string AuthorityBrowser::DisplayText(int mfn, int tag, int occurrence) {
  return Text(formats_text_.display, mfn, tag, occurrence);
}

std::string AuthorityBrowser::TermText(int mfn, int tag, int occurrence) {
  return Text(formats_text_.term, mfn, tag, occurrence);
}

std::string AuthorityBrowser::KeyText(int mfn, int tag, int occurrence) {
  return Text(formats_text_.key, mfn, tag, occurrence);
}

std::optional<HeadingRow> AuthorityBrowser::Related(std::string_view key_text) {
  const std::optional<std::vector<Posting>> postings =
      FirstPostings(engine_, params_.database, {params_.prefix + DictionaryKey(key_text)});
  if (!postings || postings->empty() || postings->front().mfn <= 0) return std::nullopt;
  const Posting& posting = postings->front();
  return Row(posting.mfn, posting.tag, posting.occurrence);
}

}  // namespace talum
