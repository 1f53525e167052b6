/*
 * Keeps a sorted cache of one prefix's dictionary terms, read from a TermSource in portions, and
 * maps the grid's term rows onto it. ReadDictionTerms repeats reads, each starting at the last
 * term returned, until enough terms carrying the prefix arrive. TDictionContext calls it forward
 * or backward whenever Position or Move leaves the cache; top_ is the cache index shown in grid
 * row 1. complete_ marks that the whole prefix fits in the cache, so later positioning stays
 * inside it. Reset, Position, Move, LocateInView and KeyPaused do nothing while the source is
 * busy.
 */
#include "search/diction_context.h"

#include <algorithm>

#include "net/commands.h"
#include "net/exchange_engine.h"
#include "net/protocol.h"
#include "records/code_page.h"

namespace talum {
namespace {

// Index of the first cached term not below key, or cache.size() when every term is smaller; the
// binary search needs the cache in ascending order.
size_t FirstNotLess(const DictionTerms& cache, std::string_view key) {
  auto it = std::lower_bound(cache.begin(), cache.end(), key,
                             [](const DictionTerm& term, std::string_view k) { return term.term < k; });
  return static_cast<size_t>(it - cache.begin());
}

}  // namespace

bool EngineTermSource::Busy() const { return engine_.BusyState() == kBusy; }

int EngineTermSource::Read(bool backward, std::string_view database, std::string_view start, int count,
                           AnswerList& answer) {
  const int result = backward ? ReadTermsBackward(engine_, database, start, count, answer)
                              : ReadTerms(engine_, database, start, count, answer);
  // Maps the engine's success code to the 0 that callers test for, and passes any other code
  // through.
  return result == kExchangeOk ? 0 : result;
}

int ReadDictionTerms(TermSource& source, std::string_view database, std::string_view start,
                     std::string_view prefix, DictionTerms& output, bool backward, int count) {
  output.clear();
  if (count <= 0) return 0;
  const std::string upper_prefix = Utf8UpperCase(prefix);
  // The server keys carry the prefix, so each request is the prefix followed by the start term.
  std::string request = upper_prefix + Utf8UpperCase(start);
  const size_t wanted = static_cast<size_t>(count);
  AnswerList answer;
  DictionTerms fresh;
  for (bool end = false; !end && output.size() < wanted;) {
    answer.clear();
    if (source.Read(backward, database, request, count, answer) != 0) break;
    const size_t lines = answer.empty() ? 0 : answer.size() - 1;
    end = lines < wanted;
    const std::string previous_request = request;
    fresh.clear();
    for (size_t i = 1; i < answer.size(); ++i) {
      TaggedLine& line = answer[i];
      // Keys are sorted, so the first key without the prefix ends every term of this search kind.
      if (!line.text.starts_with(upper_prefix)) {
        end = true;
        break;
      }
      // The next request starts at the last key seen, whether or not that line is kept.
      request = line.text;
      // Lines tagged 0 count no records; they move the request on but are not shown.
      if (line.tag == 0) continue;
      fresh.push_back({line.text.substr(upper_prefix.size()), line.tag});
    }
    // An answer that only repeats the request key would be asked for again forever.
    if (request == previous_request && fresh.size() <= 1) end = true;
    // Each request after the first starts at the last term already kept, so its first term usually
    // repeats that one and is dropped.
    if (!fresh.empty() && !output.empty() && output.back().term == fresh.front().term)
      fresh.erase(fresh.begin());
    output.insert(output.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
  }
  // Example: count 3 and two reads of 3 terms with one duplicate give 5, trimmed to 3.
  if (output.size() > wanted) output.resize(wanted);
  return output.size() < wanted ? -1 : 0;
}

std::optional<KeyCompletion> CompleteKey(std::string_view typed, int caret, std::string_view term) {
  const std::u16string text = Utf8ToWide(typed);
  if (text.empty()) return std::nullopt;
  // The caret is clamped into the text, counted in UTF-16 units rather than bytes.
  const size_t at = static_cast<size_t>(std::clamp(caret, 0, static_cast<int>(text.size())));
  const std::u16string before = Utf8ToWide(Utf8UpperCase(WideToUtf8(text.substr(0, at))));
  const std::u16string whole = Utf8ToWide(term);
  if (before.size() > whole.size() || whole.compare(0, before.size(), before) != 0) return std::nullopt;
  // Example: typed "ab", caret 2, term "ABC" give text "ABC", caret 2 and a selection of 1
  // character.
  return KeyCompletion{std::string(term), static_cast<int>(at), static_cast<int>(whole.size() - at)};
}

void TDictionContext::SetDictionary(std::string database, std::string_view prefix, int type,
                                    std::vector<std::string> explanation_menu) {
  database_ = std::move(database);
  prefix_ = Utf8UpperCase(prefix);
  type_ = type;
  explanation_menu_ = std::move(explanation_menu);
  // A new dictionary drops the cache and the view; nothing is read until Reset, Position or Move.
  cache_.clear();
  top_ = -1;
  complete_ = false;
  previous_enabled_ = next_enabled_ = false;
}

// At least one term row is kept beside the header row.
void TDictionContext::SetRowCount(int rows) { rows_ = std::max(2, rows); }

void TDictionContext::Reset() {
  if (source_.Busy()) return;
  cache_.clear();
  top_ = -1;
  complete_ = false;
  // Reloads from the first term of the prefix.
  Position("");
}

// Needs a non-empty cache; the read restarts at the last cached term, whose repeat is dropped.
void TDictionContext::AppendAfterLast() {
  DictionTerms more;
  ReadForward(cache_.back().term, more);
  if (!more.empty() && more.front().term == cache_.back().term) more.erase(more.begin());
  cache_.insert(cache_.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

void TDictionContext::Position(std::string_view typed) {
  if (source_.Busy()) return;
  const size_t n = static_cast<size_t>(visibleRows());
  std::string key = Utf8UpperCase(typed);
  // Once the whole prefix is cached, the key is clamped into the cached range so no read is
  // needed.
  if (complete_ && !cache_.empty()) key = std::clamp(key, cache_.front().term, cache_.back().term);
  const size_t p = FirstNotLess(cache_, key);
  if (p == cache_.size() || key < cache_.front().term) {
    // ReadDictionTerms clears its output, so the cache is replaced here rather than extended.
    // Fewer terms than asked for from the empty key means the prefix holds no more.
    if (ReadForward(key, cache_) == -1 && key.empty()) complete_ = true;
    top_ = cache_.empty() ? -1 : 0;
    // Nothing at or after the key: read backward from it and show the last term of the prefix as
    // the only row.
    if (cache_.empty() && !key.empty()) {
      // The key lies beyond the last term of the prefix: show that last term.
      DictionTerms before;
      ReadDictionTerms(source_, database_, key, prefix_, before, true, RequestSize());
      // Backward reads come descending; they are reversed to keep the cache ascending.
      cache_.assign(std::make_move_iterator(before.rbegin()), std::make_move_iterator(before.rend()));
      top_ = static_cast<int>(cache_.size()) - 1;
    }
  } else {
    top_ = static_cast<int>(p);
    // Fewer than a screenful of cached terms from p on: more are read so the view can fill.
    if (!complete_ && cache_.size() - p < n) AppendAfterLast();
  }
  selected_row_ = 1;
  next_enabled_ = LastRowShown();
  // Back stays off only when the view starts from the empty key, the first term of the prefix.
  previous_enabled_ = !key.empty();
}

void TDictionContext::Move(DictionMove action) {
  if (source_.Busy()) return;
  if (cache_.empty()) Position("");
  if (cache_.empty()) return;
  const int n = visibleRows();
  // Paging back from the first cached term needs a backward read, which the line step does.
  if (action == DictionMove::kPageBack && top_ == 0) action = DictionMove::kLineBack;
  switch (action) {
    case DictionMove::kLineBack: {
      if (!previous_enabled_) return;
      if (top_ > 0) {
        --top_;
      } else {
        DictionTerms before;
        ReadDictionTerms(source_, database_, cache_.front().term, prefix_, before, true, RequestSize());
        // The backward read starts at the first cached term and usually returns it first.
        if (!before.empty() && before.front().term == cache_.front().term) before.erase(before.begin());
        if (before.empty()) {
          previous_enabled_ = false;
          return;
        }
        cache_.insert(cache_.begin(), std::make_move_iterator(before.rbegin()),
                      std::make_move_iterator(before.rend()));
        // The view moves to the term just before the old first one.
        top_ = static_cast<int>(before.size()) - 1;
      }
      next_enabled_ = LastRowShown();
      return;
    }
    case DictionMove::kLineForward: {
      if (!next_enabled_) return;
      // The last row shows the last cached term, so more terms are read before stepping.
      if (top_ + n - 1 == static_cast<int>(cache_.size()) - 1) AppendAfterLast();
      ++top_;
      if (static_cast<int>(cache_.size()) - top_ < n) {
        next_enabled_ = false;
        // Too few terms remain: the view is pinned so the last page stays full and forward is
        // switched off.
        top_ = std::max(0, static_cast<int>(cache_.size()) - n);
      } else {
        previous_enabled_ = true;
      }
      return;
    }
    case DictionMove::kPageBack:
      // Moves back one row less than a page so one row overlaps; example: 10 rows and top 15 give
      // top 6. Position then re-anchors the view on that term.
      top_ = std::max(0, top_ - (n - 1));
      Position(cache_[static_cast<size_t>(top_)].term);
      return;
    case DictionMove::kPageForward:
      // The term of the last row becomes the first row of the next page.
      if (next_enabled_ && LastRowShown()) Position(std::string(Row(rows_ - 1)->term));
      return;
  }
}

bool TDictionContext::LocateInView(std::string_view typed) {
  // Row 1 empty means nothing is shown, so there is nothing to locate.
  if (source_.Busy() || !Row(1)) return false;
  const std::string key = Utf8UpperCase(typed);
  int last = rows_ - 1;
  while (!Row(last)) --last;
  // Row(1) exists, so the search for the last filled row stops at row 1 at the latest.
  if (key < Row(1)->term || key > Row(last)->term) return false;
  for (int row = 1; row <= last; ++row) {
    if (Row(row)->term >= key) {
      // Selects the first row whose term is not below the key.
      selected_row_ = row;
      break;
    }
  }
  return true;
}

void TDictionContext::KeyPaused(std::string_view key) {
  if (source_.Busy()) return;
  // The view is only read again when the key falls outside the rows shown.
  if (!LocateInView(key)) Position(key);
}

const DictionTerm* TDictionContext::Row(int row) const {
  if (top_ < 0 || row < 1 || row >= rows_) return nullptr;
  // Example: top 5 puts row 1 on cache index 5 and row 3 on 7; rows past the cache are empty.
  const size_t index = static_cast<size_t>(top_ + row - 1);
  return index < cache_.size() ? &cache_[index] : nullptr;
}

bool TDictionContext::LastRowShown() const { return Row(rows_ - 1) != nullptr; }

std::string TDictionContext::Explanation(const std::string& term) const {
  if (type_ != kExplainedDictionary) return {};
  auto it = std::find(explanation_menu_.begin(), explanation_menu_.end(), term);
  // The menu alternates code and explanation, so the line after the matching term is its
  // explanation; a match on the last line has none.
  if (it == explanation_menu_.end() || it + 1 == explanation_menu_.end()) return {};
  return *(it + 1);
}

}  // namespace talum
