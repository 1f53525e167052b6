/*
 * Keeps the result texts the reader has ticked, in tick order and without duplicates. Collect
 * walks the reported boxes once: it adds a ticked value it does not hold yet and erases an
 * unticked value it does. Contains looks a text up linearly.
 */
#include "web/navigator_selection.h"

#include <algorithm>

namespace talum {

void SelectedResults::Collect(const std::vector<PageCheckBox>& boxes, std::string_view check_name) {
  if (check_name.empty()) return;
  for (const PageCheckBox& box : boxes) {
    if (box.name.find(check_name) == std::string::npos) continue;
    const auto found = std::find(texts_.begin(), texts_.end(), box.value);
    if (box.checked && found == texts_.end()) texts_.push_back(box.value);
    if (!box.checked && found != texts_.end()) texts_.erase(found);
  }
}

bool SelectedResults::Contains(std::string_view value) const {
  return std::find(texts_.begin(), texts_.end(), value) != texts_.end();
}

}  // namespace talum
