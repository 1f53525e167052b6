/*
 * Builds a tree from indented lines and searches it by a typed prefix. The constructor keeps a
 * path holding the latest node of each open level, so each line's parent is the last node one
 * level up. Locate walks the tree level by level, and ChooseNode turns the chosen node into a
 * value or into a request to open it.
 */
#include "reader/picker_tree.h"

#include <algorithm>

#include "records/code_page.h"

namespace talum {

IndentedTree::IndentedTree(const AnswerList& lines) {
  std::vector<int> open_path;  // the last node of each level above
  for (const TaggedLine& line : lines) {
    // Tabs and blanks count alike, one level each, and a line made only of them is skipped.
    const size_t indent = line.text.find_first_not_of("\t ");
    if (indent == std::string::npos) continue;
    TreeNode node;
    node.text = line.text.substr(indent);
    // The level is capped at the depth of the open path, so a line indented three times right
    // after a root line becomes level 1.
    node.level = static_cast<int>(std::min(indent, open_path.size()));
    // Cutting the path drops the deeper levels; for any level above 0, its last entry is then the
    // parent one level up.
    open_path.resize(static_cast<size_t>(node.level));
    const int index = static_cast<int>(nodes_.size());
    if (node.level == 0) {
      roots_.push_back(index);
    } else {
      node.parent = open_path.back();
      nodes_[static_cast<size_t>(node.parent)].children.push_back(index);
    }
    nodes_.push_back(std::move(node));
    open_path.push_back(index);
  }
}

int IndentedTree::Locate(std::string_view typed) const {
  if (typed.empty()) return -1;
  const std::string wanted = Utf8UpperCase(typed);
  const std::vector<int>* siblings = &roots_;
  while (!siblings->empty()) {
    int previous = -1;
    const std::vector<int>* deeper = nullptr;
    for (const int index : *siblings) {
      const std::string text = Utf8UpperCase(node(index).text);
      if (text.starts_with(wanted)) return index;
      // The upper-cased texts are compared byte by byte; once the typed text sorts before a
      // sibling, the search leaves this level and descends into the previous sibling's children.
      if (wanted < text) break;
      previous = index;
    }
    if (previous >= 0) deeper = &node(previous).children;
    // A typed text that sorts before the first sibling has no previous sibling to descend into, so
    // nothing is found.
    if (!deeper) return -1;
    siblings = deeper;
  }
  return -1;
}

TreeChoice ChooseNode(const IndentedTree& tree, int node, std::string_view separator, bool expanded) {
  if (node < 0 || static_cast<size_t>(node) >= tree.nodes().size()) return {};
  const TreeNode& chosen = tree.node(node);
  if (separator.empty()) return {chosen.text, false};
  const size_t at = chosen.text.find(separator);
  if (at != std::string::npos) return {chosen.text.substr(0, at), false};
  // A text without the separator gives no value; open is set only for a node that has children and
  // is not yet expanded.
  return {std::nullopt, !chosen.children.empty() && !expanded};
}

}  // namespace talum
