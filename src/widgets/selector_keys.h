#pragma once
// The key handling shared by the selector combo boxes of the main window (the
// database, dictionary, query, format, narrowing and qualifier selectors): they
// accept no typing, and only Enter or a mouse choice changes the selection.

namespace talum {

enum class SelectorKey { kUp, kDown, kHome, kEnd, kLeft, kRight, kEscape, kEnter, kOther };

enum class SelectorAction {
  kIgnore,          // the key is swallowed
  kOpenList,        // Down with the list closed
  kCaret,           // Home, End, Left, Right: move within the shown text, change nothing
  kMoveHighlight,   // Up and Down in the open list; the shown text stays
  kCloseList,       // Escape: close without a change
  kChoose,          // Enter: close, select the highlighted item, run the change handler
};

SelectorAction SelectorKeyAction(bool list_open, SelectorKey key);

}  // namespace talum
