#pragma once
// The last panel of the main window's status bar: the time of day and the time
// since start, and a small red ellipse that wanders through the panel while
// the program runs.

#include <string>

namespace talum {

// "hh:nn  hh:nn": the time of day and the time elapsed since start, both from
// minutes (elapsed hours beyond 99 keep counting).
std::string ClockText(int minutes_of_day, int elapsed_minutes);

// The ellipse: one pixel further at every tick, back to 2 at the panel's edge;
// its size grows to the panel's height less 8, then shrinks to 1, and so on.
class StatusToy {
 public:
  void Tick(int panel_width, int panel_height);
  int Left() const { return left_; }
  int Size() const { return size_; }

 private:
  int left_ = 2;
  int size_ = 1;
  bool growing_ = true;
};

}  // namespace talum
