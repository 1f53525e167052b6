"""The search road with a real keyboard: talumr under an X server with a
window manager, driven by xdotool key presses and read through AT-SPI.

Checks that every control of the main window has a name, that Tab and
Shift+Tab walk the main areas, that F10 opens the menus, that a word typed in
the dictionary key field is taken with Enter and Insert, and that Page Down and
Down walk a large result portion after portion with the focus kept in the brief
list after every exchange with the server. Keys typed while the server is
still answering are not lost: the workstation reaches talumd through a relay
that can hold the answers back.

Usage: keyboard_road_test.py BUILD_DIR SOURCE_DIR [SCREENSHOT.png]
Exit status 77 (skipped) only when a tool it needs is not installed.
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_session  # noqa: E402
from desktop_session import KEY_FIELD, DesktopSession, SharedSessionTest, wait_for  # noqa: E402

SCREENSHOT = None

DICTIONARY = ("table", "Словарь")
TERMS = ("table", "Термины запроса")
BRIEF = ("table", "Краткий список")
SEARCH_BUTTON = ("push button", "Искать")


class KeyboardRoadTest(SharedSessionTest):
    """One workstation for the whole road; the steps run in their order."""

    # The demo profile without the reader registration at start: the road
    # begins in the main window. The dictionary waits for a typing pause of
    # a second, so that it is read once per typed word.
    profile_edits = [("UniversalReader=0", "UniversalReader=1"), ("DictionSence=300", "DictionSence=1000")]
    through_relay = True

    def table(self, ident):
        return self.desk.must_find(*ident)

    def key_text(self):
        key_field = self.desk.must_find(*KEY_FIELD)
        key_field.clear_cache()
        return key_field.queryText().getText(0, -1)

    def selected_term(self, dictionary):
        selected = dictionary.queryTable().getSelectedRows()
        return (selected and self.desk.cells(dictionary, 1)[selected[0]]) or ""

    def expect_focus(self, ident, after):
        try:
            wait_for(f"{ident} to have the focus after {after}", lambda: self.desk.focus_name() == ident, timeout=15)
        except AssertionError as failure:
            raise AssertionError(f"{failure}; focused: {self.desk.focus_states()}") from None

    # --- names -----------------------------------------------------------

    def test_1_every_control_has_a_name(self):
        if SCREENSHOT:
            self.desk.screenshot(SCREENSHOT)
        interactive = {"push button", "toggle button", "check box", "radio button", "combo box", "text",
                       "table", "scroll bar", "page tab", "menu bar", "menu item", "menu", "tool bar", "spin button"}
        nameless = []
        self.desk.fresh()
        for node in self.desk.walk():
            role = node.getRoleName()
            if role in interactive and not node.name.strip():
                nameless.append(role)
        self.assertEqual(nameless, [], "controls without an accessible name")
        # The demo asks for the maximised layout: the window fills the screen.
        frame = self.desk.must_find("frame", "Электронный каталог - АРМ «Читатель»")
        self.assertEqual(frame.queryComponent().getExtents(self.desk.atspi.DESKTOP_COORDS).width, 1280)
        # The tables still expose their cells: the dictionary shows terms.
        dictionary = self.table(DICTIONARY)
        wait_for("dictionary terms", lambda: any(self.desk.cells(dictionary, 1)))

    # --- the dictionary ----------------------------------------------------

    def test_2_typed_word_is_taken_with_enter_and_insert(self):
        self.expect_focus(KEY_FIELD, "the start")
        terms = self.table(TERMS)
        dictionary = self.table(DICTIONARY)
        self.desk.type("пушкин")
        wait_for("the dictionary at ПУШКИН", lambda: self.selected_term(dictionary).startswith("ПУШКИН"))
        self.expect_focus(KEY_FIELD, "the dictionary read")
        self.desk.key("Return")
        wait_for("the term in the query", lambda: self.desk.cells(terms, 0)[0].startswith("ПУШКИН"))
        self.expect_focus(KEY_FIELD, "Enter")

        # The keys go on working: another word in place of the first, taken with Insert.
        self.desk.key("ctrl+a")
        self.desk.type("лирик")
        wait_for("the dictionary at ЛИРИК", lambda: self.selected_term(dictionary).startswith("ЛИРИК"))
        self.desk.key("Insert")
        wait_for("the second term in the query", lambda: self.desk.cells(terms, 0)[1].startswith("ЛИРИК"))
        self.expect_focus(KEY_FIELD, "Insert")

    # --- Tab and F10 -------------------------------------------------------

    def test_3_tab_walks_the_areas_and_back(self):
        self.desk.key("Escape")
        self.expect_focus(KEY_FIELD, "the terms taken")
        visited = [KEY_FIELD]
        for _ in range(40):
            self.desk.key("Tab")
            wait_for("the focus to move on Tab", lambda: self.desk.focus_name() not in (None, visited[-1]))
            visited.append(self.desk.focus_name())
            if visited[-1] == KEY_FIELD:
                break
        for area in (DICTIONARY, TERMS, SEARCH_BUTTON, BRIEF):
            self.assertIn(area, visited, f"Tab never reached {area}: {visited}")
        self.assertLess(visited.index(DICTIONARY), visited.index(TERMS))
        self.assertLess(visited.index(TERMS), visited.index(SEARCH_BUTTON))
        self.assertLess(visited.index(SEARCH_BUTTON), visited.index(BRIEF))
        self.assertIn(("radio button", "ИЛИ"), visited, "the operators are not on the Tab road")
        self.assertEqual(visited[-1], KEY_FIELD, f"Tab did not come round to the key field: {visited}")
        # Shift+Tab walks the same road backwards.
        self.desk.key("shift+Tab")
        self.expect_focus(visited[-2], "Shift+Tab")
        self.desk.key("Tab")
        self.expect_focus(KEY_FIELD, "Tab")

    def test_4_f10_opens_the_menus_and_the_arrows_walk_them(self):
        self.expect_focus(KEY_FIELD, "the Tab walk")
        self.desk.key("F10")
        self.expect_focus(("menu item", "База данных"), "F10")
        self.desk.must_find("menu item", "Открыть базу данных", timeout=10)
        self.desk.key("Right")
        self.desk.must_find("menu item", "Вид поиска", timeout=10)
        self.assertIsNone(self.desk.find("menu item", "Открыть базу данных"), "the first menu stayed open")
        self.desk.key("Escape", "Escape")
        self.expect_focus(KEY_FIELD, "the menus closed")

    # --- the brief list -----------------------------------------------------

    def test_5_page_down_and_down_walk_the_result_with_the_focus_kept(self):
        desk = self.desk
        desk.key("alt+3")  # the profile's shortcut to the brief list keeps working
        desk.key("Escape")
        # A fresh query: the terms cleared, "поэз" taken, searched with the
        # profile's Alt shortcut.
        clear = desk.must_find("push button", "Очистить")
        desk.click(clear)
        desk.key("alt+1")
        self.expect_focus(KEY_FIELD, "Alt+1")
        desk.key("ctrl+a")
        desk.type("поэз")
        dictionary = self.table(DICTIONARY)
        try:
            wait_for("the dictionary at ПОЭЗ", lambda: any(t.startswith("ПОЭЗ") for t in desk.cells(dictionary, 1)))
        except AssertionError as failure:
            raise AssertionError(f"{failure}: the key field reads {self.key_text()!r}") from None
        desk.key("Return")
        terms = self.table(TERMS)
        wait_for("the term in the query", lambda: desk.cells(terms, 0)[0].startswith("ПОЭЗ"))
        desk.key("alt+5")
        brief = self.table(BRIEF)
        wait_for("the result in the brief list", lambda: desk.cells(brief, 0)[0] == "1", timeout=30)
        # The search's exchanges over, the key field has the focus again.
        self.expect_focus(KEY_FIELD, "the search")
        desk.key("alt+3")
        self.expect_focus(BRIEF, "Alt+3")
        scroll = desk.must_find("scroll bar", "Положение в результате")
        rows = len([cell for cell in desk.cells(brief, 0) if cell])
        self.assertGreater(421, 10 * rows, "the brief list shows too many rows for three portions")
        portion = 3 * rows

        def window_at(first):
            positions = desk.cells(brief, 0)
            return positions[0] == str(first + 1) and desk.value(scroll) == first

        # Page Down: a window further each time, through more than three portions.
        first = 0
        while first < 3 * portion + rows:
            desk.key("Next")
            first += rows
            wait_for(f"the window at {first} after Page Down", lambda: window_at(first))
            self.expect_focus(BRIEF, f"Page Down to {first}")

        # Down in the last row: one record on, across the next portion's fetch.
        for _ in range(rows - 1):
            desk.key("Down")
        wait_for("the last row selected", lambda: brief.queryTable().getSelectedRows() == [rows - 1])
        target = first + portion + 2
        while first < target:
            desk.key("Down")
            first += 1
            wait_for(f"the window at {first} after Down", lambda: window_at(first))
            self.expect_focus(BRIEF, f"Down to {first}")
            self.assertEqual(list(brief.queryTable().getSelectedRows()), [rows - 1])

    # --- typing while the server answers ----------------------------------------

    def test_6_keys_typed_while_the_server_answers_are_kept(self):
        desk = self.desk
        desk.key("alt+1")
        self.expect_focus(KEY_FIELD, "Alt+1")
        desk.key("ctrl+a")
        relay = desk.relay
        relay.delay = 3.0
        try:
            # The typing pause over, the dictionary is asked for "по"; the rest
            # of the word is typed while that answer is held.
            desk.type("по")
            wait_for("the dictionary's request to be held", lambda: relay.holding > 0, timeout=10, step=0.02)
            desk.type("эзия")
            self.assertGreater(relay.holding, 0, "the answer came before the keys were typed")
        finally:
            relay.delay = 0.0
        # The dictionary's answer completes the key in capitals: what follows
        # was typed after it.
        try:
            wait_for("the whole word in the key field", lambda: self.key_text().upper().startswith("ПОЭЗИЯ"),
                     timeout=30)
        except AssertionError as failure:
            raise AssertionError(f"{failure}: it reads {self.key_text()!r}") from None
        dictionary = self.table(DICTIONARY)
        wait_for("the dictionary at ПОЭЗИЯ", lambda: self.selected_term(dictionary).startswith("ПОЭЗИЯ"), timeout=30)
        self.expect_focus(KEY_FIELD, "the held keys")


class ReaderCardDialogTest(unittest.TestCase):
    """The demo profile as shipped: the reader card dialog opens at start."""

    def test_card_dialog_is_named_centred_and_works_from_the_keyboard(self):
        with DesktopSession() as desk:
            dialog = desk.must_find("dialog", "Вход читателя", timeout=60)
            card = ("text", "Номер читательского билета:")
            wait_for("the card field to have the focus", lambda: desk.focus_name() == card)
            names = [(node.getRoleName(), node.name) for node in desk.walk(dialog)
                     if node.getRoleName() in ("push button", "text", "combo box", "check box")]
            self.assertIn(("push button", "Войти"), names)
            self.assertEqual([name for name in names if not name[1].strip()], [], "nameless controls")
            # Centred over the main window.
            frame = desk.must_find("frame", "Электронный каталог - АРМ «Читатель»")
            outer = frame.queryComponent().getExtents(desk.atspi.DESKTOP_COORDS)
            inner = dialog.queryComponent().getExtents(desk.atspi.DESKTOP_COORDS)
            self.assertLessEqual(abs((inner.x + inner.width // 2) - (outer.x + outer.width // 2)), 40)
            self.assertLessEqual(abs((inner.y + inner.height // 2) - (outer.y + outer.height // 2)), 60)
            # A card typed and Enter: the reader is in, the search road has the keyboard.
            desk.type("1001")
            desk.key("Return")
            wait_for("Enter to move on to the button", lambda: desk.focus_name() == ("push button", "Войти"))
            desk.key("Return")
            wait_for("the key field to have the focus", lambda: desk.focus_name() == KEY_FIELD, timeout=30)


def configure(screenshot):
    global SCREENSHOT
    SCREENSHOT = screenshot


if __name__ == "__main__":
    sys.exit(desktop_session.test_main(sys.argv, __doc__, configure))
