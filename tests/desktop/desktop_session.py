"""A real desktop session for the workstation: an X server (Xvfb) with a
window manager (openbox), the accessibility bus, talumd with a copy of the built demo library on a free
loopback port, and talumr started in a folder of its own against it.

Keys and clicks go in through xdotool, as a keyboard and a mouse would; what
the window shows is read from outside through AT-SPI (pyatspi): names, roles,
states and table cells. Every wait polls with a deadline and says what it
waited for when the deadline passes.
"""

import atexit
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from slow_relay import SlowRelay

SKIP = 77  # the exit status ctest reads as "skipped"
ACCESSIBILITY_BUS = None  # the launcher's process, shared by the sessions of one run
# The X key symbols of the Russian letters а to я, ё among them.
RUSSIAN_LETTERS = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
CYRILLIC_KEYSYMS = ("a be ve ghe de ie io zhe ze i shorti ka el em en o pe er es te u ef ha tse che sha shcha "
                    "hardsign yeru softsign e yu ya").split()
BUS_MARK = "TALUM_DESKTOP_BUS"
KEY_FIELD = ("text", "Ключ:")  # the dictionary's key field, where the search road begins
# The build and source folders of this run (test_main sets them).
BUILD, SOURCE = None, None


class Skip(Exception):
    """A tool the session needs is not installed."""


def needed_tools():
    """The missing programs and modules, by name."""
    tools = ("Xvfb", "openbox", "xdotool", "xmodmap", "xset", "xwd", "convert", "dbus-run-session", "dbus-send")
    missing = [tool for tool in tools if not shutil.which(tool)]
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        missing.append("at-spi2-core")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("python3-pyatspi")
    return missing


def run_in_own_bus(argv):
    """Runs this script again inside a private D-Bus session, once. Returns
    only inside that session."""
    if os.environ.get(BUS_MARK):
        return
    missing = needed_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing) + " (scripts/deps installs them)")
        sys.exit(SKIP)
    env = dict(os.environ, **{BUS_MARK: "1"})
    status = subprocess.call(["dbus-run-session", "--", sys.executable] + argv, env=env)
    sys.exit(status)


def test_main(argv, usage, configure=None):
    """The main of a desktop test script (arguments BUILD_DIR SOURCE_DIR
    [EXTRA]): runs it again in a D-Bus session of its own, keeps the two
    folders, hands the optional third argument (absolute, or None) to
    `configure`, and runs the script's tests. Returns the exit status."""
    global BUILD, SOURCE
    run_in_own_bus(argv)
    if len(argv) < 3:
        print(usage)
        return 2
    BUILD, SOURCE = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    if configure:
        configure(os.path.abspath(argv[3]) if len(argv) > 3 else None)
    result = unittest.main(module="__main__", argv=[argv[0], "-v"], exit=False).result
    return 0 if result.wasSuccessful() else 1


def wait_for(what, condition, timeout=20.0, step=0.1):
    """Polls `condition` until it returns something true, and returns that;
    raises AssertionError naming `what` when `timeout` seconds pass."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the window may be rebuilding its tree
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise AssertionError(f"timed out waiting for {what}{detail}")
        time.sleep(step)


class Process:
    """A child process in its own process group, ended with its group."""

    def __init__(self, argv, **kwargs):
        self.argv = argv
        self.popen = subprocess.Popen(argv, start_new_session=True, **kwargs)

    def alive(self):
        return self.popen.poll() is None

    def end(self, timeout=10.0):
        if not self.alive():
            return
        try:
            os.killpg(self.popen.pid, signal.SIGTERM)
            self.popen.wait(timeout)
        except subprocess.TimeoutExpired:
            os.killpg(self.popen.pid, signal.SIGKILL)
            self.popen.wait(5)
        except ProcessLookupError:
            pass


class DesktopSession:
    """Xvfb, the accessibility bus, talumd and talumr. Use as a context
    manager; `profile_edits` are (old, new) replacements in the reader
    profile before the server starts, `config_edits` in the workstation's
    local configuration. With `through_relay` the workstation reaches talumd
    through a SlowRelay (`relay`), whose delay the test sets."""

    def __init__(self, screen="1280x900", profile_edits=(), config_edits=(), through_relay=False):
        self.build = BUILD
        self.source = SOURCE
        self.screen = screen
        self.profile_edits = profile_edits
        self.config_edits = config_edits
        self.processes = []
        self.folder = tempfile.mkdtemp(prefix="talum-desktop-")
        self.app = None
        self.through_relay = through_relay
        self.relay = None

    # --- start and end -------------------------------------------------

    def __enter__(self):
        try:
            self._start_x()
            self._start_accessibility_bus()
            self._start_server()
            self._start_workstation()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            process.end()
        if self.relay:
            self.relay.end()
        if exc and exc[0] is not None and hasattr(self, "workstation_log"):
            with open(self.workstation_log, errors="replace") as log:
                sys.stderr.write("--- talumr's output ---\n" + log.read()[-4000:])
        shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def _spawn(self, argv, **kwargs):
        process = Process(argv, **kwargs)
        self.processes.append(process)
        return process

    def _start_x(self):
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen + "x24", "-nolisten", "tcp"],
                    pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not say its display")
        self.display = ":" + number
        os.environ["DISPLAY"] = self.display
        # Russian letters on keys of their own, as a Russian keyboard has them:
        # xdotool then types them without changing the key map on the fly,
        # which loses letters while the program reads the changed map.
        mapping = "\n".join(f"keycode {220 + i} = Cyrillic_{name} Cyrillic_{name.upper()}"
                            for i, name in enumerate(CYRILLIC_KEYSYMS))
        subprocess.run(["xmodmap", "-"], input=mapping, text=True, check=True,
                       env=dict(os.environ, DISPLAY=self.display))
        # No key repeat: on a busy machine a key held down a moment too long
        # between xdotool's press and release would repeat its letter.
        subprocess.run(["xset", "r", "off"], check=True, env=dict(os.environ, DISPLAY=self.display))
        # A window manager, as on a reader's desktop: it activates windows and
        # gives them the keyboard.
        self._spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _start_accessibility_bus(self):
        # The launcher starts the accessibility bus and its registry, once for
        # this run of the script (the accessibility library keeps its first
        # connection); in its own process group, ended with it at exit.
        global ACCESSIBILITY_BUS
        if ACCESSIBILITY_BUS is None:
            ACCESSIBILITY_BUS = Process(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            atexit.register(ACCESSIBILITY_BUS.end)
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0, timeout=10)

    def _start_server(self):
        library = os.path.join(self.build, "tests", "demo-library")
        if not os.path.exists(os.path.join(library, "store")):
            raise AssertionError(f"no demo library in {library}: build the window tests' demo library")
        data = os.path.join(self.folder, "data")
        os.makedirs(data)
        for linked in ("db", "system", "store"):
            os.symlink(os.path.join(library, linked), os.path.join(data, linked))
        shutil.copytree(os.path.join(library, "server"), os.path.join(data, "server"))
        profile = os.path.join(data, "server", "profiles", "R.ini")
        with open(profile, "rb") as file:
            text = file.read()
        for old, new in self.profile_edits:
            text = text.replace(old.encode("cp1251"), new.encode("cp1251"))
        with open(profile, "wb") as file:
            file.write(text)
        out = os.path.join(self.folder, "talumd.out")
        with open(out, "w") as server_output:
            self.server = self._spawn([os.path.join(self.build, "src", "server", "talumd"), "--data", data,
                                       "--host", "127.0.0.1", "--port", "0"],
                                      stdout=server_output, stderr=subprocess.DEVNULL)

        def port():
            with open(out) as said:
                match = re.search(r"^listening .*:(\d+)$", said.read(), re.M)
            return match and match.group(1)
        self.port = wait_for("talumd's port", port, timeout=15)
        if self.through_relay:
            self.relay = SlowRelay(int(self.port))

    def _start_workstation(self):
        station = os.path.join(self.folder, "station")
        os.makedirs(station)
        self.home = os.path.join(self.folder, "home")
        os.makedirs(self.home)
        with open(os.path.join(self.source, "data", "demo", "ctalumr.ini")) as file:
            config = file.read()
        port = str(self.relay.port) if self.relay else self.port
        config = re.sub(r"(?m)^ServerPort=.*$", "ServerPort=" + port, config)
        for old, new in self.config_edits:
            config = config.replace(old, new)
        with open(os.path.join(station, "ctalumr.ini"), "w") as file:
            file.write(config)
        shutil.copy(os.path.join(self.build, "data", "demo", "TALUMMSG.TXT"), station)
        shutil.copy(os.path.join(self.build, "tests", "demo-library", "workstation", "talumr.html"), station)
        env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb", HOME=self.home,
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   LANG="ru_RU.UTF-8", ASAN_OPTIONS="detect_leaks=0")
        self.workstation_log = os.path.join(self.folder, "talumr.log")
        with open(self.workstation_log, "w") as log:
            self.workstation = self._spawn([os.path.join(self.build, "src", "app", "talumr")], cwd=station,
                                           env=env, stdout=log, stderr=subprocess.STDOUT)
        import pyatspi
        self.atspi = pyatspi

        def application():
            if not self.workstation.alive():
                raise AssertionError("talumr ended: " + open(self.workstation_log, errors="replace").read()[-2000:])
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                app = desktop.getChildAtIndex(index)
                # This session's talumr, not one of a session before it.
                if app is not None and app.name == "talumr" and app.get_process_id() == self.workstation.popen.pid:
                    return app
            return None
        self.app = wait_for("talumr on the accessibility bus", application, timeout=60)

    # --- input ----------------------------------------------------------

    def xdotool(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), check=True, env=dict(os.environ, DISPLAY=self.display))

    def key(self, *names):
        """Presses and releases keys as a keyboard does, e.g. key("Next"), key("shift+Tab")."""
        self.xdotool("key", "--delay", "60", *names)

    def type(self, text):
        """Types `text` key by key; Russian letters on their keys of CYRILLIC_KEYSYMS."""
        keys = []
        for char in text:
            index = RUSSIAN_LETTERS.find(char.lower())
            if index < 0:
                keys.append(char if char.isalnum() else f"U{ord(char):04X}")
            else:
                name = CYRILLIC_KEYSYMS[index]
                keys.append("Cyrillic_" + (name.upper() if char.isupper() else name))
        self.key(*keys)

    def click(self, accessible):
        """A left click in the middle of a control."""
        box = accessible.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        self.xdotool("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1")

    def screenshot(self, path, active_window=False):
        """The whole screen, or only the active window, as a PNG (xwd and
        ImageMagick's convert). A dialog is taken from its own window: the
        screen's capture under Xvfb can show some dialogs black."""
        target = ["-root"]
        if active_window:
            window = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True, check=True,
                                    env=dict(os.environ, DISPLAY=self.display)).stdout.strip()
            target = ["-id", window, "-frame"]
        dump = subprocess.run(["xwd"] + target + ["-silent", "-display", self.display], check=True,
                              capture_output=True).stdout
        subprocess.run(["convert", "xwd:-", "png:" + path], input=dump, check=True)

    # --- the accessibility tree ------------------------------------------

    def fresh(self):
        """Forgets what the accessibility library cached about the window."""
        self.app.clear_cache()

    def walk(self, root=None, showing_only=True):
        """Every accessible below `root` (the application), depth first;
        hidden branches are left out when `showing_only`."""
        stack = [root or self.app]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            if showing_only and node is not self.app and not node.getState().contains(self.atspi.STATE_SHOWING):
                continue
            yield node
            role = node.getRole()
            if role in (self.atspi.ROLE_TABLE, self.atspi.ROLE_DOCUMENT_WEB):
                continue  # cells are read through the table interface
            stack.extend(reversed([node.getChildAtIndex(i) for i in range(node.childCount)]))

    def find(self, role, name=None, root=None):
        """The first showing accessible with `role` (and `name`), or None."""
        self.fresh()
        for node in self.walk(root):
            if node.getRoleName() == role and (name is None or node.name == name):
                return node
        return None

    def must_find(self, role, name=None, root=None, timeout=20.0):
        return wait_for(f"a {role} named {name!r}", lambda: self.find(role, name, root), timeout)

    def focused(self):
        """The control with the keyboard focus, or None. A tab bar also calls
        its current tab focused, and the browser its document whatever has the
        focus: the control that has it comes first."""
        self.fresh()
        found = [node for node in self.walk() if node is not self.app and
                 node.getRole() != self.atspi.ROLE_FRAME and node.getState().contains(self.atspi.STATE_FOCUSED)]
        also_focused = (self.atspi.ROLE_PAGE_TAB, self.atspi.ROLE_DOCUMENT_WEB)
        found.sort(key=lambda node: node.getRole() in also_focused)
        return found[0] if found else None

    def focus_states(self):
        """Every showing accessible that says it is focused, for messages."""
        self.fresh()
        return [(node.getRoleName(), node.name) for node in self.walk()
                if node is not self.app and node.getState().contains(self.atspi.STATE_FOCUSED)]

    def focus_name(self):
        node = self.focused()
        return None if node is None else (node.getRoleName(), node.name)

    def cells(self, table, column):
        """The texts of one column of a table, row by row."""
        table.clear_cache()
        grid = table.queryTable()
        return [grid.getAccessibleAt(row, column).name for row in range(grid.nRows)]

    def value(self, accessible):
        accessible.clear_cache()
        return accessible.queryValue().currentValue


class SharedSessionTest(unittest.TestCase):
    """Tests that share one session, started before the first of them (with
    `profile_edits`, through a relay when `through_relay`) and ready when the
    key field has the focus; they run in the order of their names."""

    profile_edits = ()
    through_relay = False

    @classmethod
    def setUpClass(cls):
        cls.session = DesktopSession(profile_edits=cls.profile_edits, through_relay=cls.through_relay)
        cls.desk = cls.session.__enter__()
        try:
            try:
                wait_for("the key field to have the focus", lambda: cls.desk.focus_name() == KEY_FIELD, timeout=120)
            except AssertionError as failure:
                raise AssertionError(f"{failure}; focused: {cls.desk.focus_states()}") from None
        except BaseException:
            cls.session.__exit__(*sys.exc_info())
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)
