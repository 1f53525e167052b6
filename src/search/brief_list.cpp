/*
 * Keeps a window of R rows over the current query's result. Behind it sits a cache of paired brief
 * lines and compact records, filled from the BriefSource in portions. ShowQuery or AdoptPortion
 * set the query and the cache. Every move, jump, resort and resize then goes through ShowWindow,
 * which clamps the window start, lets Fill choose a fresh fetch, a prepend or an append, and
 * reselects the row of the record shown in full. Position and RowOf convert between rows and
 * 1-based positions, while first_ and cache_.start are zero-based.
 */
#include "search/brief_list.h"

#include <algorithm>
#include <utility>

#include "records/code_page.h"

namespace talum {

size_t FindSortKey(const std::vector<BriefLine>& lines, std::string_view key) {
  const std::string upper_key = Utf8UpperCase(key);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string upper = Utf8UpperCase(lines[i].text);
    // std::string compares its bytes as unsigned char.
    if (std::string_view(upper).substr(0, upper_key.size()) >= upper_key) return i;
  }
  return lines.size();
}

void BriefList::ShowQuery(int query, int hits) {
  // A query of 0 or less means none, and its hit count is then 0 too: ShowQuery(0, 50) leaves
  // hits_ at 0, so ShowWindow fetches nothing.
  query_ = query > 0 ? query : 0;
  hits_ = query_ > 0 && hits > 0 ? hits : 0;
  marks_.Clear();
  // The cache of this very query keeps its records where they lie.
  if (cache_.query != query_) {
    cache_.Invalidate();
    cache_.query = query_;
  }
  displayed_ = 0;
  selected_row_ = 1;
  ShowWindow(0);
  selected_row_ = 1;
}

void BriefList::AdoptPortion(int query, int hits, SearchPortion portion) {
  // The cache is invalidated first, so a rejected portion leaves an empty cache tagged with the
  // query, and the next Fill fetches fresh.
  cache_.Invalidate();
  cache_.query = query;
  if (portion.brief.empty() || portion.records.size() != portion.brief.size()) return;
  // Example with the default limit 18: with hits 12 a 6-record portion is dropped, while with hits
  // 40 the same portion is kept.
  if (talum::SortAllowed(hits, sort_limit_) && static_cast<int>(portion.brief.size()) < hits) return;
  cache_.entries = std::move(portion);
  cache_.start = 0;
}

bool BriefList::ShowWindow(int first) {
  first_ = std::clamp(first, 0, ScrollMaximum());
  if (query_ > 0 && hits_ > 0) Fill(first_);
  if (selected_row_ > rows_) selected_row_ = rows_;
  if (selected_row_ < 1 || (selected_row_ > 1 && Position(selected_row_) == 0)) selected_row_ = 1;
  if (displayed_ == 0) return false;
  // A displayed record that is not cached gives -1 and so row 0, as does one cached outside the
  // rows; true then reports that it has left them.
  const int at = CachedPosition(displayed_);
  const int row = at < 0 ? 0 : RowOf(at + 1);
  if (row == 0) return true;
  selected_row_ = row;
  return false;
}

int BriefList::FetchCount() const {
  // A result the reader may sort is read whole: the sort is made on the
  // records of one answer, and the marks find their new positions in it.
  return SortAllowed() ? std::max(PortionSize(), hits_) : PortionSize();
}

// Fill fetches fresh when the cache is unusable or the window lies more than one portion away from
// it. Otherwise it prepends a portion before the cache, or appends one when the window's last row
// passes the cache's end. Example with P 30 and the cache starting at 30: first 10 lies less than
// a portion before it and takes FetchBefore.
void BriefList::Fill(int first) {
  const int portion = PortionSize();
  if (!cache_.Valid() || cache_.Size() == 0 || first < cache_.start - portion ||
      first + rows_ > cache_.End() + portion) {
    FetchFresh(first);
  } else if (first < cache_.start) {
    FetchBefore();
  } else if (rows_ < hits_ && cache_.End() < first + rows_) {
    FetchAfter();
  }
}

void BriefList::FetchFresh(int first) {
  SearchPortion portion;
  // Source positions are 1-based, so zero-based first becomes first + 1. The cache is emptied even
  // when the fetch fails, so old lines never pair with the new window.
  const int found = source_.Fetch(query_, FetchCount(), first + 1, portion);
  cache_.Invalidate();
  if (found < 1 || portion.records.size() != portion.brief.size()) return;
  cache_.entries = std::move(portion);
  cache_.start = first;
}

void BriefList::FetchBefore() {
  // Example with P 30: cache start 45 fetches zero-based 15..44 (count 30), and start 20 fetches
  // 0..19 (count 20).
  const int from = std::max(0, cache_.start - PortionSize());
  const int count = cache_.start - from;
  SearchPortion portion;
  if (source_.Fetch(query_, count, from + 1, portion) < 1) return;
  // Anything but the records up to the cache's start would leave a gap or an
  // overlap: such an answer is dropped.
  if (static_cast<int>(portion.brief.size()) != count || portion.records.size() != portion.brief.size()) return;
  std::vector<BriefLine>& brief = cache_.entries.brief;
  std::vector<std::string>& records = cache_.entries.records;
  // Both vectors get the same records at their front in the same order, so brief[i] and records[i]
  // stay one record.
  brief.insert(brief.begin(), std::make_move_iterator(portion.brief.begin()),
               std::make_move_iterator(portion.brief.end()));
  records.insert(records.begin(), std::make_move_iterator(portion.records.begin()),
                 std::make_move_iterator(portion.records.end()));
  cache_.start = from;
}

void BriefList::FetchAfter() {
  SearchPortion portion;
  if (source_.Fetch(query_, PortionSize(), cache_.End() + 1, portion) < 1) return;
  if (portion.records.size() != portion.brief.size()) return;
  std::vector<BriefLine>& brief = cache_.entries.brief;
  std::vector<std::string>& records = cache_.entries.records;
  brief.insert(brief.end(), std::make_move_iterator(portion.brief.begin()),
               std::make_move_iterator(portion.brief.end()));
  records.insert(records.end(), std::make_move_iterator(portion.records.begin()),
                 std::make_move_iterator(portion.records.end()));
}

bool BriefList::LineBack() {
  if (!ScrollEnabled() || first_ <= 0) return false;
  ShowWindow(first_ - 1);
  return true;
}

bool BriefList::LineForward() {
  if (!ScrollEnabled() || first_ >= ScrollMaximum()) return false;
  ShowWindow(first_ + 1);
  return true;
}

int BriefList::Position(int row) const {
  if (row < 1 || row > rows_) return 0;
  // Example: first_ 15 and row 3 give position 18, returned only when 18 <= H and the cache holds
  // zero-based 17.
  const int position = first_ + row;  // 1-based
  return position <= hits_ && cache_.Holds(position - 1) ? position : 0;
}

const BriefLine* BriefList::Line(int row) const {
  const int position = Position(row);
  return position == 0 ? nullptr : &cache_.entries.brief[static_cast<size_t>(position - 1 - cache_.start)];
}

const std::string* BriefList::Record(int row) const {
  const int position = Position(row);
  return position == 0 ? nullptr : &cache_.entries.records[static_cast<size_t>(position - 1 - cache_.start)];
}

bool BriefList::RowMarked(int row) const {
  const BriefLine* line = Line(row);
  return line && marks_.Marked(line->mfn);
}

int BriefList::RowOf(int position) const {
  const int row = position - first_;
  return row >= 1 && row <= rows_ && position <= hits_ ? row : 0;
}

bool BriefList::SelectRow(int row) {
  if (row < 1 || row > rows_ || (row != 1 && Position(row) == 0)) return false;
  selected_row_ = row;
  return true;
}

int BriefList::CachedPosition(int mfn) const {
  const std::vector<BriefLine>& brief = cache_.entries.brief;
  for (size_t i = 0; i < brief.size(); ++i)
    if (brief[i].mfn == mfn) return cache_.start + static_cast<int>(i);
  return -1;
}

bool BriefList::MoveEnabled(BriefMove move) const {
  const int position = selectedPosition();
  switch (move) {
    case BriefMove::kFirst:
    case BriefMove::kPrevious:
      return hits_ > 0 && position != 1;
    case BriefMove::kNext:
    case BriefMove::kLast:
      return hits_ > 0 && position != hits_;
    default:
      return marks_.Count() > 0;
  }
}

// Selects the row of `position`, moving the window there when it is not shown.
bool BriefList::GoTo(int position) {
  if (position < 1 || position > hits_) return false;
  if (RowOf(position) == 0) {
    // displayed_ is cleared so ShowWindow does not pull the selection to the record shown in full.
    // Near the end the clamp keeps the row below 1: with H 25 and R 10, position 20 lands on row
    // 5.
    displayed_ = 0;
    ShowWindow(position - 1);
  }
  selected_row_ = std::max(1, RowOf(position));
  return true;
}

bool BriefList::Move(BriefMove move) {
  if (hits_ <= 0) return false;
  const int position = selectedPosition();
  switch (move) {
    case BriefMove::kFirst:
      displayed_ = 0;
      ShowWindow(0);
      selected_row_ = 1;
      return true;
    case BriefMove::kPrevious:
      if (position <= 1) return false;
      if (selected_row_ > 1) {
        --selected_row_;
        return true;
      }
      return GoTo(position - 1);
    case BriefMove::kNext:
      if (position == 0 || position >= hits_) return false;
      if (selected_row_ < rows_) {
        ++selected_row_;
        return true;
      }
      // The window moves so that the next record comes to row 1, or, near
      // the end of the result, to the row that shows it.
      displayed_ = 0;
      // Here the zero-based position is the next record's 1-based position minus one. With H 25, R
      // 10 and position 20 on row 10, the window clamps to 15 and row 6 is chosen.
      ShowWindow(position);
      selected_row_ = std::max(1, RowOf(position + 1));
      return true;
    case BriefMove::kLast:
      displayed_ = 0;
      ShowWindow(hits_ - 1);
      selected_row_ = ScrollEnabled() ? rows_ : hits_;
      return true;
    case BriefMove::kFirstMarked:
      return GoTo(marks_.First());
    case BriefMove::kPreviousMarked:
      return GoTo(marks_.Previous(position));
    case BriefMove::kNextMarked:
      return GoTo(marks_.Next(position));
    case BriefMove::kLastMarked:
      return GoTo(marks_.Last());
  }
  return false;
}

std::optional<MarkResult> BriefList::ToggleMark(int row) {
  const BriefLine* line = Line(row);
  if (!line) return std::nullopt;
  return marks_.Toggle(line->mfn, Position(row));
}

bool BriefList::Resort() {
  const BriefLine* selected = Line(selected_row_);
  const int remembered = selected ? selected->mfn : 0;
  // Emptying the cache makes ShowWindow(0) read the result in the new order. A sortable result is
  // fetched whole, so the remembered record is then found wherever it moved.
  cache_.Invalidate();
  ShowWindow(0);
  const BriefLine* now = Line(selected_row_);
  if (remembered != 0 && (!now || now->mfn != remembered)) {
    const int at = CachedPosition(remembered);
    if (at >= 0) {
      ShowWindow(at);
      selected_row_ = std::max(1, RowOf(at + 1));
    }
  }
  // An uncached MFN gives -1 + 1 = 0, and Renumber keeps it marked without a position.
  marks_.Renumber([this](int mfn) { return CachedPosition(mfn) + 1; });
  now = Line(selected_row_);
  return (now ? now->mfn : 0) != displayed_;
}

bool BriefList::JumpToSortKey(std::string_view key) {
  if (hits_ <= 0 || !cache_.Valid()) return false;
  const size_t index = FindSortKey(cache_.entries.brief, key);
  // When no cached line reaches the key, the index equals the cache size, so the target is the
  // record after the cache, clamped to H - 1. With the whole result cached, that is the last
  // record.
  const int target = std::min(cache_.start + static_cast<int>(index), hits_ - 1);  // zero-based
  if (RowOf(target + 1) == 0 && ScrollEnabled()) ShowWindow(target);
  const int row = RowOf(target + 1);
  if (row == 0) return false;
  selected_row_ = row;
  return true;
}

void BriefList::Resize(int rows) {
  const int selected = selectedPosition();
  SetRowCount(rows);
  int first = 0;
  if (ScrollEnabled()) {
    first = first_;
    // The selected position is taken before the rows change. With H 50, first_ 0 and position 8
    // selected, going from R 10 to 5 puts position 8 on row 1, and ShowWindow still clamps the
    // start to H - R.
    if (selected > 0 && selected - 1 >= first + rows_) first = selected - 1;
  }
  ShowWindow(first);
  if (selected > 0 && RowOf(selected) > 0) selected_row_ = RowOf(selected);
}

}  // namespace talum
