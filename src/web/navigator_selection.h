#pragma once
// The results a reader collects with the check boxes of the navigator's pages:
// each text at most once, in the order ticked.

#include <string>
#include <string_view>
#include <vector>

namespace talum {

// A check box of a page as the page reports it.
struct PageCheckBox {
  std::string name;
  std::string value;
  bool checked = false;
};

class SelectedResults {
 public:
  // Every box whose name contains `check_name` adds its value when ticked and
  // removes it when not; other boxes are left alone. An empty check name
  // selects nothing.
  void Collect(const std::vector<PageCheckBox>& boxes, std::string_view check_name);
  bool Contains(std::string_view value) const;
  const std::vector<std::string>& texts() const { return texts_; }
  void Clear() { texts_.clear(); }

 private:
  std::vector<std::string> texts_;
};

}  // namespace talum
