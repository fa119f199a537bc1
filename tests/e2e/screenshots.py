#!/usr/bin/env python3
"""Pictures of the demo terminal for the README, taken under Xvfb (see scripts/screenshots.sh).

  screenshots.py --build-dir BUILD --out DIR

Each picture is the whole 1024 x 768 screen after the touches that open the panel. A panel the
main screen does not open is reported and left out; the script fails only when the terminal does
not start or a panel that opened before no longer does."""

import argparse
import datetime
import glob
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11session as x  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    # The morning of today: the day shift, with rolls already made in the demo data.
    pinned = datetime.datetime.combine(datetime.date.today(), datetime.time(10, 30, 0))
    taken, missing = [], []

    def shot(t, name):
        path = os.path.join(args.out, name + ".png")
        t.screenshot(path)
        taken.append(path)

    def optional(t, name, control, watched, what):
        try:
            t.touch_and_see(control, watched, what, timeout=4)
            shot(t, name)
            return True
        except x.Failure as e:
            missing.append(f"{name}: {e}")
            return False

    with tempfile.TemporaryDirectory(prefix="knitterm-shots-") as work:
        with x.Terminal(args.build_dir, work, pinned, scale_mode="stdin") as t:
            time.sleep(1)
            shot(t, "home")
            t.touch_and_see(x.BTN_S(1), x.BTN_HO(1), "the department's machines did not show")
            t.touch_and_see(x.BTN_HO(1), x.BTNORD(1), "the order board did not open")
            shot(t, "order-board")
            if optional(t, "production-list", x.BTNSNOW, x.SS1_ROW(1), "the production list did not open"):
                t.touch(x.BTN_HO(1))
            t.take_order()
            weight = t.grab(x.LBLWEIGHT)
            t.send_weight("  18.60kg")
            t.wait_for(lambda: t.grab(x.LBLWEIGHT) != weight, 10, "the weight did not show")
            t.touch_and_see(x.LBLROLL_COUNT, x.SPROLL_COUNT, "the roll counter did not take the keypad")
            for digit in "1850":
                t.touch(x.BTN_NUM(int(digit)))
            time.sleep(0.5)
            shot(t, "roll-entry")
            if optional(t, "lot-panel", x.SPLOT_NO, x.LOTS.inside(60, 960, 5040, 660), "the lot panel did not open"):
                t.touch_and_see(x.BTN_HO(1), x.BTNORD(1), "the order board did not open again")
                t.take_order()
            optional(t, "worker-panel", x.SPWORKER, x.SP7.inside(600, 1500, 6000, 600),
                     "the worker panel did not open")

            # A saved roll gives a label PDF.
            t.touch(x.BTN_S(1))
            t.touch_and_see(x.BTN_HO(1), x.BTNORD(1), "the order board did not open again")
            t.take_order()
            weight = t.grab(x.LBLWEIGHT)
            t.send_weight("  21.05kg")
            t.wait_for(lambda: t.grab(x.LBLWEIGHT) != weight, 10, "the weight did not show")
            t.touch_and_see(x.LBLROLL_COUNT, x.SPROLL_COUNT, "the roll counter did not take the keypad")
            for digit in "1850":
                t.touch(x.BTN_NUM(int(digit)))
            t.touch(x.BTNSAVE)
            pdfs = os.path.join(t.config, "labels", "*.pdf")
            try:
                t.wait_for(lambda: glob.glob(pdfs), 10, "no label PDF was written")
                time.sleep(4)  # the label form's own wait before it closes
            except x.Failure as e:
                missing.append(f"label: {e}")

            # The job date opens the requirement log in its own window.
            t.touch(x.LBLDATE1)
            try:
                t.wait_for(lambda: len(t.xdotool("search", "--onlyvisible", "--pid", str(t.app.pid)).split()) > 1,
                           10, "the requirement log did not open")
                time.sleep(1)
                shot(t, "requirement-log")
            except x.Failure as e:
                missing.append(f"requirement-log: {e}")

        # A label as the PDF printer writes it, from a roll the demo already holds.
        labels = sorted(glob.glob(os.path.join(work, "demo", "labels", "*.pdf")), key=os.path.getmtime)
        if labels:
            subprocess.run(["pdftoppm", "-r", "150", "-png", "-singlefile", labels[-1],
                            os.path.join(args.out, "label")], check=True)
            taken.append(os.path.join(args.out, "label.png"))

    for path in taken:
        print("took", path)
    for m in missing:
        print("not taken:", m)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except x.Failure as e:
        print(f"screenshots: FAILED: {e}", file=sys.stderr)
        sys.exit(1)
