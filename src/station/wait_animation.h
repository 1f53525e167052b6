#pragma once
// What the waiting window shows while an exchange runs in the event loop: it
// stays hidden for the waiting delay, then appears centred on the window the
// exchange started from, moves its picture along and steps its progress bar at
// every tick of its 100 ms timer.

namespace talum {

struct WindowRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const WindowRect&) const = default;
};

class WaitAnimation {
 public:
  static constexpr int kTickMs = 100;
  static constexpr int kWidth = 270;
  static constexpr int kHeight = 130;
  static constexpr int kPictureWidth = 65;
  static constexpr int kPictureStep = 3;
  static constexpr int kPictureMargin = 7;
  static constexpr int kProgressStep = 3;
  static constexpr int kProgressMax = 100;

  // `delay_seconds` from SHOW_WAITING_IN_SECOND; a negative value counts as 0.
  void SetDelay(int delay_seconds) { delay_ticks_ = delay_seconds > 0 ? delay_seconds * 10 : 0; }

  // A new wait: hidden, no ticks counted, progress 0. `owner` is the window the
  // exchange started from, or null; `screen` centres the window without one.
  void Start(const WindowRect* owner, const WindowRect& screen);

  // One timer tick. Returns true when the window has to be shown now (the first
  // tick after the delay); Geometry() is then where it goes.
  bool Tick();

  bool Shown() const { return shown_; }
  WindowRect Geometry() const { return geometry_; }
  int PictureLeft() const { return picture_left_; }
  int Progress() const { return progress_; }
  int Ticks() const { return ticks_; }

 private:
  int delay_ticks_ = 30;
  int ticks_ = 0;
  bool shown_ = false;
  int picture_left_ = kPictureMargin;
  int progress_ = 0;
  WindowRect geometry_;
};

}  // namespace talum
