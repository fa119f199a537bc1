#!/usr/bin/env python3
"""The README's run command, scripts/run-demo.sh, under Xvfb as a new user meets it: the terminal
opens on today's orders with a live weight from the simulated scale, a saved roll gives a label
PDF in the folder the script names, a signal to the script ends the terminal and the simulator,
and a second run reuses the folder.

  demo_run.py --source-dir SRC --build-dir BUILD [--artifacts DIR]"""

import argparse
import os
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

# No __pycache__ beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11session as x  # noqa: E402

COUNTER = "4321"  # beyond the demo's own roll counters (1,180 to 2,420)


def step(name):
    print(f"demo: {name}", flush=True)


check = x.check


class DemoRun(x.Terminal):
    """scripts/run-demo.sh on a demo folder, in an X server of its own."""

    def __init__(self, source, build, work, demo):
        super().__init__(build, work, None)
        self.source, self.demo = source, demo
        self.output = os.path.join(work, f"run-demo-{time.monotonic_ns()}.out")

    def __enter__(self):
        try:
            self._start_x()
            env = dict(self.env, KNITTERM_NO_BUILD="1", KNITTERM_BUILD_DIR=self.build, KNITTERM_DEMO_DIR=self.demo)
            with open(self.output, "w") as out:
                self.script = subprocess.Popen([os.path.join(self.source, "scripts", "run-demo.sh")], env=env,
                                               stdout=out, stderr=subprocess.STDOUT)
            self.procs.append(self.script)
            pid = self.wait_for(lambda: self.children("knitterm"), 60, "run-demo.sh started no knitterm")[0]
            self.attach(x.Process(pid))
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def children(self, name=None):
        if self.script.poll() is not None:
            raise x.Failure(f"run-demo.sh ended with {self.script.returncode}: {self.printed()}")
        r = subprocess.run(["pgrep", "-P", str(self.script.pid)] + (["-x", name] if name else []),
                           capture_output=True, text=True)
        return [int(p) for p in r.stdout.split()]

    def printed(self):
        with open(self.output, encoding="utf-8") as f:
            return f.read()


def alive(pid):
    # A process that ended but is not yet reaped is gone too.
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(") ", 1)[1][0] != "Z"
    except FileNotFoundError:
        return False


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source-dir", required=True)
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--artifacts")
    args = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="knitterm-demo-run-") as work:
        artifacts = args.artifacts or work
        os.makedirs(artifacts, exist_ok=True)
        demo = os.path.join(work, "demo")
        labels = os.path.join(demo, "labels")

        step("first run: a new demo folder")
        with DemoRun(args.source_dir, args.build_dir, work, demo) as t:
            t.artifacts = artifacts
            text = t.printed()
            check(f"labels:        PDF files in {labels}" in text, f"the script does not name the labels folder:\n{text}")
            check(re.search(r"scale: +simulated on /dev/\S+", text), f"the script names no scale device:\n{text}")
            check("to stop:" in text and "Ctrl-C" in text, f"the script does not say how to stop:\n{text}")
            home = t.grab(x.PICTURE2)

            step("department 1, machine 1, today's first order")
            t.touch_and_see(x.BTN_S(1), x.BTN_HO(1), "the department's machines did not show")
            t.touch_and_see(x.BTN_HO(1), x.BTNORD(1), "the order board did not open")
            t.touch_and_see(x.BTNORD(1), x.LBLROLL_NO, "today's first order did not open the roll entry")

            step("a live weight from the simulated scale")
            weight = t.grab(x.LBLWEIGHT)
            t.wait_for(lambda: t.grab(x.LBLWEIGHT) != weight, 20, "no reading came from the simulated scale")

            step(f"roll counter {COUNTER}, save")
            t.type_roll_counter(COUNTER)
            t.touch(x.BTNSAVE)
            pdfs = t.wait_for(lambda: os.path.isdir(labels) and [f for f in os.listdir(labels)
                                                                 if f.endswith(".pdf")], 30, f"no label PDF in {labels}")
            check(len(pdfs) == 1, f"one save wrote {pdfs}")
            pdf = os.path.join(labels, pdfs[0])
            t.wait_for_pdf(pdf)
            with sqlite3.connect(os.path.join(demo, "knitterm-demo.db")) as db:
                rolls = [r[0] for r in db.execute("SELECT ROLL_NUM FROM MK_DAYMAKE WHERE THIS_COUNT = ?", (COUNTER,))]
            check(len(rolls) == 1, f"the save wrote rolls {rolls}")
            check(pdfs[0] == re.sub(r"[^A-Za-z0-9._-]", "_", rolls[0]) + ".pdf",
                  f"the label {pdfs[0]} is not named after the roll {rolls[0]}")
            png = os.path.join(work, "label")
            subprocess.run(["pdftoppm", "-r", "300", "-png", "-singlefile", pdf, png], check=True)
            codes = subprocess.run(["zbarimg", "--quiet", "--raw", png + ".png"], capture_output=True,
                                   text=True).stdout.split()
            check(codes == rolls, f"the label's bar code reads {codes}, not {rolls}")
            t.wait_until_home_after_label(home)
            t.screenshot(os.path.join(artifacts, "demo-after-save.png"))

            step("a signal to the script ends the terminal and the scale simulator")
            started = t.children()
            t.script.send_signal(signal.SIGTERM)
            try:
                status = t.script.wait(15)
            except subprocess.TimeoutExpired:
                raise x.Failure("run-demo.sh did not end within 15 s of SIGTERM")
            check(status == 143, f"run-demo.sh ended with {status} after SIGTERM")
            t.wait_for(lambda: not any(alive(p) for p in started), 10,
                       f"processes of the demo run are left: {[p for p in started if alive(p)]}")

        step("second run: the same folder, the saved roll still there")
        with DemoRun(args.source_dir, args.build_dir, work, demo) as t:
            t.artifacts = artifacts
            check("made on another day" not in t.printed(), f"the second run made the demo again:\n{t.printed()}")
            with sqlite3.connect(os.path.join(demo, "knitterm-demo.db")) as db:
                kept = db.execute("SELECT COUNT(*) FROM MK_DAYMAKE WHERE THIS_COUNT = ?", (COUNTER,)).fetchone()[0]
            check(kept == 1, "the second run lost the roll saved in the first")
            t.touch_and_see(x.BTN_S(1), x.BTN_HO(1), "the department's machines did not show on the second run")
        step("done")
    return 0


if __name__ == "__main__":
    x.run_script("demo", main)
