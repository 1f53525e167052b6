/*
 * Keeps the rubricator tree as a flat vector in tree order, where an item's descendants are the
 * contiguous run after it whose codes extend its code. Open inserts the children and counts the
 * RubricSource gives right after the parent, and Close erases that run. Locate opens closed items
 * until a typed code is found, and RubricTreeLines derives the drawing flags.
 */
#include "search/rubric_tree.h"

#include <algorithm>

#include "records/code_page.h"

namespace talum {

int NormalRubLevelLength(int level_length) { return level_length < 1 ? 3 : level_length; }

int RubricLevel(std::string_view code, int level_length) {
  // With level length 3, "01" (length 2) is level 1 and "01.02" (length 5) is level 2.
  return (static_cast<int>(code.size()) + 1) / NormalRubLevelLength(level_length);
}

bool CompleteRubricCode(std::string_view code, int level_length) {
  const int length = NormalRubLevelLength(level_length);
  return !code.empty() && static_cast<int>(code.size()) % length == length - 1;
}

std::vector<std::vector<bool>> RubricTreeLines(const std::vector<Rubric>& items) {
  std::vector<std::vector<bool>> lines(items.size());
  // From the end backwards: follows[k - 1] tells whether, from the item after
  // the current one on, the first item of level k or shallower is of level k.
  std::vector<bool> follows;
  // Levels 1, 2, 2, 1 give the lines [true], [true, true], [true, false] and [false].
  for (size_t i = items.size(); i-- > 0;) {
    const size_t level = static_cast<size_t>(std::max(items[i].level, 1));
    if (follows.size() < level) follows.resize(level, false);
    lines[i].assign(follows.begin(), follows.begin() + static_cast<long>(level));
    follows[level - 1] = true;
    // An item ends the subtrees of any deeper levels above it, so their flags are cleared for the
    // items before it.
    std::fill(follows.begin() + static_cast<long>(level), follows.end(), false);
  }
  return lines;
}

void RubricTree::Reset() {
  items_.clear();
  Open(-1);
}

int RubricTree::Open(int index) {
  // An index past the end changes nothing. A negative index means the top level, whose parent code
  // is empty, so every non-empty code counts as deeper.
  if (index >= static_cast<int>(items_.size())) return 0;
  const std::string parent = index < 0 ? std::string() : items_[index].code;
  std::optional<std::vector<Rubric>> found = source_.Children(parent);
  std::vector<Rubric> children;
  if (found) {
    for (Rubric& child : *found) {
      const bool deeper = child.code.size() > parent.size() && child.code.starts_with(parent);
      if (!deeper) continue;
      child.state = RubricState::kClosed;
      child.level = RubricLevel(child.code, level_length_);
      children.push_back(std::move(child));
    }
  }
  if (children.empty()) {
    if (index >= 0) items_[index].state = RubricState::kLeaf;
    return 0;
  }
  std::vector<std::string> codes;
  for (const Rubric& child : children) codes.push_back(child.code);
  const std::vector<int> counts = source_.Counts(codes);
  // Counts come one per code in order; a code left without a count gets -1.
  for (size_t i = 0; i < children.size(); ++i) children[i].count = i < counts.size() ? counts[i] : -1;
  // Children go right after the parent, at 0 for the top level. The parent keeps its index, so its
  // state can be set after the insertion.
  const auto at = items_.begin() + (index + 1);
  items_.insert(at, std::make_move_iterator(children.begin()), std::make_move_iterator(children.end()));
  if (index >= 0) items_[index].state = RubricState::kOpen;
  return static_cast<int>(children.size());
}

void RubricTree::Close(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  const std::string& code = items_[index].code;
  // Descendants at every depth form the run of following items whose codes extend this code; the
  // run ends at the first item that does not.
  size_t end = static_cast<size_t>(index) + 1;
  while (end < items_.size() && items_[end].code.size() > code.size() && items_[end].code.starts_with(code)) ++end;
  items_.erase(items_.begin() + (index + 1), items_.begin() + static_cast<long>(end));
  items_[index].state = RubricState::kClosed;
}

int RubricTree::Locate(std::string_view code) {
  const std::string wanted = Utf8UpperCase(code);
  // With top items "01", "02" and "03" and "02.05" wanted, "02" is the last smaller item. If it is
  // closed it is opened, and the rescan finds "02.05" among its children.
  for (;;) {
    int smaller = -1;
    for (size_t i = 0; i < items_.size(); ++i) {
      const std::string item = Utf8UpperCase(items_[i].code);
      if (item == wanted) return static_cast<int>(i);
      if (item < wanted) smaller = static_cast<int>(i);
    }
    // Opening turns the item open or, failing, a leaf: each item is opened once.
    if (smaller >= 0 && items_[smaller].state == RubricState::kClosed) {
      Open(smaller);
      continue;
    }
    if (items_.empty()) return -1;
    if (smaller < 0) return 0;
    return std::min(smaller + 1, static_cast<int>(items_.size()) - 1);
  }
}

}  // namespace talum
