/*
 * Picks the single action of one idle check from a snapshot of the state; which window is active
 * decides the case.
 */
#include "app/inactivity_reset.h"

namespace talum {

InactivityStep InactivityCheck(const InactivityState& state) {
  // A timer of 0 or less turns the reset off. With 15 minutes, 14 idle minutes do nothing and 15
  // act.
  if (state.universal_reader || state.timer_minutes <= 0 || state.idle_minutes < state.timer_minutes)
    return InactivityStep::kNothing;
  switch (state.active) {
    case ActiveWindow::kNone:
    case ActiveWindow::kForeign:
      return InactivityStep::kNothing;
    case ActiveWindow::kRegistration:
      return state.registration_reset_flag ? InactivityStep::kCloseActiveWindow : InactivityStep::kNothing;
    case ActiveWindow::kSecondary:
      return state.secondary_ending_modal ? InactivityStep::kNothing : InactivityStep::kCloseActiveWindow;
    case ActiveWindow::kMain:
      return InactivityStep::kResetRegistration;
  }
  return InactivityStep::kNothing;
}

}  // namespace talum
