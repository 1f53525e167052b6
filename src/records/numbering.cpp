#include "records/numbering.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <initializer_list>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "records/numbering_alphabet.h"
#include "records/numbering_pieces.h"

namespace talum {
namespace {

bool IsRange(const NumberingPiece& piece) { return piece.kind != NumberingKind::kSingle; }

bool SameText(std::string_view a, std::string_view b) {
  return a == b || NumberingTextKey(a) == NumberingTextKey(b);
}

// Gives texts compared as NumberingTextKey does a group number, counted from 0 in the
// order in which the groups first appear.
class GroupTable {
 public:
  int Of(std::initializer_list<std::string_view> texts, bool* added = nullptr) {
    key_.clear();
    for (std::string_view text : texts) {
      const std::string part = text.empty() ? std::string() : NumberingTextKey(text);
      key_ += std::to_string(part.size());
      key_ += ':';
      key_ += part;
    }
    const auto [it, inserted] = ids_.try_emplace(key_, static_cast<int>(ids_.size()));
    if (added != nullptr) *added = inserted;
    return it->second;
  }

 private:
  std::unordered_map<std::string, int> ids_;
  std::string key_;
};

struct Item {
  NumberingPiece piece;
  int group = 0;
};

// A number or range of one group (or alphabet positions) while compressing. `source`
// is the index of the item it stands for unchanged, or -1 for a range made by merging.
struct Span {
  int32_t first = 0;
  int32_t last = 0;
  bool range = false;
  int source = -1;
};

bool SpanBefore(const Span& a, const Span& b) {
  if (a.first != b.first) return a.first < b.first;
  return a.range && !b.range;  // on equal numbers a range comes first
}

bool IsReversed(const Span& span) { return span.range && span.last < span.first; }

// `spans` sorted by SpanBefore. A chain of spans in which each starts at most one
// after the end of those before it becomes one range when it holds a range or three
// or more distinct numbers; other spans are copied. So singles next to or inside a
// range are absorbed, ranges that overlap or touch are merged, and runs of three
// consecutive numbers become ranges. A range whose last number is below its first
// takes no part.
void CompressSpans(const std::vector<Span>& spans, std::vector<Span>& out) {
  size_t i = 0;
  while (i < spans.size()) {
    if (IsReversed(spans[i])) {
      out.push_back(spans[i++]);
      continue;
    }
    const int32_t start = spans[i].first;
    int64_t end = spans[i].last;
    bool has_range = spans[i].range;
    int32_t previous = spans[i].first;
    int distinct = 1;
    size_t members = 1;
    size_t j = i + 1;
    for (; j < spans.size(); ++j) {
      const Span& span = spans[j];
      if (IsReversed(span)) continue;
      if (span.first > end + 1) break;
      end = std::max<int64_t>(end, span.last);
      has_range = has_range || span.range;
      if (span.first != previous) ++distinct;
      previous = span.first;
      ++members;
    }
    const bool merge = members > 1 && (has_range || distinct >= 3);
    for (size_t k = i; k < j; ++k) {
      if (!merge || IsReversed(spans[k])) out.push_back(spans[k]);
    }
    if (merge) out.push_back({start, static_cast<int32_t>(end), true, -1});
    i = j;
  }
}

void AppendNumber(std::string& out, int32_t number) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, result.ptr);
}

// lead prefix first suffix ["-" last_prefix last last_suffix] trailing
void AppendNumbered(std::string& out, const NumberingPiece& piece) {
  out += piece.lead;
  out += piece.prefix;
  AppendNumber(out, piece.first);
  out += piece.suffix;
  if (IsRange(piece)) {
    out += '-';
    out += piece.last_prefix;
    AppendNumber(out, piece.last);
    out += piece.last_suffix;
  }
  out += piece.trailing;
}

int LetteredRank(NumberingKind kind) {
  switch (kind) {
    case NumberingKind::kLetterSuffixRange: return 0;
    case NumberingKind::kLetterPrefixRange: return 1;
    default: return 2;
  }
}

class NumberingConverter {
 public:
  explicit NumberingConverter(std::span<const std::string> alphabet) : alphabet_(alphabet) {}

  std::string Convert(std::string_view statement, bool compress) {
    Parse(statement);
    if (compress) {
      CompressNumbers();
      RefileRanges();
      CompressLetters();
    } else {
      int64_t budget = kMaxExpandedNumbers;
      ExpandNumbers(budget);
      ExpandLettered(budget);
      ExpandLetters();
    }
    return Write();
  }

 private:
  void Parse(std::string_view statement);
  void AddNumbered(const NumberingPiece& piece);
  void AddLettered(const NumberingPiece& piece);
  void ExpandNumbers(int64_t& budget);
  void ExpandLettered(int64_t& budget);
  void ExpandLetters();
  void CompressNumbers();
  void RefileRanges();
  void CompressLetters();
  std::string Write() const;

  NumberingAlphabet alphabet_;
  GroupTable numbered_groups_;
  GroupTable lettered_groups_;
  // Prefix and suffix of each numbered group's first item: the texts of the ranges
  // that compression makes for the group.
  std::vector<std::pair<std::string_view, std::string_view>> group_texts_;
  std::vector<Item> numbered_;          // singles and numeric ranges
  std::vector<Item> lettered_;          // letter-suffix, letter-prefix and framed ranges
  std::vector<NumberingPiece> others_;  // verbatim pieces and letter ranges, in their order
  std::vector<std::pair<int, int>> position_ranges_;  // letter ranges matched to the alphabet
  std::vector<int> letter_singles_;                  // alphabet positions
  std::deque<std::string> made_texts_;               // pieces written out by expansion
};

void NumberingConverter::Parse(std::string_view statement) {
  const bool letter_ranges = !alphabet_.Empty();
  ForEachNumberingPiece(statement, [&](std::string_view text) {
    const NumberingPiece piece = ClassifyNumberingPiece(text, letter_ranges);
    switch (piece.kind) {
      case NumberingKind::kSingle:
      case NumberingKind::kNumericRange:
        AddNumbered(piece);
        break;
      case NumberingKind::kLetterSuffixRange:
      case NumberingKind::kLetterPrefixRange:
      case NumberingKind::kFramedRange:
        AddLettered(piece);
        break;
      case NumberingKind::kLetterRange:
      case NumberingKind::kVerbatim:
        others_.push_back(piece);
        break;
    }
  });
}

void NumberingConverter::AddNumbered(const NumberingPiece& piece) {
  bool added = false;
  const int group = numbered_groups_.Of({piece.prefix, piece.suffix}, &added);
  if (added) group_texts_.emplace_back(piece.prefix, piece.suffix);
  numbered_.push_back({piece, group});
}

void NumberingConverter::AddLettered(const NumberingPiece& piece) {
  const int group = lettered_groups_.Of(
      {piece.lead, piece.prefix, piece.suffix, piece.last_prefix, piece.last_suffix, piece.trailing});
  lettered_.push_back({piece, group});
}

// Each range becomes its singles, with its texts. A number its group already has is
// not added again; a reversed range, or one past the budget, stays.
void NumberingConverter::ExpandNumbers(int64_t& budget) {
  const auto key = [](int group, int64_t number) {
    return (static_cast<uint64_t>(group) << 32) | static_cast<uint32_t>(number);
  };
  std::unordered_set<uint64_t> present;
  for (const Item& item : numbered_) {
    if (!IsRange(item.piece)) present.insert(key(item.group, item.piece.first));
  }
  std::vector<Item> result;
  result.reserve(numbered_.size());
  for (const Item& item : numbered_) {
    const int64_t count = int64_t{item.piece.last} - item.piece.first + 1;
    if (!IsRange(item.piece) || count <= 0 || count > budget) {
      result.push_back(item);
      continue;
    }
    budget -= count;
    Item single = item;
    single.piece.kind = NumberingKind::kSingle;
    single.piece.last_prefix = single.piece.last_suffix = {};
    for (int64_t number = item.piece.first; number <= item.piece.last; ++number) {
      if (!present.insert(key(item.group, number)).second) continue;
      single.piece.first = single.piece.last = static_cast<int32_t>(number);
      result.push_back(single);
    }
  }
  numbered_.swap(result);
}

// A range with the same letters on both sides becomes verbatim pieces, one per number;
// a piece already present is not added again.
void NumberingConverter::ExpandLettered(int64_t& budget) {
  if (lettered_.empty()) return;
  std::unordered_set<std::string_view> present;
  for (const NumberingPiece& piece : others_) {
    if (piece.kind == NumberingKind::kVerbatim) present.insert(piece.text);
  }
  std::vector<Item> kept;
  for (const Item& item : lettered_) {
    const NumberingPiece& piece = item.piece;
    const int64_t count = int64_t{piece.last} - piece.first + 1;
    if (count <= 0 || count > budget || !SameText(piece.prefix, piece.last_prefix) ||
        !SameText(piece.suffix, piece.last_suffix)) {
      kept.push_back(item);
      continue;
    }
    budget -= count;
    for (int64_t number = piece.first; number <= piece.last; ++number) {
      NumberingPiece single = piece;
      single.kind = NumberingKind::kSingle;
      single.first = static_cast<int32_t>(number);
      std::string& text = made_texts_.emplace_back();
      AppendNumbered(text, single);
      if (!present.insert(text).second) {
        made_texts_.pop_back();
        continue;
      }
      NumberingPiece verbatim;
      verbatim.text = text;
      others_.push_back(verbatim);
    }
  }
  lettered_.swap(kept);
}

// Pieces that stand for a letter, and letter ranges whose two sides do, become the
// letters; a letter already present is not added again by a range.
void NumberingConverter::ExpandLetters() {
  if (alphabet_.Empty()) return;
  std::vector<bool> present(alphabet_.Size(), false);
  std::vector<NumberingPiece> kept;
  std::vector<std::pair<int, int>> ranges;
  for (const NumberingPiece& piece : others_) {
    if (piece.kind == NumberingKind::kVerbatim) {
      const int position = alphabet_.FirstMatch(piece.text);
      if (position >= 0) {
        letter_singles_.push_back(position);
        present[position] = true;
        continue;
      }
    } else {
      const int first = alphabet_.LastMatch(piece.text);
      const int last = alphabet_.LastMatch(piece.last_text);
      if (first >= 0 && last >= first) {
        ranges.emplace_back(first, last);
        continue;
      }
    }
    kept.push_back(piece);
  }
  for (const auto& [first, last] : ranges) {
    for (int position = first; position <= last; ++position) {
      if (!present[position]) letter_singles_.push_back(position);
      present[position] = true;
    }
  }
  std::stable_sort(letter_singles_.begin(), letter_singles_.end());
  others_.swap(kept);
}

void NumberingConverter::CompressNumbers() {
  std::vector<int> order(numbered_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const Item& x = numbered_[a];
    const Item& y = numbered_[b];
    if (x.group != y.group) return x.group < y.group;
    return SpanBefore({x.piece.first, x.piece.last, IsRange(x.piece)}, {y.piece.first, y.piece.last, IsRange(y.piece)});
  });
  std::vector<Item> result;
  result.reserve(numbered_.size());
  std::vector<Span> spans, compressed;
  for (size_t i = 0; i < order.size();) {
    const int group = numbered_[order[i]].group;
    spans.clear();
    for (; i < order.size() && numbered_[order[i]].group == group; ++i) {
      const NumberingPiece& piece = numbered_[order[i]].piece;
      spans.push_back({piece.first, piece.last, IsRange(piece), order[i]});
    }
    compressed.clear();
    CompressSpans(spans, compressed);
    for (const Span& span : compressed) {
      if (span.source >= 0) {
        result.push_back(numbered_[span.source]);
        continue;
      }
      Item range;
      range.group = group;
      range.piece.kind = NumberingKind::kNumericRange;
      range.piece.prefix = range.piece.last_prefix = group_texts_[group].first;
      range.piece.suffix = range.piece.last_suffix = group_texts_[group].second;
      range.piece.first = span.first;
      range.piece.last = span.last;
      result.push_back(range);
    }
  }
  numbered_.swap(result);
}

// Ranges with texts around their numbers are written with the texts on both sides of
// the "-". Words of a prefix up to its first blank are written once in front, and a
// suffix from its first blank on once at the end: "т. 1-3", "т.1-т.3", "1а-3а доп.".
void NumberingConverter::RefileRanges() {
  std::vector<Item> kept;
  kept.reserve(numbered_.size());
  for (const Item& item : numbered_) {
    const NumberingPiece& range = item.piece;
    if (!IsRange(range) || (range.prefix.empty() && range.suffix.empty())) {
      kept.push_back(item);
      continue;
    }
    NumberingPiece piece;
    piece.kind = range.prefix.empty()   ? NumberingKind::kLetterSuffixRange
                 : range.suffix.empty() ? NumberingKind::kLetterPrefixRange
                                        : NumberingKind::kFramedRange;
    const size_t prefix_blank = range.prefix.find(' ');
    piece.lead = prefix_blank == std::string_view::npos ? std::string_view() : range.prefix.substr(0, prefix_blank + 1);
    piece.prefix = piece.last_prefix = range.prefix.substr(piece.lead.size());
    const size_t suffix_blank = std::min(range.suffix.find(' '), range.suffix.size());
    piece.suffix = piece.last_suffix = range.suffix.substr(0, suffix_blank);
    piece.trailing = range.suffix.substr(suffix_blank);
    piece.first = range.first;
    piece.last = range.last;
    AddLettered(piece);
  }
  numbered_.swap(kept);
}

// Letters as numbers: pieces that stand for a letter become alphabet positions at the
// first letter they match, letter ranges whose sides match become ranges of positions
// (each side at the last letter it matches), and these are compressed like numbers.
void NumberingConverter::CompressLetters() {
  if (alphabet_.Empty()) return;
  std::vector<Span> spans;
  std::vector<NumberingPiece> kept;
  for (const NumberingPiece& piece : others_) {
    if (piece.kind == NumberingKind::kVerbatim) {
      const int position = alphabet_.FirstMatch(piece.text);
      if (position >= 0) {
        spans.push_back({position, position, false, -1});
        continue;
      }
    } else {
      const int first = alphabet_.LastMatch(piece.text);
      const int last = alphabet_.LastMatch(piece.last_text);
      if (first >= 0 && last >= first) {
        spans.push_back({first, last, true, -1});
        continue;
      }
    }
    kept.push_back(piece);
  }
  others_.swap(kept);
  std::stable_sort(spans.begin(), spans.end(), SpanBefore);
  std::vector<Span> compressed;
  CompressSpans(spans, compressed);
  for (const Span& span : compressed) {
    if (span.range) {
      position_ranges_.emplace_back(span.first, span.last);
    } else {
      letter_singles_.push_back(span.first);
    }
  }
}

std::string NumberingConverter::Write() const {
  std::string out;
  bool first_piece = true;
  const auto separate = [&] {
    if (!first_piece) out += ',';
    first_piece = false;
  };

  // Numbers by groups in the order the groups first appear, each in ascending order.
  std::vector<int> order(numbered_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const Item& x = numbered_[a];
    const Item& y = numbered_[b];
    if (x.group != y.group) return x.group < y.group;
    if (x.piece.first != y.piece.first) return x.piece.first < y.piece.first;
    return IsRange(x.piece) && !IsRange(y.piece);
  });
  for (int index : order) {
    separate();
    AppendNumbered(out, numbered_[index].piece);
  }

  for (const auto& [first, last] : position_ranges_) {
    separate();
    out += alphabet_.Letter(first);
    out += '-';
    out += alphabet_.Letter(last);
  }
  for (int position : letter_singles_) {
    separate();
    out += alphabet_.Letter(position);
  }
  for (const NumberingPiece& piece : others_) {
    if (piece.kind != NumberingKind::kLetterRange) continue;
    separate();
    out += piece.text;
    out += '-';
    out += piece.last_text;
  }
  for (const NumberingPiece& piece : others_) {
    if (piece.kind != NumberingKind::kVerbatim) continue;
    separate();
    out += piece.text;
  }

  order.resize(lettered_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const Item& x = lettered_[a];
    const Item& y = lettered_[b];
    const int x_rank = LetteredRank(x.piece.kind), y_rank = LetteredRank(y.piece.kind);
    if (x_rank != y_rank) return x_rank < y_rank;
    if (x.group != y.group) return x.group < y.group;
    return x.piece.first < y.piece.first;
  });
  for (int index : order) {
    separate();
    AppendNumbered(out, lettered_[index].piece);
  }
  return out;
}

}  // namespace

std::string ConvertNumbering(std::span<const std::string> alphabet, std::string_view statement, bool compress) {
  return NumberingConverter(alphabet).Convert(statement, compress);
}

}  // namespace talum
