#pragma once
// The navigator's own memory of the visit: the stack of pages that back,
// forward, home and refresh move through, and the visit history beside it.
// A page made from a "TALUM:" request without RELOAD=1 keeps its HTML on the
// stack, so going back to it shows it again without asking the server.

#include <optional>
#include <string>
#include <vector>

namespace talum {

struct StackEntry {
  std::string address;
  std::string post_data;
  bool reload = false;              // produced again when the reader returns
  std::optional<std::string> html;  // the page as shown, for a "TALUM:" page kept
  int scroll_x = 0;
  int scroll_y = 0;
  std::string context;  // check name, "," and database
};

class NavigatorStack {
 public:
  // A new page after the current one: the entries after it are dropped.
  void Push(StackEntry entry);
  // Moves by one entry, or to entry 0; nullptr (nothing moves) when there is
  // none that way.
  const StackEntry* Back();
  const StackEntry* Forward();
  const StackEntry* Home();
  StackEntry* Current();
  bool CanGoBack() const { return position_ > 0; }
  bool CanGoForward() const { return position_ + 1 < entries_.size(); }
  size_t size() const { return entries_.size(); }
  void Clear();

 private:
  std::vector<StackEntry> entries_;
  size_t position_ = 0;
};

struct HistoryEntry {
  std::string address;
  std::string post_data;
  std::string title;
  int visits = 1;
  std::string context;
  long long order = 0;  // when it was first visited, for sorting by time
};

enum class HistoryOrder { kTime, kTitle, kAddress, kVisits };

class VisitHistory {
 public:
  explicit VisitHistory(int max_title_length = 80) : max_title_length_(max_title_length) {}
  // A visit: a known address with the same post data counts once more, any
  // other becomes an entry titled `title` (or the address when it is empty),
  // cut to the longest title in characters.
  void Visit(const std::string& address, const std::string& post_data, const std::string& title,
             const std::string& context);
  const std::vector<HistoryEntry>& entries() const { return entries_; }
  void Remove(size_t index);
  void Clear() { entries_.clear(); }
  void Sort(HistoryOrder order);
  void SetMaxTitleLength(int length) { max_title_length_ = length; }

 private:
  std::vector<HistoryEntry> entries_;
  int max_title_length_;
  long long next_order_ = 0;
};

}  // namespace talum
