#pragma once
// The tree page of the worksheet's value picker: an indented text file read as
// a tree (one node a line, each leading tab or blank one level deeper), the node
// a typed key leads to, and what choosing a node gives when the reference names
// a separator.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"

namespace talum {

struct TreeNode {
  std::string text;  // without its indentation
  int level = 0;
  int parent = -1;
  std::vector<int> children;
};

class IndentedTree {
 public:
  // A line deeper than one level below the line before it hangs one level
  // below it; empty lines are no nodes.
  explicit IndentedTree(const AnswerList& lines);

  const std::vector<TreeNode>& nodes() const { return nodes_; }
  const std::vector<int>& roots() const { return roots_; }
  const TreeNode& node(int index) const { return nodes_[static_cast<size_t>(index)]; }

  // Walks siblings from the first node for one whose text begins with `typed`
  // (letter case ignored). Where `typed` sorts before a node, or after the last
  // sibling, the walk goes on among the children of the sibling before. -1
  // when nothing matches or `typed` is empty.
  int Locate(std::string_view typed) const;

 private:
  std::vector<TreeNode> nodes_;
  std::vector<int> roots_;
};

// What OK on `node` gives: with a separator, the text before it when the
// node's text holds it, or (nothing, `open` set) when a closed node with
// children is to be opened instead; without a separator the whole text.
struct TreeChoice {
  std::optional<std::string> value;
  bool open = false;
};
TreeChoice ChooseNode(const IndentedTree& tree, int node, std::string_view separator, bool expanded);

}  // namespace talum
