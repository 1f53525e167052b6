// Small rules of the main window shell: shortcuts, the menu's leaf items, the
// default tool-bar rows, the status clock and the inactivity reset.
#include <gtest/gtest.h>

#include "app/inactivity_reset.h"
#include "app/main_window_layout.h"
#include "app/shortcuts.h"
#include "app/status_clock.h"
#include "records/code_page.h"

namespace talum {
namespace {

// The profile is encoded with Utf8ToAnsi, so "ж" is read back from the code page; only the first
// character counts, upper-cased, always with Alt: "n" and "Next" both give Alt+N, an empty or
// missing key gives none.
TEST(ShortcutTest, FirstCharacterUpperCasedWithAlt) {
  const IniStore profile = IniStore::Parse(Utf8ToAnsi(
      "[MAIN]\nSHORTCUT_DisplayMoveNextMainMenuItem=n\nSHORTCUT_A=Next\nSHORTCUT_B=\nSHORTCUT_C=ж\n"));
  EXPECT_EQ(ReadShortcut(profile, "DisplayMoveNextMainMenuItem"), (Shortcut{U'N', kAltModifier}));
  EXPECT_EQ(ReadShortcut(profile, "A"), (Shortcut{U'N', kAltModifier}));
  EXPECT_TRUE(ReadShortcut(profile, "B").empty());
  EXPECT_TRUE(ReadShortcut(profile, "missing").empty());
  EXPECT_EQ(ReadShortcut(profile, "C"), (Shortcut{U'Ж', kAltModifier}));
}

// FocusActions returns every focus action bound to the key, in order; MenuItem returns an index
// into the name list, and "n" and "N" both become N, so First (0) wins over Second.
TEST(ShortcutTest, FocusActionsFirstThenTheFirstMenuItemWithExactModifiers) {
  const IniStore profile = IniStore::Parse(
      "[MAIN]\nSHORTCUT_FOCUSTODICTION=1\nSHORTCUT_SEARCH=1\nSHORTCUT_FOCUSTOBRIEF=3\n"
      "SHORTCUT_First=n\nSHORTCUT_Second=N\nSHORTCUT_Third=1\n");
  const ShortcutTable table(profile, {"First", "Second", "Third"});
  EXPECT_EQ(table.FocusActions({U'1', kAltModifier}),
            (std::vector<FocusShortcut>{FocusShortcut::kDictionary, FocusShortcut::kSearch}));
  // Third at index 2 is the only item bound to 1, after both focus actions on that key.
  EXPECT_EQ(table.MenuItem({U'1', kAltModifier}), 2u) << "when every focus change is refused";
  EXPECT_EQ(table.MenuItem({U'N', kAltModifier}), 0u);
  EXPECT_FALSE(table.MenuItem({U'N', kAltModifier | kShiftModifier})) << "Alt+Shift+N is another key";
  EXPECT_FALSE(table.MenuItem({U'X', kAltModifier}));
  // FOCUSTOBRIEF is bound to Alt+3, so Alt+Ctrl+3 finds no action.
  EXPECT_TRUE(table.FocusActions({U'3', kAltModifier | kControlModifier}).empty());
}

// Level 1 is a menu, deeper levels are items; an item followed by a deeper one is a submenu, and
// an empty name is a separator, so Top, Other, Sub and the blank entry are left out.
TEST(MainMenuTest, LeafItemsSkipMenusSubmenusAndSeparators) {
  constexpr MenuItemSpec menu[] = {
      {"Top", "@1", 1}, {"Plain", "@2", 2}, {"", "", 2}, {"Sub", "@3", 2}, {"Deep1", "@4", 3},
      {"Deep2", "@5", 3}, {"Last", "@6", 2}, {"Other", "@7", 1}, {"Leaf", "@8", 2},
  };
  EXPECT_EQ(LeafMenuItems(menu), (std::vector<std::string>{"Plain", "Deep1", "Deep2", "Last", "Leaf"}));
  EXPECT_EQ(LeafMenuItems(kMainMenu).front(), "DBOpenMainMenuItem");
}

// The six default places fall into three rows: two, three and one bar.
TEST(ToolBarLayoutTest, DefaultPlacesMakeThreeRows) {
  EXPECT_EQ(ToolBarRows(kDefaultToolBarPlaces),
            (std::vector<std::vector<ToolBarId>>{{ToolBarId::kMenu, ToolBarId::kDatabase},
                                                 {ToolBarId::kSearch, ToolBarId::kDisplay, ToolBarId::kService},
                                                 {ToolBarId::kLists}}));
}

// Minutes of the day become "HH:MM"; elapsed seconds follow after two spaces as minutes and
// seconds, e.g. 125 gives "02:05" and 6001 gives "100:01", so minutes are not capped at two
// digits.
TEST(StatusClockTest, ClockAndElapsedTime) {
  EXPECT_EQ(ClockText(9 * 60 + 5, 0), "09:05  00:00");
  EXPECT_EQ(ClockText(23 * 60 + 59, 125), "23:59  02:05");
  EXPECT_EQ(ClockText(0, 100 * 60 + 1), "00:00  100:01");
}

// Each Tick gets a width of 60 and a height of 20; the left edge stays below 60 and restarts at 2
// when it wraps, while the size runs between 1 and 12.
TEST(StatusClockTest, ToyWrapsAndBounces) {
  StatusToy toy;
  int smallest = 100, largest = 0, wraps = 0, previous = toy.Left();
  for (int tick = 0; tick < 200; ++tick) {
    toy.Tick(60, 20);
    smallest = std::min(smallest, toy.Size());
    largest = std::max(largest, toy.Size());
    if (toy.Left() < previous) {
      ++wraps;
      EXPECT_EQ(toy.Left(), 2);
    }
    previous = toy.Left();
    EXPECT_LT(toy.Left(), 60);
  }
  EXPECT_EQ(largest, 12) << "the panel height less 8";
  EXPECT_EQ(smallest, 1);
  EXPECT_GE(wraps, 3);
}

// 15 idle minutes against a 15-minute timer resets registration on the main window; a universal
// reader, a zero timer, 14 idle minutes, or a foreign, missing or registration window does
// nothing, unless the registration flag is set.
TEST(InactivityResetTest, StepByStateTable) {
  struct Case {
    InactivityState state;
    InactivityStep step;
  };
  auto idle = [](ActiveWindow active) {
    InactivityState state;
    state.timer_minutes = 15;
    state.idle_minutes = 15;
    state.active = active;
    return state;
  };
  InactivityState universal = idle(ActiveWindow::kMain);
  universal.universal_reader = true;
  InactivityState off = idle(ActiveWindow::kMain);
  off.timer_minutes = 0;
  off.idle_minutes = 100000;
  InactivityState early = idle(ActiveWindow::kMain);
  early.idle_minutes = 14;
  InactivityState registration_flagged = idle(ActiveWindow::kRegistration);
  registration_flagged.registration_reset_flag = true;
  InactivityState ending = idle(ActiveWindow::kSecondary);
  ending.secondary_ending_modal = true;
  const Case cases[] = {
      {idle(ActiveWindow::kMain), InactivityStep::kResetRegistration},
      {universal, InactivityStep::kNothing},
      {off, InactivityStep::kNothing},
      {early, InactivityStep::kNothing},
      {idle(ActiveWindow::kForeign), InactivityStep::kNothing},
      {idle(ActiveWindow::kNone), InactivityStep::kNothing},
      {idle(ActiveWindow::kRegistration), InactivityStep::kNothing},
      {registration_flagged, InactivityStep::kCloseActiveWindow},
      {idle(ActiveWindow::kSecondary), InactivityStep::kCloseActiveWindow},
      {ending, InactivityStep::kNothing},
  };
  // The case index is streamed so a failure names its row.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(InactivityCheck(cases[i].state), cases[i].step) << i;
}

}  // namespace
}  // namespace talum
