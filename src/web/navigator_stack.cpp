/*
 * Keeps the navigator's page stack as a vector with a current position, and the visit history as a
 * vector whose entries are matched by address plus post data. Push drops the entries after the
 * position before it appends. Back, Forward and Home move the position and return a pointer into
 * the vector; a later Push or Clear can leave that pointer dangling. History titles are cut by
 * character count on UTF-8 boundaries, and each new entry gets a rising order number that sorting
 * falls back on.
 */
#include "web/navigator_stack.h"

#include <algorithm>

#include "records/text_functions.h"

namespace talum {

void NavigatorStack::Push(StackEntry entry) {
  // Resizing to position_ + 1 drops the forward entries: with 5 entries at position 2, three are
  // kept and the new entry becomes entry 3. The empty check stops resize(1) from making a default
  // entry on an empty stack.
  if (!entries_.empty()) entries_.resize(position_ + 1);
  entries_.push_back(std::move(entry));
  position_ = entries_.size() - 1;
}

const StackEntry* NavigatorStack::Back() {
  if (!CanGoBack()) return nullptr;
  return &entries_[--position_];
}

const StackEntry* NavigatorStack::Forward() {
  if (!CanGoForward()) return nullptr;
  return &entries_[++position_];
}

const StackEntry* NavigatorStack::Home() {
  if (entries_.empty()) return nullptr;
  position_ = 0;
  return &entries_[0];
}

StackEntry* NavigatorStack::Current() { return entries_.empty() ? nullptr : &entries_[position_]; }

void NavigatorStack::Clear() {
  entries_.clear();
  position_ = 0;
}

namespace {

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, int count) {
  // Only lead bytes are counted: after each step past a byte, the continuation bytes (10xxxxxx)
  // are skipped too, so a cut never splits a multi-byte character. A count of 0 or less gives an
  // empty text.
  size_t end = 0;
  for (int n = 0; end < text.size() && n < count; ++n) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

}  // namespace

void VisitHistory::Visit(const std::string& address, const std::string& post_data, const std::string& title,
                         const std::string& context) {
  for (HistoryEntry& entry : entries_) {
    // A match only raises the count; its title, context and first-visit order stay as they were.
    if (entry.address == address && entry.post_data == post_data) {
      ++entry.visits;
      return;
    }
  }
  // Only a title that is all blanks after Trim falls back to the address, and the chosen text is
  // cut afterwards.
  const std::string shown = std::string(Trim(title)).empty() ? address : title;
  entries_.push_back({address, post_data, FirstCharacters(shown, max_title_length_), 1, context, next_order_++});
}

void VisitHistory::Remove(size_t index) {
  if (index < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void VisitHistory::Sort(HistoryOrder order) {
  const auto by = [order](const HistoryEntry& a, const HistoryEntry& b) {
    switch (order) {
      case HistoryOrder::kTitle:
        return a.title < b.title;
      case HistoryOrder::kAddress:
        return a.address < b.address;
      case HistoryOrder::kVisits:
        return a.visits > b.visits;
      case HistoryOrder::kTime:
        break;
    }
    return a.order < b.order;
  };
  // stable_sort keeps entries with equal keys in their present order: sorting by time and then by
  // visits leaves entries with the same count in first-visit order. kVisits puts the most visited
  // entry first.
  std::stable_sort(entries_.begin(), entries_.end(), by);
}

}  // namespace talum
