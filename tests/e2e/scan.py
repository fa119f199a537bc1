#!/usr/bin/env python3
"""A bar-code scanner on the real terminal in a real X server.

Scans choose the machine on the home panel, the lot and the worker on the roll entry, and the
roll on the production list; the roll saved after the scans carries the scanned lot and worker in
its MK_DAYMAKE row and on its label. With --scanner wedge the scans are typed by xdotool at a
scanner's speed, and the same code typed slowly must not count as a scan; with --scanner serial
they come as lines on a pty.

  scan.py --build-dir BUILD --scanner wedge|serial [--artifacts DIR]"""

import argparse
import datetime
import os
import re
import select
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11session as x  # noqa: E402

check = x.check


def step(name):
    print(f"scan: {name}", flush=True)


# The X key names of the characters the codes here use.
_KEY_NAMES = {"-": "minus", ".": "period", "/": "slash", " ": "space", "'": "apostrophe"}


def keysyms(text):
    return [_KEY_NAMES.get(c, c) for c in text]


class ScanTerminal(x.Terminal):
    """The terminal with a [Scanner] section: a wedge scanner, or a serial one on a pty of its own
    (the simulator reading codes from its standard input)."""

    def __init__(self, build_dir, work_dir, pinned_at, scanner):
        super().__init__(build_dir, work_dir, pinned_at)
        self.scanner = scanner

    def _start_scale(self):
        super()._start_scale()
        section = "\n[Scanner]\nKind=wedge\nGapMs=30\nEndKey=Enter\n"
        if self.scanner == "serial":
            self.scanner_sim = subprocess.Popen([self.tool("knitterm-scale-sim"), "--stdin"], stdin=subprocess.PIPE,
                                                stdout=subprocess.PIPE, env=self.env)
            self.procs.append(self.scanner_sim)
            ready, _, _ = select.select([self.scanner_sim.stdout], [], [], 10)
            device = self.scanner_sim.stdout.readline().decode().strip() if ready else ""
            if not device.startswith("/dev/"):
                raise x.Failure("the scanner simulator gave no device")
            section = f"\n[Scanner]\nKind=serial\nDevice={device}\n"
        with open(os.path.join(self.config, "knitterm.ini"), "a") as ini:
            ini.write(section)

    def scan(self, code):
        if self.scanner == "serial":
            self.scanner_sim.stdin.write(code.encode() + b"\n")
            self.scanner_sim.stdin.flush()
        else:
            # A scanner's burst: a few milliseconds a key, Enter right after, in one xdotool run.
            self.xdotool("key", "--delay", "3", *keysyms(code), "Return")

    def type_slowly(self, text):
        self.xdotool("key", "--delay", "150", *keysyms(text), "Return")

    def scan_and_see(self, code, watched, what):
        shown = len(self.messages())
        self.act_and_see(lambda: self.scan(code), watched, what)
        check(len(self.messages()) == shown, f"the scan of {code} was told: {self.messages()[shown:]}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--scanner", choices=["wedge", "serial"], required=True)
    ap.add_argument("--artifacts")
    args = ap.parse_args()

    # The night shift of today, as in the road test: day orders and no rolls yet.
    today = datetime.date.today()
    pinned = datetime.datetime.combine(today, datetime.time(15, 0, 0))
    job_date = today.strftime("%Y/%m/%d")

    with tempfile.TemporaryDirectory(prefix="knitterm-scan-") as work:
        artifacts = args.artifacts or work
        os.makedirs(artifacts, exist_ok=True)
        with ScanTerminal(args.build_dir, work, pinned, args.scanner) as t:
            t.artifacts = artifacts
            # A machine of department 1 whose board holds one order, of an ordinary line.
            machine = t.query(
                "SELECT M.MACH_CODE, M.MACH_NAME FROM MK_MACHINE M WHERE M.USE_YN = 'Y' AND M.FT_CODE = '01' AND "
                "(SELECT COUNT(*) FROM MK_ROLL_ORDER R WHERE R.MACH_CODE = M.MACH_CODE AND "
                " IFNULL(R.HIDE_YN, '') <> 'Y') = 1 AND "
                "(SELECT COUNT(*) FROM MK_ROLL_ORDER R JOIN MK_DAY_ORDER D ON D.MACH_CODE = R.MACH_CODE AND "
                " D.ORD_SERL = R.SERL WHERE R.MACH_CODE = M.MACH_CODE AND D.ORDER_DATE = ? AND D.DAY_GUBUN = 'N' "
                " AND R.SMP_NO IS NOT NULL AND IFNULL(R.SMP_NO, '') = '') = 1 "
                "ORDER BY M.MACH_NAME LIMIT 1", (job_date,))
            check(machine, "the demo has no machine with a single ordinary order")
            machine = machine[0]
            order = t.query("SELECT * FROM MK_ROLL_ORDER WHERE MACH_CODE = ? AND IFNULL(HIDE_YN, '') <> 'Y'",
                            (machine["MACH_CODE"],))[0]
            lot = t.query("SELECT LOT_NO, PASS_COM FROM KT_LOT_PASS WHERE COM_CODE = ? AND PO_NO = ? AND WS_SERL = ? "
                          "AND NAME_NO = ? AND SMP_NO = '' AND BODY_GUBUN = '' AND PASS_DATE <= ? AND LOT_NO <> ? "
                          "ORDER BY PASS_DATE DESC, LOT_NO DESC LIMIT 1",
                          (order["COM_CODE"], order["PO_NO"], order["WS_SERL"], order["NAME_NO"], job_date,
                           order["LOT_NO"]))[0]
            worker = t.query("SELECT EMP_CODE FROM TCFUSER WHERE TEAM_CODE = '3011' AND USE_OX = '0' AND EMP_CODE <> ? "
                             "ORDER BY EMP_KNAME DESC LIMIT 1", (order["WORK_ID"] or "",))[0]["EMP_CODE"]
            step(f"machine {machine['MACH_CODE']}, lot {lot['LOT_NO']}, worker {worker}")

            home = t.grab(x.PICTURE2)
            if args.scanner == "wedge":
                step("the machine's code typed slowly: typing, not a scan")
                t.type_slowly(machine["MACH_CODE"])
                # Time for the kept keys to be let go and for anything they might have done.
                time.sleep(1.5)
                check(not t.department_chosen(), "slowly typed keys chose a department")
                check(t.grab(x.PICTURE2) == home, "slowly typed keys left the home panel")
                check(not t.messages(), f"slowly typed keys were taken for a scan: {t.messages()}")

            step("scan the machine's tag on the home panel")
            t.scan_and_see(machine["MACH_CODE"], x.BTNORD(1), "the machine's scan did not open its board")
            check(t.department_chosen(), "the machine's scan did not choose department 1")
            step("order 1")
            t.take_order(1)
            step("scan the lot")
            t.scan_and_see(lot["LOT_NO"], x.SPLOT_NO, "the lot's scan did not show on the entry")
            step("scan the worker's badge")
            t.scan_and_see(worker, x.SPWORKER, "the badge's scan did not show on the entry")

            weight_field = t.grab(x.LBLWEIGHT)
            t.send_weight("  14.20kg")
            t.wait_for(lambda: t.grab(x.LBLWEIGHT) != weight_field, 30, "the scale's reading did not show")
            t.type_roll_counter("321")
            step("save")
            t.touch(x.BTNSAVE)
            rows = t.wait_for(lambda: t.query("SELECT * FROM MK_DAYMAKE WHERE JOB_DATE = ? AND DAY_GUBUN = 'N' AND "
                                              "MACH_CODE = ?", (job_date, machine["MACH_CODE"])),
                              15, "the save wrote no MK_DAYMAKE row")
            roll = rows[0]
            print(f"scan: saved {roll}", flush=True)
            check((roll["LOT_NO"], roll["PASS_COM"], roll["INS_SCODE"]) == (lot["LOT_NO"], lot["PASS_COM"], worker),
                  f"the roll's lot, PASS_COM and worker are {roll['LOT_NO']}, {roll['PASS_COM']}, "
                  f"{roll['INS_SCODE']}, not the scanned ones")
            pdf = os.path.join(t.config, "labels", re.sub(r"[^A-Za-z0-9._-]", "_", roll["ROLL_NUM"]) + ".pdf")
            t.wait_for_pdf(pdf)
            text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                                  check=True).stdout
            check(f"({lot['PASS_COM']}) {lot['LOT_NO']}" in text, f"the label lacks the scanned lot:\n{text}")
            t.wait_until_home_after_label(home)

            step("scan the machine again, list the shift, scan the roll's label")
            t.scan_and_see(machine["MACH_CODE"], x.BTNORD(1), "the machine's scan did not open its board again")
            t.touch_and_see(x.BTNSNOW, x.SS1_ROW(1), "the shift list did not show the roll")
            t.scan_and_see(roll["ROLL_NUM"], x.BTNMOD, "the roll's scan did not open it for correction")

            step("a code that matches nothing is told, and changes nothing")
            entry = t.grab(x.SP4)
            t.scan("NO-SUCH-CODE")
            t.wait_for(lambda: any("NO-SUCH-CODE" in m for m in t.messages()), 30, "the refusal was not told")
            check(t.grab(x.SP4) == entry, "a refused scan changed the roll entry")
            t.screenshot(os.path.join(artifacts, f"scan-{args.scanner}.png"))
            step("done")
    return 0


if __name__ == "__main__":
    x.run_script("scan", main)
