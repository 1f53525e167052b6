#pragma once
// The brief list of the current query: the window of R rows the reader sees,
// the result cache around it (fetched in portions of P = R x MaxBriefPortion
// records), the selected row, the record shown in full, the marks, the moves
// between records and marks, the sort-key jump and the resize rule. The
// window class draws the rows from here and owns the timers and widgets.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/brief_marks.h"
#include "search/brief_source.h"
#include "search/result_cache.h"

namespace talum {

enum class BriefMove {
  kFirst,
  kPrevious,
  kNext,
  kLast,
  kFirstMarked,
  kPreviousMarked,
  kNextMarked,
  kLastMarked,
};

// The first of `lines` whose text, upper-cased and cut to the byte length of
// the upper-cased `key`, is not less than it byte by byte; lines.size() when
// there is none.
size_t FindSortKey(const std::vector<BriefLine>& lines, std::string_view key);

// A sort order may be chosen only for 0 < hits <= limit.
inline bool SortAllowed(int hits, int limit) { return hits > 0 && hits <= limit; }

class BriefList {
 public:
  static constexpr int kDefaultPortionFactor = 3;
  static constexpr int kDefaultSortLimit = 6 * kDefaultPortionFactor;

  explicit BriefList(BriefSource& source) : source_(source) {}

  // MaxBriefPortion (values below 1 count as 1) and the sort limit.
  void SetPortionFactor(int factor) { factor_ = factor < 1 ? 1 : factor; }
  void SetSortLimit(int limit) { sort_limit_ = limit; }
  int sortLimit() const { return sort_limit_; }
  bool SortAllowed() const { return talum::SortAllowed(hits_, sort_limit_); }
  // R, the rows that show records (at least 1); Resize also keeps the view.
  void SetRowCount(int rows) { rows_ = rows < 1 ? 1 : rows; }
  int rowCount() const { return rows_; }
  int PortionSize() const { return rows_ * factor_; }

  // Makes `query` (a history row; 0 for none) with `hits` records current:
  // marks removed, the cache emptied unless it is this query's, nothing shown
  // in full, window 0 shown and row 1 selected.
  void ShowQuery(int query, int hits);
  // The search has just fetched `portion` (records 1 on) for `query`: it
  // becomes the cache, so that showing the query costs no exchange. A portion
  // that lacks records of a result the reader may sort is not kept: a sort
  // needs the whole result at hand.
  void AdoptPortion(int query, int hits, SearchPortion portion);
  int query() const { return query_; }
  int hits() const { return hits_; }

  // Shows the window whose row 1 is zero-based result position `first`
  // (clamped to 0 .. H - R), fetching what the cache lacks. When the record
  // shown in full is among the rows its row is selected; true when it has
  // left them, so that the selected row's record is to be shown instead.
  bool ShowWindow(int first);
  int first() const { return first_; }
  bool ScrollEnabled() const { return hits_ > rows_; }
  int ScrollMaximum() const { return hits_ > rows_ ? hits_ - rows_ : 0; }
  // The window one record back or forward (Up in row 1, Down in the last
  // row), while the scroll bar is enabled and not at that end; false when it
  // did not move.
  bool LineBack();
  bool LineForward();

  // What row `row` (1 to R) shows: its 1-based result position, 0 for an
  // empty row; its brief line and compact record, null for an empty row.
  int Position(int row) const;
  const BriefLine* Line(int row) const;
  const std::string* Record(int row) const;
  bool RowMarked(int row) const;
  // The row that shows 1-based position `position`, 0 when none does.
  int RowOf(int position) const;

  int selectedRow() const { return selected_row_; }
  int selectedPosition() const { return Position(selected_row_); }
  // False (nothing changes) for a row without a record other than row 1.
  bool SelectRow(int row);

  // The MFN of the record shown in full; 0 when none.
  int displayed() const { return displayed_; }
  void SetDisplayed(int mfn) { displayed_ = mfn; }
  void ForgetDisplayed() { displayed_ = 0; }

  // The first, previous, next and last buttons are enabled when H > 0,
  // except first and previous at position 1 and next and last at position H;
  // the marked ones while a record is marked.
  bool MoveEnabled(BriefMove move) const;
  // Carries out a move; true when it was made (the selected record is then
  // shown in full at once).
  bool Move(BriefMove move);

  // Marks or unmarks the record of row `row`; nothing for an empty row.
  std::optional<MarkResult> ToggleMark(int row);
  void ClearMarks() { marks_.Clear(); }
  BriefMarks& marks() { return marks_; }
  const BriefMarks& marks() const { return marks_; }

  // The source sorts by a newly chosen order: the result is read again from
  // window 0, the selected record is looked for in the new order and kept
  // selected, and the marked positions are made again. True when the
  // selected row now holds another record than the one shown in full.
  bool Resort();
  // Selects the first record whose sort text reaches `key` (the last record
  // when none does), moving the window only when H exceeds R. False when
  // there is nothing to select.
  bool JumpToSortKey(std::string_view key);

  // The rows became `rows`: with more records than rows, row 1 keeps its
  // record, or shows the selected one when it would leave the rows, never
  // starting after H - R; otherwise window 0. The selected record stays
  // selected.
  void Resize(int rows);

  const ResultCache& cache() const { return cache_; }

 private:
  void Fill(int first);
  void FetchFresh(int first);
  void FetchBefore();
  void FetchAfter();
  int FetchCount() const;
  // Zero-based result position of the cached record `mfn`, -1 when not cached.
  int CachedPosition(int mfn) const;
  bool GoTo(int position);

  BriefSource& source_;
  ResultCache cache_;
  BriefMarks marks_;
  int query_ = 0;
  int hits_ = 0;
  int first_ = 0;
  int rows_ = 1;
  int factor_ = kDefaultPortionFactor;
  int sort_limit_ = kDefaultSortLimit;
  int selected_row_ = 1;
  int displayed_ = 0;
};

}  // namespace talum
