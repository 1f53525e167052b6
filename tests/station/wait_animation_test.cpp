/*
 * Tests WaitAnimation, a tick-driven model of the waiting window. Start takes the owner's
 * rectangle (or null) and the screen's rectangle and resets the wait. Each Tick advances the
 * animation and returns true only on the tick where the window first shows after the delay.
 * Geometry centres a 270 × 130 window on the owner, or on the screen when there is no owner, while
 * Progress and PictureLeft move with each tick.
 */
#include "station/wait_animation.h"

#include <gtest/gtest.h>

namespace talum {
namespace {

TEST(WaitAnimationTest, HiddenDuringTheDelayThenCentredOnTheOwner) {
  WaitAnimation animation;
  // With a delay of 2, the first 20 ticks return false and the 21st shows the window.
  animation.SetDelay(2);
  const WindowRect owner{100, 50, 640, 480};
  animation.Start(&owner, {0, 0, 1920, 1080});
  for (int tick = 0; tick < 20; ++tick) ASSERT_FALSE(animation.Tick()) << tick;
  EXPECT_FALSE(animation.Shown());
  EXPECT_EQ(animation.Progress(), 0);

  EXPECT_TRUE(animation.Tick());
  // Left is 100 + 640/2 − 270/2 = 285, and top is 50 + 480/2 − 130/2 = 225.
  EXPECT_EQ(animation.Geometry(), (WindowRect{100 + 320 - 135, 50 + 240 - 65, 270, 130}));
  // Progress rises by 3 on each shown tick (0, 3, 6), and the picture starts 10 in from the left.
  EXPECT_EQ(animation.Progress(), 3);
  EXPECT_EQ(animation.PictureLeft(), 10);
  EXPECT_FALSE(animation.Tick()) << "shown once per wait";
  EXPECT_EQ(animation.Progress(), 6);
}

TEST(WaitAnimationTest, WithoutOwnerCentresOnTheScreenAndZeroDelayShowsAtOnce) {
  WaitAnimation animation;
  animation.SetDelay(0);
  animation.Start(nullptr, {0, 0, 1000, 800});
  EXPECT_TRUE(animation.Tick());
  // With no owner, the window is centred on the screen: (1000 − 270)/2 = 365 and (800 − 130)/2 =
  // 335.
  EXPECT_EQ(animation.Geometry(), (WindowRect{365, 335, 270, 130}));
}

TEST(WaitAnimationTest, PictureWrapsAndProgressStartsOver) {
  WaitAnimation animation;
  animation.SetDelay(0);
  animation.Start(nullptr, {0, 0, 1000, 800});
  int wraps = 0;
  int previous_left = animation.PictureLeft();
  int starts_over = 0;
  int previous_progress = 0;
  for (int tick = 0; tick < 200; ++tick) {
    animation.Tick();
    if (animation.PictureLeft() < previous_left) {
      ++wraps;
      // After passing 270 − 7 − 3 = 260, the picture comes back at 7 − 65 = −58.
      EXPECT_EQ(animation.PictureLeft(), 7 - 65) << "enters again from the left";
      EXPECT_GT(previous_left, 270 - 7 - 3);
    }
    if (animation.Progress() < previous_progress) ++starts_over;
    EXPECT_GE(animation.Progress(), 0);
    EXPECT_LE(animation.Progress(), 100);
    previous_left = animation.PictureLeft();
    previous_progress = animation.Progress();
  }
  EXPECT_GE(wraps, 1);
  // In 200 ticks, progress stays within 0 to 100 and starts over at least five times.
  EXPECT_GE(starts_over, 5);
}

TEST(WaitAnimationTest, StartResetsTheWait) {
  WaitAnimation animation;
  animation.SetDelay(0);
  animation.Start(nullptr, {0, 0, 1000, 800});
  animation.Tick();
  animation.Tick();
  // Start clears the shown state, the progress and the tick count, so with zero delay the next
  // Tick shows the window again.
  animation.Start(nullptr, {0, 0, 1000, 800});
  EXPECT_FALSE(animation.Shown());
  EXPECT_EQ(animation.Progress(), 0);
  EXPECT_EQ(animation.Ticks(), 0);
  EXPECT_TRUE(animation.Tick());
}

}  // namespace
}  // namespace talum
