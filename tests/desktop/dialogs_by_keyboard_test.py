"""The dialogs of the workstation with a real keyboard: talumr under an X
server with a window manager, driven by xdotool key presses and read through
AT-SPI.

Each dialog is opened without the mouse (F10 and the arrow keys in the menus,
Tab and Space in the query area), and then: every control has a name, Tab
walks its controls and comes round to where it started, and Escape closes it
and gives the keyboard back to the main window. The connection dialog is met
as a reader meets it, after a wrong password in the local configuration.

Usage: dialogs_by_keyboard_test.py BUILD_DIR SOURCE_DIR [SCREENSHOT_FOLDER]
Exit status 77 (skipped) only when a tool it needs is not installed.
"""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop_session  # noqa: E402
from desktop_session import KEY_FIELD, DesktopSession, SharedSessionTest, wait_for  # noqa: E402

SCREENSHOTS = None

MAIN_FRAME = ("frame", "Электронный каталог - АРМ «Читатель»")
INTERACTIVE = {"push button", "toggle button", "check box", "radio button", "combo box", "text", "table",
               "page tab", "spin button", "list", "tree", "tree table", "slider"}


class DialogChecks:
    """What every dialog owes a reader at the keyboard."""

    desk = None

    def focus(self):
        return self.desk.focus_name()

    def focus_within(self, window):
        """Whether a control of `window` has the keyboard focus."""
        self.desk.fresh()
        return any(node.getState().contains(self.desk.atspi.STATE_FOCUSED) for node in self.desk.walk(window)
                   if node is not window)

    def focused(self, ident):
        """Whether `ident` is among the focused: an open menu's bar item and
        its current item both say they are."""
        return ident in self.desk.focus_states()

    def open_from_menu(self, menu, item):
        """F10, the arrows to `menu`, Down to `item`, Enter."""
        desk = self.desk
        desk.key("F10")
        wait_for("F10 to reach the menus", lambda: any(role == "menu item" for role, _ in desk.focus_states()))
        for _ in range(8):
            if self.focused(("menu item", menu)):
                break
            desk.key("Right")
        self.assertTrue(self.focused(("menu item", menu)), f"the arrows did not reach {menu!r}")
        for _ in range(12):
            try:
                wait_for(f"{item!r} in {menu!r}", lambda: self.focused(("menu item", item)), timeout=1)
                break
            except AssertionError:
                desk.key("Down")
        self.assertTrue(self.focused(("menu item", item)), f"Down did not reach {item!r} in {menu!r}")
        desk.key("Return")

    def check_dialog(self, title, shot, role="dialog", tab_round=True):
        """The dialog named `title`: names, the Tab round (a help page's Tab
        walks its links instead), a picture; left open."""
        desk = self.desk
        dialog = desk.must_find(role, title, timeout=20)
        # The multi-source dialog has a key field named as the main window's.
        wait_for(f"the keyboard in {title!r}",
                 lambda: self.focus_within(dialog) or self.focus() not in (None, KEY_FIELD))
        controls = [(node.getRoleName(), node.name) for node in desk.walk(dialog)
                    if node.getRoleName() in INTERACTIVE]
        self.assertTrue(controls or not tab_round, f"{title!r} shows no control")
        self.assertTrue(self.focus()[1].strip(), f"the focused control of {title!r} has no name")
        self.assertEqual([c for c in controls if not c[1].strip()], [], f"nameless controls in {title!r}")
        start = self.focus()
        visited = [start]
        for _ in range(30 if tab_round else 0):
            desk.key("Tab")
            wait_for(f"Tab to move on in {title!r}", lambda: self.focus() not in (None, visited[-1]))
            visited.append(self.focus())
            if visited[-1] == start:
                break
        self.assertEqual([place for place in visited if not place[1].strip()], [],
                         f"Tab stops without a name in {title!r}: {visited}")
        if tab_round:
            self.assertEqual(visited[-1], start, f"Tab did not come round in {title!r}: {visited}")
            self.assertGreater(len(set(visited)), 1, f"Tab does not move in {title!r}")
        if SCREENSHOTS:
            desk.screenshot(os.path.join(SCREENSHOTS, shot + ".png"), active_window=True)
        return dialog, visited

    def close_with_escape(self, title, role="dialog"):
        self.desk.key("Escape")
        wait_for(f"{title!r} to close on Escape", lambda: self.desk.find(role, title) is None)


class MainWindowDialogsTest(DialogChecks, SharedSessionTest):
    """One workstation (no reader card at start); the dialogs one by one."""

    profile_edits = [("UniversalReader=0", "UniversalReader=1")]

    def tearDown(self):
        # A failed step leaves its dialog open: close it, so that the next test
        # begins in the main window.
        for _ in range(3):
            menu_open = any(role == "menu item" for role, _ in self.desk.focus_states())
            if self.desk.find("dialog") is None and not menu_open:
                break
            self.desk.key("Escape")
            time.sleep(0.5)

    def back_in_main_window(self, after):
        wait_for(f"the keyboard back in the main window after {after}",
                 lambda: self.focus() is not None and self.desk.find(*MAIN_FRAME) is not None
                 and self.desk.find("dialog") is None)

    def test_help_menu_has_a_name(self):
        self.desk.key("F10")
        self.desk.must_find("menu item", "Справка", timeout=10)
        self.desk.key("Escape", "Escape")
        self.back_in_main_window("the menus")

    def search_by_keyboard(self, word):
        """A word taken from the dictionary with Enter and searched with the
        profile's Alt+5, as in the keyboard road."""
        desk = self.desk
        desk.key("alt+1")
        wait_for("the key field", lambda: self.focus() == KEY_FIELD)
        desk.key("ctrl+a")
        desk.type(word)
        dictionary = desk.must_find("table", "Словарь")
        wait_for(f"the dictionary at {word}",
                 lambda: any(t.lower().startswith(word) for t in desk.cells(dictionary, 1)))
        desk.key("Return")
        desk.key("alt+5")
        brief = desk.must_find("table", "Краткий список")
        wait_for("the result in the brief list", lambda: desk.cells(brief, 0)[0] == "1", timeout=30)
        # The search's exchanges over (the first record shown too), the key field has the focus again.
        wait_for("the key field after the search", lambda: self.focus() == KEY_FIELD, timeout=30)
        time.sleep(2)

    def test_menu_dialogs(self):
        cases = [
            ("Поиск", "Расширенный поиск", "Расширенный поиск", "complex-search"),
            ("Поиск", "Последовательный поиск", "Последовательный поиск", "sequential-search"),
            ("Поиск", "История запросов", "История запросов", "query-history"),
            ("Поиск", "Поиск по нескольким источникам", "Поиск по нескольким источникам", "multi-source-search"),
            # These two want a result.
            ("База данных", "Экспорт записей", "Экспорт записей", "export"),
            ("База данных", "Печать", "Печать", "print"),
        ]
        for menu, item, title, shot in cases:
            if item == "Экспорт записей":
                self.search_by_keyboard("пушкин")
            with self.subTest(item):
                self.open_from_menu(menu, item)
                self.check_dialog(title, shot)
                self.close_with_escape(title)
                self.back_in_main_window(title)

    def test_help_window(self):
        self.open_from_menu("Справка", "Содержание справки")
        self.check_dialog("Справка АРМ «Читатель»", "help", tab_round=False)
        self.close_with_escape("Справка АРМ «Читатель»")
        self.back_in_main_window("the help")

    def test_restriction_from_the_query_area(self):
        desk = self.desk
        box = ("check box", "Ограничения")
        for _ in range(40):
            if self.focus() == box:
                break
            before = self.focus()
            desk.key("Tab")
            wait_for(f"Tab to move on from {before}", lambda: self.focus() not in (None, before))
        self.assertEqual(self.focus(), box, "Tab never reached the restriction box")
        desk.key("space")
        self.check_dialog("Ограничения", "restriction")
        self.close_with_escape("Ограничения")
        wait_for("the restriction box unticked after Escape",
                 lambda: not desk.find(*box).getState().contains(desk.atspi.STATE_CHECKED))

    def tab_to(self, ident):
        """Tab until `ident` has the focus."""
        desk = self.desk
        for _ in range(40):
            if self.focus() == ident:
                return
            before = self.focus()
            desk.key("Tab")
            wait_for(f"Tab to move on from {before}", lambda: self.focus() not in (None, before))
        self.assertEqual(self.focus(), ident, f"Tab never reached {ident}")

    def choose_in_combo(self, shown, wanted):
        """The combo box showing `shown`, reached with Tab: opened with Down,
        `wanted` (below `shown`) chosen with Down and Enter."""
        desk = self.desk
        self.tab_to(("combo box", shown))
        desk.key("Down")
        for _ in range(20):
            try:
                wait_for(f"{wanted!r} in the list", lambda: ("list item", wanted) in desk.focus_states(), timeout=1)
                break
            except AssertionError:
                desk.key("Down")
        desk.key("Return")
        desk.must_find("combo box", wanted)

    def test_rubricator_by_keyboard(self):
        desk = self.desk
        self.choose_in_combo("Ключевые слова", "Рубрикатор")
        tree = desk.must_find("list", "Дерево")
        wait_for("the top rubrics", lambda: tree.clear_cache() or tree.childCount >= 3)
        for _ in range(10):
            if self.focus()[0] == "list item":
                break
            before = self.focus()
            desk.key("Tab")
            wait_for(f"Tab to move on from {before}", lambda: self.focus() not in (None, before))
        role, first = self.focus()
        self.assertEqual(role, "list item", f"Tab never reached the tree: {(role, first)}")
        self.assertIn("01", first)
        self.assertIn("Художественная литература", first)
        if SCREENSHOTS:
            desk.screenshot(os.path.join(SCREENSHOTS, "rubricator.png"))

    def test_search_sites_of_the_new_acquisitions(self):
        self.choose_in_combo("CAT - Электронный каталог", "NEW - Новые поступления")
        self.open_from_menu("Поиск", "Поиск по нескольким источникам")
        # A web page walks its links with Tab: no round is asked for.
        self.check_dialog("Поиск", "search-sites", tab_round=False)
        self.close_with_escape("Поиск")
        self.back_in_main_window("the search sites")


class ConnectionDialogTest(DialogChecks, unittest.TestCase):
    """A wrong password in the local configuration: the connection dialog."""

    def test_connection_dialog_by_keyboard(self):
        with DesktopSession(config_edits=[("UserPassword=reader", "UserPassword=wrong")],
                            profile_edits=[("UniversalReader=0", "UniversalReader=1")]) as desk:
            self.desk = desk
            # The refusal is told first, above the splash; Enter closes it.
            desk.must_find("alert", "Внимание", timeout=60)
            wait_for("the keyboard in the message", lambda: self.focused(("push button", "OK")))
            if SCREENSHOTS:
                desk.screenshot(os.path.join(SCREENSHOTS, "log-in-refused.png"))
            time.sleep(0.5)  # the window manager gives the message the keyboard too
            desk.key("Return")
            wait_for("the message to close on Enter", lambda: desk.find("alert", "Внимание") is None, timeout=10)
            _, visited = self.check_dialog("Подключение к серверу - 127.0.0.1", "connection")
            self.assertTrue(any(role == "text" for role, _ in visited), f"no field on the Tab road: {visited}")
            # The refused log-in emptied the fields: the user name and the right
            # password typed, then Enter; the workstation starts.
            for _ in range(len(visited)):
                if self.focus() == ("text", "Имя пользователя:"):
                    break
                desk.key("Tab")
            self.assertEqual(self.focus(), ("text", "Имя пользователя:"), f"no user field: {visited}")
            desk.type("reader")
            desk.key("Tab")
            wait_for("the password field", lambda: (self.focus() or ("",))[0] == "password text")
            desk.type("reader")
            desk.key("Return")
            wait_for("the key field to have the focus", lambda: desk.focus_name() == KEY_FIELD, timeout=60)


def configure(screenshots):
    global SCREENSHOTS
    SCREENSHOTS = screenshots
    if SCREENSHOTS:
        os.makedirs(SCREENSHOTS, exist_ok=True)


if __name__ == "__main__":
    sys.exit(desktop_session.test_main(sys.argv, __doc__, configure))
