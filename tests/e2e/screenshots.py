#!/usr/bin/env python3
"""Pictures of the demo terminal for the README, taken under Xvfb (see scripts/screenshots.sh).

  screenshots.py --build-dir BUILD --out DIR

Each picture of a panel is the whole 1024 x 768 screen after the touches that open it; label.png
is the label PDF of a roll saved on the way, rendered at 200 dpi; label-reprint.png is the label of
a listed roll printed again, shift-report.png the shift report saved from the viewer. The script
fails when a picture cannot be taken, naming it."""

import argparse
import datetime
import os
import subprocess
import sys
import tempfile
import time

# No __pycache__ beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11session as x  # noqa: E402

# The requirement log's search button and its grid's first row, in twips inside its own window.
BTNQUERY = x.Rect(11500, 120, 1750, 780)
GRID_FIRST_ROW = x.Rect(450, 1020 + 390, 14000, 330)
# The reprint button beside the correction buttons, the report button beside the list's totals.
BTNREPRINT = x.SP4.inside(8100, 4860, 780, 2115)
BTNREPORT = x.SP6.inside(8100, 5820, 780, 1080)
# The report viewer's buttons, in pixels from its corner (it lies on the main window).
REPORT_PDF = x.Rect(162 * 15, 6 * 15, 150 * 15, 52 * 15)
REPORT_CLOSE = x.Rect((x.SCREEN_W - 156) * 15, 6 * 15, 150 * 15, 52 * 15)
# The worker panel's close button.
BTNCLOSE = x.SP7.inside(5880, 6150, 2100, 780)


def within(outer, r):
    return outer.inside(r.left, r.top, r.width, r.height)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    # The morning of today: the day shift, with rolls already made in the demo data.
    pinned = datetime.datetime.combine(datetime.date.today(), datetime.time(10, 30, 0))
    taken = []

    def shot(t, name):
        path = os.path.join(args.out, name + ".png")
        t.screenshot(path)
        taken.append(path)

    def open_board(t):
        if not t.department_chosen():
            t.touch_and_see(x.BTN_S(1), x.BTN_HO(1), "the department's machines did not show")
        t.touch_and_see(x.BTN_HO(1), x.BTNORD(1), "the order board did not open")

    def render(pdf, name, dpi):
        subprocess.run(["pdftoppm", "-r", str(dpi), "-png", "-singlefile", pdf, os.path.join(args.out, name)],
                       check=True)
        taken.append(os.path.join(args.out, name + ".png"))

    def enter_roll(t, weight, counter):
        t.take_order(1)
        shown = t.grab(x.LBLWEIGHT)
        t.send_weight(weight)
        t.wait_for(lambda: t.grab(x.LBLWEIGHT) != shown, 30, "the weight did not show")
        t.type_roll_counter(counter)
        time.sleep(0.5)

    with tempfile.TemporaryDirectory(prefix="knitterm-shots-") as work:
        # The reprint's record stays in this run's folder.
        os.environ["XDG_DATA_HOME"] = os.path.join(work, "data")
        with x.Terminal(args.build_dir, work, pinned, scale_mode="stdin") as t:
            t.artifacts = args.out
            home = t.grab(x.PICTURE2)
            shot(t, "home")
            open_board(t)
            shot(t, "order-board")
            t.touch_and_see(x.BTNSNOW, x.SS1_ROW(1), "the production list did not open")
            shot(t, "production-list")
            t.touch_and_see(x.BTN_HO(1), x.BTNORD(1), "the order board did not open again")

            enter_roll(t, "  18.60kg", "1850")
            shot(t, "roll-entry")

            # The roll saved: its label PDF becomes the label picture.
            labels = os.path.join(t.config, "labels")
            t.touch(x.BTNSAVE)
            pdf = t.wait_for(lambda: [os.path.join(labels, f) for f in os.listdir(labels) if f.endswith(".pdf")]
                             if os.path.isdir(labels) else None, 30, "the save wrote no label")[0]
            t.wait_for_pdf(pdf)
            subprocess.run(["pdftoppm", "-r", "200", "-png", "-singlefile", pdf, os.path.join(args.out, "label")],
                           check=True)
            taken.append(os.path.join(args.out, "label.png"))
            t.wait_until_home_after_label(home)

            # The first listed roll's label printed again: the reprinted label picture.
            open_board(t)
            t.touch_and_see(x.BTNSNOW, x.SS1_ROW(1), "the production list did not open")
            t.touch_and_see(x.SS1_ROW(1), x.BTNMOD, "the listed roll did not open")
            shot(t, "roll-correction")
            printed = set(os.listdir(labels))
            t.touch(BTNREPRINT)
            reprint = t.wait_for(lambda: [os.path.join(labels, f) for f in os.listdir(labels)
                                          if f.endswith(".pdf") and f not in printed], 30, "the reprint wrote no label")[0]
            t.wait_for_pdf(reprint)
            render(reprint, "label-reprint", 200)
            t.wait_for(lambda: t.grab(x.PICTURE2) == home, 30, "the reprint did not return home")

            # The shown shift's report in the viewer, saved as PDF: the report picture.
            open_board(t)
            t.touch_and_see(x.BTNSNOW, x.SS1_ROW(1), "the production list did not open")
            t.touch(BTNREPORT)
            t.wait_for(lambda: len(t.visible_windows()) > 1, 30, "the report viewer did not open")
            time.sleep(1)
            shot(t, "report-viewer")
            printed = set(os.listdir(labels))
            t.touch(REPORT_PDF)
            report = t.wait_for(lambda: [os.path.join(labels, f) for f in os.listdir(labels)
                                         if f.startswith("shift-report") and f not in printed], 30,
                                "the report was not saved as PDF")[0]
            t.wait_for_pdf(report)
            render(report, "shift-report", 110)
            t.touch(REPORT_CLOSE)
            t.wait_for(lambda: len(t.visible_windows()) == 1, 30, "the report viewer did not close")
            t.wait_until_home_after_label(home)

            open_board(t)
            t.take_order(1)
            t.touch_and_see(x.SPLOT_NO, x.LOTS.inside(60, 960, 5040, 660), "the lot panel did not open")
            shot(t, "lot-panel")
            t.touch_and_see(x.BTN_HO(1), x.BTNORD(1), "the order board did not open again")
            t.take_order(1)
            t.touch_and_see(x.SPWORKER, x.SP7.inside(600, 1500, 6000, 600), "the worker panel did not open")
            shot(t, "worker-panel")
            t.touch_and_see(BTNCLOSE, x.SP7.inside(600, 1500, 6000, 600), "the worker panel did not close")

            # The job date opens the requirement log in a window of its own; its search fills it.
            t.touch(x.LBLDATE1)
            windows = t.wait_for(lambda: [w for w in t.visible_windows() if w != t.window], 30,
                                 "the requirement log did not open")
            geometry = dict(line.split("=", 1)
                            for line in t.xdotool("getwindowgeometry", "--shell", windows[0]).split())
            # Its controls in twips from the main window's corner, where touches are measured from.
            log = x.Rect((int(geometry["X"]) - t.origin[0]) * x.TWIPS_PER_PIXEL,
                         (int(geometry["Y"]) - t.origin[1]) * x.TWIPS_PER_PIXEL, 0, 0)
            t.wait_for(lambda: len(set(t.grab(within(log, BTNQUERY)))) > 8, 30, "the requirement log was not drawn")
            t.touch_and_see(within(log, BTNQUERY), within(log, GRID_FIRST_ROW),
                            "the requirement log's search showed nothing")
            time.sleep(1)
            shot(t, "requirement-log")

    for path in taken:
        print("took", path)
    return 0


if __name__ == "__main__":
    x.run_script("screenshots", main)
