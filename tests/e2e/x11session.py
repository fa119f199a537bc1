"""The real terminal in a real X server: Xvfb, the scale simulator on a pty, a demo configuration
with a pinned server clock, and touches made by xdotool at the controls' design positions.

Used by the road test and by scripts/screenshots.sh."""

import datetime
import os
import re
import select
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1024, 768
TWIPS_PER_PIXEL = 15


def px(twips):
    # Rounded as the terminal rounds at scale 1.0.
    return int(round(twips / TWIPS_PER_PIXEL))


class Rect:
    """A control's rectangle in twips, relative to the screen's design surface."""

    def __init__(self, left, top, width, height):
        self.left, self.top, self.width, self.height = left, top, width, height

    def inside(self, left, top, width, height):
        return Rect(self.left + left, self.top + top, width, height)

    def center(self):
        return px(self.left + self.width / 2), px(self.top + self.height / 2)

    def pixels(self):
        x0, y0 = px(self.left), px(self.top)
        return x0, y0, max(1, px(self.left + self.width) - x0), max(1, px(self.top + self.height) - y0)


# The main screen's design (twips): where each control the road touches lies.
PANEL = Rect(3071, 990, 0, 0)  # every overlay panel's top left
INSET = 45  # the panel's content inside its border


def panel_content(width, height):
    return PANEL.inside(INSET, INSET, width - 2 * INSET, height - 2 * INSET)


SP1 = panel_content(8070, 7125)
SP3 = panel_content(11025, 7485)
SP4 = panel_content(9030, 7125)
SP6 = panel_content(9030, 7125)
SP7 = panel_content(9030, 7125)
LOTS = panel_content(9030, 7725)

LBLDATE1 = Rect(240, 180, 2460, 360)
LBLDN = Rect(2880, 180, 645, 360)
PICTURE2 = SP1.inside(120, 120, 7740, 5640)
LBLCONN = SP1.inside(120, 5880, 7740, 480)
MACHINE_LEFTS = [75, 1080, 2070, 11220, 12225, 13200, 14160]
ORDER_PANEL_TOPS = [120, 1395, 2655, 3920, 5160]
KEYPAD = Rect(60, 8580, 15225, 2835)


def BTN_S(i):
    return Rect(4845 + 1470 * (i - 1), 105, 1485, 585)


def BTN_HO(index):
    column, row = (index - 1) // 10, (index - 1) % 10
    return Rect(MACHINE_LEFTS[column], 990 + 720 * row, 945, 705)


def BTNORD(p):
    return SP3.inside(120, ORDER_PANEL_TOPS[p - 1], 10620, 1215).inside(690, 30, 9900, 555)


BTNSNOW = SP3.inside(8340, 6480, 2400, 900)
BTNSBEFORE = SP3.inside(5820, 6480, 2400, 900)


def BTN_NUM(digit):
    rows = [90, 990, 1890]
    if digit == 0:
        return KEYPAD.inside(14220, rows[2], 840, 795)
    lefts = [11385, 12330, 13275]
    return KEYPAD.inside(lefts[(digit - 1) % 3], rows[2 - (digit - 1) // 3], 840, 795)


# The roll entry: fields at the design positions of its panel.
_ENTRY_LEFT, _HALF, _RIGHT_HALF, _HALF_CAPTION = 60, 3960, 60 + 3960 + 60, 1380
SPWORKER = SP4.inside(_RIGHT_HALF, 1380, _HALF, 780)
LBLROLL_NO = SP4.inside(_ENTRY_LEFT, 2220, _HALF, 780).inside(_HALF_CAPTION, 45, _HALF - _HALF_CAPTION - 60, 690)
SPLOT_NO = SP4.inside(_ENTRY_LEFT, 3900, 7980, 900)
SPROLL_COUNT = SP4.inside(_ENTRY_LEFT, 4860, _HALF, 1080)
LBLROLL_COUNT = SPROLL_COUNT.inside(_HALF_CAPTION, 45, _HALF - _HALF_CAPTION - 60, 990)
LBLWEIGHT = SP4.inside(_RIGHT_HALF, 4860, _HALF, 1080).inside(_HALF_CAPTION, 45, _HALF - _HALF_CAPTION - 60, 990)
_BUTTONS = SP4.inside(_ENTRY_LEFT, 6000, 7980, 975)
BTNSAVE = _BUTTONS.inside(60, 60, 3900, 855)
BTNCAN = _BUTTONS.inside(60, 60, 2580, 855)
BTNMOD = _BUTTONS.inside(2700, 60, 2580, 855)
BTNDEL = _BUTTONS.inside(5340, 60, 2580, 855)

# The shift production list: a row of SS1 below its 720-twip heading, 450 twips a row.
SS1 = SP6.inside(60, 60, 7920, 5640)


def SS1_ROW(row):
    return SS1.inside(600, 720 + 450 * (row - 1) + 30, 6000, 390)


class Failure(Exception):
    pass


def check(condition, what):
    """Fails the script with what when condition is false."""
    if not condition:
        raise Failure(what)


def run_script(name, main):
    """Runs a script's main; a Failure ends it with status 1 and its reason on standard error."""
    try:
        sys.exit(main())
    except Failure as e:
        print(f"{name}: FAILED: {e}", file=sys.stderr)
        sys.exit(1)


class Process:
    """A process this script did not start (the terminal that scripts/run-demo.sh starts)."""

    def __init__(self, pid):
        self.pid = pid
        self.returncode = None

    def poll(self):
        try:
            os.kill(self.pid, 0)
            return None
        except ProcessLookupError:
            self.returncode = "gone"
            return self.returncode


class Terminal:
    """One run of the terminal under Xvfb. Use as a context manager."""

    def __init__(self, build_dir, work_dir, pinned_at, scale_mode="stdin", kiosk=True):
        self.build = build_dir
        self.work = work_dir
        # Where a step that times out leaves a screenshot; the work folder goes with the test.
        self.artifacts = None
        self.pinned_at = pinned_at
        self.scale_mode = scale_mode
        self.kiosk = kiosk
        self.config = os.path.join(work_dir, "demo")
        self.message_log = os.path.join(work_dir, "messages.jsonl")
        self.procs = []
        self.display = None

    # --- set-up ---

    def __enter__(self):
        try:
            self._start_x()
            self._make_demo()
            self._start_scale()
            self._start_terminal()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        self.procs.clear()
        return False

    def _start_x(self):
        # Xvfb picks a free display and writes its number to the pipe.
        r, w = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=[w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        self.procs.append(xvfb)
        # Read through the newline: Xvfb ends when it cannot write all of it.
        text = b""
        deadline = time.monotonic() + 20
        while not text.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([r], [], [], 1)
            chunk = os.read(r, 64) if ready else b""
            if ready and not chunk:
                break
            text += chunk
        os.close(r)
        number = text.decode().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display, LC_ALL="C.UTF-8")
        for k in ("QT_QPA_PLATFORM", "KNITTERM_CONFIG_DIR", "WAYLAND_DISPLAY"):
            self.env.pop(k, None)

    def tool(self, name):
        return os.path.join(self.build, "tools", name, name)

    def _make_demo(self):
        subprocess.run([self.tool("knitterm-config"), "demo", "--config-dir", self.config], check=True,
                       stdout=subprocess.DEVNULL, env=self.env)
        self.db_path = os.path.join(self.config, "knitterm-demo.db")
        with self.db() as db:
            db.execute("INSERT OR REPLACE INTO KT_SERVER_CLOCK (ID, PINNED_AT, OFFSET_MS) VALUES (1, ?, 0)",
                       (self.pinned_at.strftime("%Y-%m-%d %H:%M:%S.000"),))

    def _start_scale(self):
        args = [self.tool("knitterm-scale-sim")]
        args += ["--stdin"] if self.scale_mode == "stdin" else ["--random", "8.0:25.0", "--interval", "4000"]
        self.scale = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=self.env)
        self.procs.append(self.scale)
        ready, _, _ = select.select([self.scale.stdout], [], [], 10)
        device = self.scale.stdout.readline().decode().strip() if ready else ""
        if not device.startswith("/dev/"):
            raise Failure("the scale simulator gave no device")
        with open(os.path.join(self.config, "knitterm.ini"), "a") as ini:
            ini.write(f"\n[Scale]\nDevice={device}\n")
        if self.kiosk:
            self._set_full_screen()

    def _set_full_screen(self):
        path = os.path.join(self.config, "knitterm.ini")
        with open(path) as f:
            text = f.read()
        with open(path, "w") as f:
            f.write(re.sub(r"(?m)^FullScreen=.*$", "FullScreen=true", text))

    def _start_terminal(self):
        # The program's test build: the shipped main() with the seam that logs and answers its
        # messages, so the road reads them instead of waiting for a touch on a message box.
        env = dict(self.env, KNITTERM_MESSAGE_LOG=self.message_log)
        self.app = subprocess.Popen([os.path.join(self.build, "tests", "knitterm-testable"), "--config-dir",
                                     self.config], env=env)
        self.procs.append(self.app)
        self.attach(self.app)

    def attach(self, app):
        """Takes the terminal's window once it shows (app: its process, with pid and poll()) and
        waits until the terminal is ready for a touch."""
        self.app = app
        self.window = self.wait_for(lambda: self._window(), 30, "the terminal's window did not show")
        geometry = self.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in geometry.split())
        self.origin = int(values["X"]), int(values["Y"])
        # The first paint: the home panel's picture is drawn.
        self.wait_for(lambda: len(set(self.grab(PICTURE2))) > 8, 30, "the home panel was not drawn")
        # The first clock tick after the window became active performs the idle return (home panel,
        # departments shown, machines hidden); a department chosen before it would be undone. The
        # tick also replaces the shift placeholder "(-)" (about 15 pixels of ink) by the shift
        # ("(Day)" and the others: 37 or more).
        self.wait_for(lambda: self.ink_width(LBLDN) > 25, 30, "the first clock tick did not show the shift")
        # What a department button looks like while no department is chosen.
        self.departments_shown = self.grab(BTN_S(1))

    def _window(self):
        if self.app.poll() is not None:
            raise Failure(f"knitterm ended with status {self.app.returncode}: {self.messages()}")
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)],
                           env=self.env, capture_output=True, text=True)
        ids = r.stdout.split()
        return ids[0] if ids else None

    # --- the database ---

    def db(self):
        con = sqlite3.connect(self.db_path, timeout=30)
        con.row_factory = sqlite3.Row
        return con

    def query(self, sql, args=()):
        with self.db() as con:
            return [dict(r) for r in con.execute(sql, args).fetchall()]

    # --- input and output ---

    def xdotool(self, *args):
        r = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        if r.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)}: {r.stderr.strip()}")
        return r.stdout

    def touch(self, rect):
        x, y = rect.center()
        self.xdotool("mousemove", "--sync", str(self.origin[0] + x), str(self.origin[1] + y), "click", "1")

    def grab(self, rect=None):
        """Raw RGB bytes of a rectangle of the screen (the whole screen without one)."""
        args = ["import", "-silent", "-window", "root"]
        if rect is not None:
            x, y, w, h = rect.pixels()
            args += ["-crop", f"{w}x{h}+{self.origin[0] + x}+{self.origin[1] + y}", "+repage"]
        r = subprocess.run(args + ["-depth", "8", "rgb:-"], env=self.env, capture_output=True)
        if r.returncode != 0:
            raise Failure("import failed: " + r.stderr.decode(errors="replace"))
        return r.stdout

    def ink_width(self, rect):
        """Width in pixels of the light (text) pixels of a rectangle: the terminal's top labels are
        white on the dark background."""
        data = self.grab(rect)
        width = rect.pixels()[2]
        columns = {i // 3 % width for i in range(0, len(data) - 2, 3)
                   if data[i] > 170 and data[i + 1] > 170 and data[i + 2] > 170}
        return max(columns) - min(columns) + 1 if columns else 0

    def department_chosen(self, index=1):
        return self.grab(BTN_S(index)) != self.departments_shown

    def visible_windows(self):
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)], env=self.env,
                           capture_output=True, text=True)
        return r.stdout.split()

    def wait_until_home_after_label(self, home, timeout=30):
        """After a save: the label form's window is gone, the home panel is back, and the main
        screen's activation at the form's close has had its clock tick, which shows the departments
        again. Touches before that tick could be undone by it."""
        self.wait_for(lambda: len(self.visible_windows()) == 1, timeout, "the label form did not close")
        self.wait_for(lambda: self.grab(PICTURE2) == home, timeout, "the terminal did not return to the home panel")
        self.wait_for(lambda: not self.department_chosen(), timeout,
                      "the clock tick after the label form did not bring the departments back")

    def wait_for_pdf(self, path, timeout=30):
        """Waits until a PDF file is written to its end (the trailer) and no longer grows."""
        def complete():
            try:
                with open(path, "rb") as f:
                    data = f.read()
            except FileNotFoundError:
                return None
            if not data.rstrip().endswith(b"%%EOF"):
                return None
            time.sleep(0.2)
            return data if os.path.getsize(path) == len(data) else None
        return self.wait_for(complete, timeout, f"no complete label {path}")

    def screenshot(self, path):
        subprocess.run(["import", "-silent", "-window", "root", path], env=self.env, check=True)

    def send_weight(self, text):
        self.scale.stdin.write(text.encode() + b"\n")
        self.scale.stdin.flush()

    def messages(self):
        try:
            with open(self.message_log, encoding="utf-8") as f:
                return [line.strip() for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def wait_for(self, condition, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                try:
                    self.screenshot(os.path.join(self.artifacts or self.work, "failed-step.png"))
                except Failure:
                    pass
                raise Failure(f"{what} (after {timeout} s); messages shown: {self.messages()}")
            time.sleep(0.1)

    def touch_and_see(self, control, watched, what, timeout=30):
        """Touches a control and waits until the watched rectangle looks different and is drawn to
        the end (two grabs in a row alike), so that the next touch meets the new screen."""
        self.act_and_see(lambda: self.touch(control), watched, what, timeout)

    def act_and_see(self, act, watched, what, timeout=30):
        """Does act() (a touch, a scan) and waits like touch_and_see."""
        before = self.grab(watched)
        act()
        last = [before]

        def changed_and_drawn():
            now = self.grab(watched)
            done = now != before and now == last[0]
            last[0] = now
            return done

        self.wait_for(changed_and_drawn, timeout, what)

    def take_order(self, p=1):
        """Takes order p of the board: the roll entry must open, with no message (the demo leaves
        every order of the day room to produce)."""
        shown = len(self.messages())
        self.touch_and_see(BTNORD(p), LBLROLL_NO, f"order {p} did not open the roll entry")
        if len(self.messages()) > shown:
            raise Failure(f"order {p} was refused: {self.messages()[shown:]}")

    def type_roll_counter(self, counter):
        """Opens the keypad on the roll counter and types counter's digits until they show."""
        self.touch_and_see(LBLROLL_COUNT, SPROLL_COUNT, "the roll counter did not take the keypad")
        typed = self.grab(LBLROLL_COUNT)
        for digit in counter:
            self.touch(BTN_NUM(int(digit)))
        self.wait_for(lambda: self.grab(LBLROLL_COUNT) != typed, 30, "the typed counter did not show")
