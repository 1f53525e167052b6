#include "records/numbering.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <initializer_list>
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

void AppendNumber(std::string& out, int64_t number) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, result.ptr);
}

// Gives texts compared as NumberingTextKey does a group number, counted from 0 in the
// order in which the groups first appear.
class GroupTable {
 public:
  int Of(std::initializer_list<std::string_view> texts, bool* added = nullptr) {
    if (added != nullptr) *added = false;
    // Statements repeat the same texts ("т.1,т.2"): those are found without
    // upper-casing them again.
    Join(texts, false);
    if (const auto seen = raw_ids_.find(key_); seen != raw_ids_.end()) return seen->second;
    std::string raw = key_;
    Join(texts, true);
    const auto [it, inserted] = ids_.try_emplace(key_, static_cast<int>(ids_.size()));
    if (added != nullptr) *added = inserted;
    raw_ids_.emplace(std::move(raw), it->second);
    return it->second;
  }

 private:
  // The texts one after another, each preceded by its length.
  void Join(std::initializer_list<std::string_view> texts, bool normalise) {
    key_.clear();
    const auto append = [this](std::string_view part) {
      AppendNumber(key_, static_cast<int64_t>(part.size()));
      key_ += ':';
      key_ += part;
    };
    for (std::string_view text : texts) {
      if (normalise && !text.empty()) {
        append(NumberingTextKey(text));
      } else {
        append(text);
      }
    }
  }

  std::unordered_map<std::string, int> ids_;      // by normalised texts
  std::unordered_map<std::string, int> raw_ids_;  // by texts as written
  std::string key_;
};

// A single or range of numbers of one group, written with the texts of a parsed piece;
// while letters are compressed, a single or range of alphabet positions.
struct Numbered {
  int32_t first = 0;
  int32_t last = 0;
  bool range = false;
  bool made = false;  // written out from a range by expansion
  int group = 0;
  int piece = -1;     // index into the parsed pieces
};

bool IsReversed(const Numbered& item) { return item.range && item.last < item.first; }

// Groups in order of first appearance, then ascending numbers; on equal numbers a
// range comes first and a number made by expansion last.
bool NumberedBefore(const Numbered& a, const Numbered& b) {
  if (a.group != b.group) return a.group < b.group;
  if (a.first != b.first) return a.first < b.first;
  if (a.range != b.range) return a.range;
  return !a.made && b.made;
}

// `items`: one group sorted by NumberedBefore. A chain of items in which each starts
// at most one after the end of those before it becomes one range, written with the
// texts of `merged_piece`, when it holds a range or three or more distinct numbers;
// other items are copied. So singles next to or inside a range are absorbed, ranges
// that overlap or touch are merged, and runs of three consecutive numbers become
// ranges. A range whose last number is below its first takes no part.
void CompressGroup(std::span<const Numbered> items, int merged_piece, std::vector<Numbered>& out) {
  size_t i = 0;
  while (i < items.size()) {
    if (IsReversed(items[i])) {
      out.push_back(items[i++]);
      continue;
    }
    const int32_t start = items[i].first;
    int64_t end = items[i].last;
    bool has_range = items[i].range;
    int32_t previous = items[i].first;
    int distinct = 1;
    size_t members = 1;
    size_t j = i + 1;
    for (; j < items.size(); ++j) {
      const Numbered& item = items[j];
      if (IsReversed(item)) continue;
      if (item.first > end + 1) break;
      end = std::max<int64_t>(end, item.last);
      has_range = has_range || item.range;
      if (item.first != previous) ++distinct;
      previous = item.first;
      ++members;
    }
    const bool merge = members > 1 && (has_range || distinct >= 3);
    for (size_t k = i; k < j; ++k) {
      if (!merge || IsReversed(items[k])) out.push_back(items[k]);
    }
    if (merge) out.push_back({start, static_cast<int32_t>(end), true, false, items[i].group, merged_piece});
    i = j;
  }
}

// lead prefix first suffix ["-" last_prefix last last_suffix] trailing
void AppendLettered(std::string& out, const NumberingPiece& piece) {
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

struct Lettered {
  NumberingPiece piece;
  int group = 0;
};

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
  void AddLettered(const NumberingPiece& piece);
  void ExpandNumbers(int64_t& budget);
  void ExpandLettered(int64_t& budget);
  void ExpandLetters();
  void CompressNumbers();
  void RefileRanges();
  void CompressLetters();
  std::string Write();

  NumberingAlphabet alphabet_;
  std::vector<NumberingPiece> pieces_;  // singles and numeric ranges as parsed
  GroupTable numbered_groups_;
  std::vector<int> group_pieces_;       // each group's first piece: the texts of ranges merged in it
  std::vector<Numbered> numbered_;
  GroupTable lettered_groups_;
  std::vector<Lettered> lettered_;      // letter-suffix, letter-prefix and framed ranges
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
      case NumberingKind::kNumericRange: {
        bool added = false;
        const int group = numbered_groups_.Of({piece.prefix, piece.suffix}, &added);
        const int index = static_cast<int>(pieces_.size());
        if (added) group_pieces_.push_back(index);
        pieces_.push_back(piece);
        numbered_.push_back({piece.first, piece.last, IsRange(piece), false, group, index});
        break;
      }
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

void NumberingConverter::AddLettered(const NumberingPiece& piece) {
  const int group = lettered_groups_.Of(
      {piece.lead, piece.prefix, piece.suffix, piece.last_prefix, piece.last_suffix, piece.trailing});
  lettered_.push_back({piece, group});
}

// Each range becomes its singles, with its texts. A number its group already has is
// not added again; a reversed range, or one past the budget, stays.
void NumberingConverter::ExpandNumbers(int64_t& budget) {
  const size_t parsed = numbered_.size();
  for (size_t i = 0; i < parsed; ++i) {
    const Numbered range = numbered_[i];
    const int64_t count = int64_t{range.last} - range.first + 1;
    if (!range.range || count <= 0 || count > budget) continue;
    budget -= count;
    numbered_[i].piece = -1;  // taken out below
    for (int64_t number = range.first; number <= range.last; ++number) {
      const auto n = static_cast<int32_t>(number);
      numbered_.push_back({n, n, false, true, range.group, range.piece});
    }
  }
  if (numbered_.size() == parsed) return;
  std::stable_sort(numbered_.begin(), numbered_.end(), NumberedBefore);
  // Among equal numbers of a group the parsed single sorts first; made ones after it go.
  size_t kept = 0;
  const Numbered* last_single = nullptr;
  for (const Numbered& item : numbered_) {
    if (item.piece < 0) continue;
    if (item.made && last_single != nullptr && last_single->group == item.group && last_single->first == item.first) {
      continue;
    }
    numbered_[kept] = item;
    if (!item.range) last_single = &numbered_[kept];
    ++kept;
  }
  numbered_.resize(kept);
}

// A range with the same letters on both sides becomes verbatim pieces, one per number;
// a piece already present is not added again.
void NumberingConverter::ExpandLettered(int64_t& budget) {
  if (lettered_.empty()) return;
  std::unordered_set<std::string_view> present;
  for (const NumberingPiece& piece : others_) {
    if (piece.kind == NumberingKind::kVerbatim) present.insert(piece.text);
  }
  std::vector<Lettered> kept;
  for (const Lettered& item : lettered_) {
    const NumberingPiece& piece = item.piece;
    const int64_t count = int64_t{piece.last} - piece.first + 1;
    if (count <= 0 || count > budget || !SameText(piece.prefix, piece.last_prefix) ||
        !SameText(piece.suffix, piece.last_suffix)) {
      kept.push_back(item);
      continue;
    }
    budget -= count;
    NumberingPiece single = piece;
    single.kind = NumberingKind::kSingle;
    for (int64_t number = piece.first; number <= piece.last; ++number) {
      single.first = static_cast<int32_t>(number);
      std::string& text = made_texts_.emplace_back();
      AppendLettered(text, single);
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
// letters, in alphabet order; a letter already present is not added again by a range.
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
  std::sort(letter_singles_.begin(), letter_singles_.end());
  others_.swap(kept);
}

void NumberingConverter::CompressNumbers() {
  std::stable_sort(numbered_.begin(), numbered_.end(), NumberedBefore);
  std::vector<Numbered> result;
  result.reserve(numbered_.size());
  const std::span<const Numbered> items(numbered_);
  for (size_t begin = 0; begin < items.size();) {
    const int group = items[begin].group;
    size_t end = begin + 1;
    while (end < items.size() && items[end].group == group) ++end;
    CompressGroup(items.subspan(begin, end - begin), group_pieces_[group], result);
    begin = end;
  }
  numbered_.swap(result);
}

// Ranges with texts around their numbers are written with the texts on both sides of
// the "-". Words of a prefix up to its first blank are written once in front, and a
// suffix from its first blank on once at the end: "т. 1-3", "т.1-т.3", "1а-3а доп.".
void NumberingConverter::RefileRanges() {
  size_t kept = 0;
  for (const Numbered& item : numbered_) {
    const std::string_view prefix = pieces_[item.piece].prefix;
    const std::string_view suffix = pieces_[item.piece].suffix;
    if (!item.range || (prefix.empty() && suffix.empty())) {
      numbered_[kept++] = item;
      continue;
    }
    NumberingPiece piece;
    piece.kind = prefix.empty()   ? NumberingKind::kLetterSuffixRange
                 : suffix.empty() ? NumberingKind::kLetterPrefixRange
                                  : NumberingKind::kFramedRange;
    const size_t prefix_blank = prefix.find(' ');
    piece.lead = prefix_blank == std::string_view::npos ? std::string_view() : prefix.substr(0, prefix_blank + 1);
    piece.prefix = piece.last_prefix = prefix.substr(piece.lead.size());
    const size_t suffix_blank = std::min(suffix.find(' '), suffix.size());
    piece.suffix = piece.last_suffix = suffix.substr(0, suffix_blank);
    piece.trailing = suffix.substr(suffix_blank);
    piece.first = item.first;
    piece.last = item.last;
    AddLettered(piece);
  }
  numbered_.resize(kept);
}

// Letters as numbers: pieces that stand for a letter become alphabet positions at the
// first letter they match, letter ranges whose sides match become ranges of positions
// (each side at the last letter it matches), and these are compressed like numbers.
void NumberingConverter::CompressLetters() {
  if (alphabet_.Empty()) return;
  std::vector<Numbered> positions;
  std::vector<NumberingPiece> kept;
  for (const NumberingPiece& piece : others_) {
    if (piece.kind == NumberingKind::kVerbatim) {
      const int position = alphabet_.FirstMatch(piece.text);
      if (position >= 0) {
        positions.push_back({position, position, false});
        continue;
      }
    } else {
      const int first = alphabet_.LastMatch(piece.text);
      const int last = alphabet_.LastMatch(piece.last_text);
      if (first >= 0 && last >= first) {
        positions.push_back({first, last, true});
        continue;
      }
    }
    kept.push_back(piece);
  }
  others_.swap(kept);
  std::stable_sort(positions.begin(), positions.end(), NumberedBefore);
  std::vector<Numbered> compressed;
  CompressGroup(positions, -1, compressed);
  for (const Numbered& item : compressed) {
    if (item.range) {
      position_ranges_.emplace_back(item.first, item.last);
    } else {
      letter_singles_.push_back(item.first);
    }
  }
}

std::string NumberingConverter::Write() {
  std::string out;
  bool first_piece = true;
  const auto separate = [&] {
    if (!first_piece) out += ',';
    first_piece = false;
  };

  // A single: prefix number suffix; a range: prefix first suffix "-" prefix last suffix.
  std::stable_sort(numbered_.begin(), numbered_.end(), NumberedBefore);
  for (const Numbered& item : numbered_) {
    const NumberingPiece& piece = pieces_[item.piece];
    separate();
    out += piece.prefix;
    AppendNumber(out, item.first);
    out += piece.suffix;
    if (item.range) {
      out += '-';
      out += piece.prefix;
      AppendNumber(out, item.last);
      out += piece.suffix;
    }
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

  std::stable_sort(lettered_.begin(), lettered_.end(), [](const Lettered& x, const Lettered& y) {
    const int x_rank = LetteredRank(x.piece.kind), y_rank = LetteredRank(y.piece.kind);
    if (x_rank != y_rank) return x_rank < y_rank;
    if (x.group != y.group) return x.group < y.group;
    return x.piece.first < y.piece.first;
  });
  for (const Lettered& item : lettered_) {
    separate();
    AppendLettered(out, item.piece);
  }
  return out;
}

}  // namespace

std::string ConvertNumbering(std::span<const std::string> alphabet, std::string_view statement, bool compress) {
  return NumberingConverter(alphabet).Convert(statement, compress);
}

}  // namespace talum
