#pragma once
// The rubricator's tree as the reader sees it: the rubrics shown, in tree
// order, each with its code, text, count of classified records, see-also mark
// and state (leaf, closed, open); opening a rubric through a source of rubrics,
// closing it, and locating a typed code level by level. The panel draws the
// items from here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talum {

enum class RubricState { kLeaf = 0, kClosed = 1, kOpen = 2 };

struct Rubric {
  std::string code;
  std::string text;
  bool see_also = false;  // the rubric names see-also rubrics
  int count = -1;         // records classified under it in the current database; -1 not known
  RubricState state = RubricState::kClosed;
  int level = 1;
};

// Where the tree gets its rubrics and their counts: the rubric database and
// the current database on the server, or a test double.
class RubricSource {
 public:
  virtual ~RubricSource() = default;
  // The sub-rubrics of `parent` (empty: the top level) in the order the
  // rubric database gives them; none when it could not be searched.
  virtual std::optional<std::vector<Rubric>> Children(std::string_view parent) = 0;
  // The number of records classified under each code; -1 where it is not known.
  virtual std::vector<int> Counts(const std::vector<std::string>& codes) = 0;
};

// Every level of a code adds `level_length` characters, the separator
// included; values below 1 count as the default 3.
int NormalRubLevelLength(int level_length);
// The level of a code of length L: (L + 1) div level length.
int RubricLevel(std::string_view code, int level_length);
// A typed code ends with a complete level: L mod level length = level length - 1.
bool CompleteRubricCode(std::string_view code, int level_length);

// The tree lines of each item, in tree order: for every level from 1 to the
// item's own (a level below 1 counts as 1), whether a later item of that level
// follows before a shallower one. At the shallower levels a true draws a
// vertical line through the item's row; at its own level it picks the "next"
// connector, false the "last" one.
std::vector<std::vector<bool>> RubricTreeLines(const std::vector<Rubric>& items);

class RubricTree {
 public:
  RubricTree(RubricSource& source, int level_length)
      : source_(source), level_length_(NormalRubLevelLength(level_length)) {}

  const std::vector<Rubric>& items() const { return items_; }
  int levelLength() const { return level_length_; }

  // Empties the tree and opens the top level.
  void Reset();
  // Opens item `index` (-1: the top level): its sub-rubrics are inserted below
  // it with their counts and it becomes open; without any (none found, or the
  // rubric database could not be searched) it becomes a leaf, so that it is
  // never opened again. A sub-rubric whose code does not begin with the
  // parent's code and go deeper is left out: bad data cannot make the tree
  // grow without end. The number of items inserted.
  int Open(int index);
  // Removes the items below item `index` and makes it closed.
  void Close(int index);
  // Locates `code`: the exact item (letter case ignored), or the last item
  // whose code is smaller, opened while it is closed and searched again. The
  // index to select: the exact item, else the item after the last smaller one
  // (the first when none is smaller, the last when none follows); -1 for an
  // empty tree.
  int Locate(std::string_view code);

 private:
  RubricSource& source_;
  int level_length_;
  std::vector<Rubric> items_;
};

}  // namespace talum
