/*
 * Formats the status bar clock and moves the wandering ellipse one step per tick.
 */
#include "app/status_clock.h"

#include <cstdio>

namespace talum {
namespace {

std::string HoursMinutes(int minutes) {
  if (minutes < 0) minutes = 0;
  char text[32];
  // Hours never wrap: 6000 minutes gives "100:00".
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
  return text;
}

}  // namespace

std::string ClockText(int minutes_of_day, int elapsed_minutes) {
  return HoursMinutes(minutes_of_day) + "  " + HoursMinutes(elapsed_minutes);
}

void StatusToy::Tick(int panel_width, int panel_height) {
  ++left_;
  if (left_ >= panel_width) left_ = 2;
  // Example: a 20-pixel panel lets the ellipse grow to 12.
  const int largest = panel_height - 8 > 1 ? panel_height - 8 : 1;
  if (growing_) {
    if (++size_ >= largest) {
      size_ = largest;
      growing_ = false;
    }
  } else if (--size_ <= 1) {
    size_ = 1;
    growing_ = true;
  }
}

}  // namespace talum
