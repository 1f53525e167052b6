/*
 * Picks one of two tables by list_open. A closed selector opens on Down, reports the caret keys,
 * and swallows Up, Escape, Enter and everything else.
 */
#include "widgets/selector_keys.h"

namespace talum {

SelectorAction SelectorKeyAction(bool list_open, SelectorKey key) {
  if (!list_open) {
    switch (key) {
      case SelectorKey::kDown:
        return SelectorAction::kOpenList;
      case SelectorKey::kHome:
      case SelectorKey::kEnd:
      case SelectorKey::kLeft:
      case SelectorKey::kRight:
        return SelectorAction::kCaret;
      default:
        return SelectorAction::kIgnore;
    }
  }
  // In the open list the caret keys and typing are swallowed.
  switch (key) {
    case SelectorKey::kUp:
    case SelectorKey::kDown:
      return SelectorAction::kMoveHighlight;
    case SelectorKey::kEscape:
      return SelectorAction::kCloseList;
    case SelectorKey::kEnter:
      return SelectorAction::kChoose;
    default:
      return SelectorAction::kIgnore;
  }
}

}  // namespace talum
