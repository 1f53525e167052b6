// The rubricator's tree: opening, closing and locating typed codes over a
// small rubricator with a rubric that has no sub-rubrics and bad data (a
// child that does not extend its parent's code).
#include "search/rubric_tree.h"

#include <gtest/gtest.h>

#include <map>

namespace talum {
namespace {

class FakeRubrics : public RubricSource {
 public:
  std::optional<std::vector<Rubric>> Children(std::string_view parent) override {
    ++opened[std::string(parent)];
    const auto found = children.find(std::string(parent));
    if (found == children.end()) return std::vector<Rubric>{};
    std::vector<Rubric> rubrics;
    for (const std::string& code : found->second) rubrics.push_back({code, "text " + code, code == "01.02"});
    return rubrics;
  }
  std::vector<int> Counts(const std::vector<std::string>& codes) override {
    std::vector<int> counts;
    for (const std::string& code : codes) counts.push_back(code == "02" ? 0 : static_cast<int>(code.size()));
    return counts;
  }

  std::map<std::string, std::vector<std::string>> children{
      {"", {"01", "02", "03"}},
      {"01", {"01.01", "01.02", "01.03"}},
      {"01.02", {"01.02.01", "01.02.02"}},
      // Bad data: a code that is no child of 03, and 03 itself again.
      {"03", {"03.01", "99", "03"}},
      {"03.01", {"03", "03.01"}},
  };
  std::map<std::string, int> opened;
};

std::vector<std::string> Codes(const RubricTree& tree) {
  std::vector<std::string> codes;
  for (const Rubric& rubric : tree.items()) codes.push_back(rubric.code);
  return codes;
}

TEST(RubricTreeTest, OpensWithCountsClosesAndTurnsEmptyRubricsIntoLeaves) {
  FakeRubrics source;
  RubricTree tree(source, 3);
  tree.Reset();
  ASSERT_EQ(Codes(tree), (std::vector<std::string>{"01", "02", "03"}));
  EXPECT_EQ(tree.items()[1].count, 0) << "a rubric with no records shows 0";
  EXPECT_EQ(tree.items()[0].state, RubricState::kClosed);

  EXPECT_EQ(tree.Open(0), 3);
  EXPECT_EQ(Codes(tree), (std::vector<std::string>{"01", "01.01", "01.02", "01.03", "02", "03"}));
  EXPECT_EQ(tree.items()[0].state, RubricState::kOpen);
  EXPECT_EQ(tree.items()[2].level, 2);
  EXPECT_TRUE(tree.items()[2].see_also);
  EXPECT_EQ(tree.items()[2].count, 5);
  tree.Open(2);
  tree.Close(0);
  EXPECT_EQ(Codes(tree), (std::vector<std::string>{"01", "02", "03"}));
  EXPECT_EQ(tree.items()[0].state, RubricState::kClosed);

  EXPECT_EQ(tree.Open(1), 0);
  EXPECT_EQ(tree.items()[1].state, RubricState::kLeaf);
  // Only 03.01 is a child of 03; 03.01's own answer holds no child at all.
  EXPECT_EQ(tree.Open(2), 1);
  EXPECT_EQ(Codes(tree), (std::vector<std::string>{"01", "02", "03", "03.01"}));
  EXPECT_EQ(tree.Open(3), 0);
  EXPECT_EQ(tree.items()[3].state, RubricState::kLeaf);
}

TEST(RubricTreeTest, LocatesTypedCodes) {
  struct Case {
    const char* typed;
    const char* selected;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"01", "01", {"01", "02", "03"}},
      {"01.02", "01.02", {"01", "01.01", "01.02", "01.03", "02", "03"}},
      {"01.02.02", "01.02.02", {"01", "01.01", "01.02", "01.02.01", "01.02.02", "01.03", "02", "03"}},
      // Nothing smaller: the first item.
      {"00", "01", {"01", "02", "03"}},
      // The last smaller item (01.03) has no sub-rubrics: the item after it.
      {"01.05", "02", {"01", "01.01", "01.02", "01.03", "02", "03"}},
      // Nothing after the last smaller item: the last item.
      {"09", "03.01", {"01", "02", "03", "03.01"}},
  };
  for (const Case& c : cases) {
    FakeRubrics source;
    RubricTree tree(source, 3);
    tree.Reset();
    const int selected = tree.Locate(c.typed);
    ASSERT_GE(selected, 0) << c.typed;
    EXPECT_EQ(tree.items()[selected].code, c.selected) << c.typed;
    EXPECT_EQ(Codes(tree), c.shown) << c.typed;
  }
}

TEST(RubricTreeTest, ARubricThatFailedToOpenIsNotOpenedAgainByLocating) {
  FakeRubrics source;
  RubricTree tree(source, 3);
  tree.Reset();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tree.items()[tree.Locate("02.07")].code, "03");
  EXPECT_EQ(source.opened["02"], 1);

  // A rubric database that cannot be searched leaves the tree empty.
  struct Failing : FakeRubrics {
    std::optional<std::vector<Rubric>> Children(std::string_view) override { return std::nullopt; }
  } failing;
  RubricTree empty(failing, 3);
  empty.Reset();
  EXPECT_TRUE(empty.items().empty());
  EXPECT_EQ(empty.Locate("01"), -1);
}

TEST(RubricTreeTest, CodeLevels) {
  struct Case {
    const char* code;
    int level_length;
    bool complete;
    int level;
  };
  const Case cases[] = {
      {"0", 3, false, 0},     {"01", 3, true, 1},     {"01.", 3, false, 1},   {"01.02", 3, true, 2},
      {"", 3, false, 0},      {"01", 0, true, 1},     {"01", -5, true, 1},    {"0101", 4, false, 1},
      {"010", 4, true, 1},    {"01.02.03", 3, true, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompleteRubricCode(c.code, c.level_length), c.complete) << c.code << " / " << c.level_length;
    EXPECT_EQ(RubricLevel(c.code, c.level_length), c.level) << c.code << " / " << c.level_length;
  }
}

// The lines drawn before each item: a vertical line where a shallower level
// goes on below the item, and the connector of the item's own level.
TEST(RubricTreeTest, TreeLinesFollowTheLevelsBelowEachItem) {
  FakeRubrics source;
  RubricTree tree(source, 3);
  tree.Reset();
  tree.Open(0);
  tree.Open(2);
  std::vector<Rubric> items = tree.items();
  // A level skipped by bad data, and a code too short for any level.
  items.push_back({"03.01.01", "", false, -1, RubricState::kLeaf, 3});
  items.push_back({"4", "", false, -1, RubricState::kLeaf, 0});
  const std::vector<std::pair<std::string, std::vector<bool>>> expected{
      {"01", {true}},
      {"01.01", {true, true}},
      {"01.02", {true, true}},
      {"01.02.01", {true, true, true}},
      {"01.02.02", {true, true, false}},
      {"01.03", {true, false}},
      {"02", {true}},
      {"03", {true}},
      {"03.01.01", {true, false, false}},
      {"4", {false}},
  };
  const std::vector<std::vector<bool>> lines = RubricTreeLines(items);
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(items[i].code, expected[i].first);
    EXPECT_EQ(lines[i], expected[i].second) << expected[i].first;
  }
  EXPECT_TRUE(RubricTreeLines({}).empty());
}

}  // namespace
}  // namespace talum
