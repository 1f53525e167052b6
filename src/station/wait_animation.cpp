/*
 * Places the waiting window and advances its picture and progress bar at each tick, but only after
 * a delay counted in ticks.
 */
#include "station/wait_animation.h"

namespace talum {

void WaitAnimation::Start(const WindowRect* owner, const WindowRect& screen) {
  const WindowRect& around = owner ? *owner : screen;
  // Centred on the owner: for width 1000 at left 100, left = 100 + 500 - 135 = 465.
  geometry_ = {around.left + around.width / 2 - kWidth / 2, around.top + around.height / 2 - kHeight / 2,
               kWidth, kHeight};
  ticks_ = 0;
  progress_ = 0;
  shown_ = false;
  picture_left_ = kPictureMargin;
}

bool WaitAnimation::Tick() {
  if (ticks_ < delay_ticks_) {
    ++ticks_;
    return false;
  }
  const bool show_now = !shown_;
  shown_ = true;
  picture_left_ += kPictureStep;
  // Past the right margin the picture starts again just off the left edge.
  if (picture_left_ > kWidth - kPictureMargin) picture_left_ = kPictureMargin - kPictureWidth;
  ++ticks_;
  // The bar starts over from the beginning once it is full.
  progress_ += kProgressStep;
  if (progress_ > kProgressMax) progress_ -= kProgressMax;
  return show_now;
}

}  // namespace talum
