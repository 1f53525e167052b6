#pragma once
// The inactivity reset of the reader registration: after REGISTRTIMER minutes
// without keyboard or mouse input, secondary windows are closed one by one and
// the reader has to register again.

namespace talum {

enum class ActiveWindow {
  kNone,          // the program is not active
  kForeign,       // the program is active, but none of its windows (a system dialog)
  kMain,
  kRegistration,
  kSecondary,     // any other window of the program
};

struct InactivityState {
  bool universal_reader = false;
  int timer_minutes = 15;        // REGISTRTIMER, read anew at every check; 0 turns it off
  int idle_minutes = 0;          // whole minutes since the last input
  ActiveWindow active = ActiveWindow::kNone;
  bool registration_reset_flag = false;
  bool secondary_ending_modal = false;
};

enum class InactivityStep {
  kNothing,
  kCloseActiveWindow,   // a secondary window, or the registration window with its reset flag
  kResetRegistration,   // clear the registration window's reset flag and ask the reader to register
};

// One step per idle check.
InactivityStep InactivityCheck(const InactivityState& state);

}  // namespace talum
