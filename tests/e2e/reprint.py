#!/usr/bin/env python3
"""A listed roll's label printed again, through the real terminal in a real X server.

save a roll -> its label PDF -> the shift list -> the roll -> the reprint button (the question is
answered Yes by the test build's message seam) -> a second PDF whose bar code reads the same roll
number and whose text is the first label's plus the reprint mark; the mill's rows the same before
and after; one line in the terminal's record of reprints.

  reprint.py --build-dir BUILD [--artifacts DIR]

Exits non-zero at the first step that does not happen, naming it."""

import argparse
import datetime
import ipaddress
import os
import re
import subprocess
import sys
import tempfile

# No __pycache__ beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11session as x  # noqa: E402

# The reprint button: in the roll entry's strip right of its fields, from the roll counter's top
# to the correction buttons' bottom.
BTNREPRINT = x.SP4.inside(8100, 4860, 780, 2115)
# The terminal's own texts this test expects (kept here, not taken from the program).
REPRINT_QUESTION = "Do you want to print this roll's label again?"
MARK = "재발행 REPRINT"
MILL_TABLES = ("MK_DAYMAKE", "MK_DAYMAKE_MAIN", "MK_ROLL_ORDER", "MK_DAY_ORDER")


def step(name):
    print(f"reprint: {name}", flush=True)


check = x.check


def pdf_text(pdf):
    return subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout


def bar_codes(pdf, work, name):
    png = os.path.join(work, name)
    subprocess.run(["pdftoppm", "-r", "300", "-png", "-singlefile", pdf, png], check=True)
    return subprocess.run(["zbarimg", "--quiet", "--raw", png + ".png"], capture_output=True,
                          text=True).stdout.split()


def mill_rows(t):
    # Every column's stored value, typed as SQLite keeps it.
    with t.db() as con:
        return {table: con.execute(f"SELECT * FROM {table} ORDER BY rowid").fetchall() for table in MILL_TABLES}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--artifacts")
    args = ap.parse_args()

    # 15:00 today: the night shift of today, with day orders and no rolls yet.
    today = datetime.date.today()
    pinned = datetime.datetime.combine(today, datetime.time(15, 0, 0))

    with tempfile.TemporaryDirectory(prefix="knitterm-reprint-") as work:
        artifacts = args.artifacts or work
        os.makedirs(artifacts, exist_ok=True)
        # Where the terminal keeps its own data, for this run only.
        data_home = os.path.join(work, "data")
        os.environ["XDG_DATA_HOME"] = data_home
        record = os.path.join(data_home, "knitterm", "reprints.log")
        with x.Terminal(args.build_dir, work, pinned) as t:
            t.artifacts = artifacts
            home = t.grab(x.PICTURE2)
            step("save a roll")
            t.touch_and_see(x.BTN_S(1), x.BTN_HO(1), "the department's machines did not show")
            t.touch_and_see(x.BTN_HO(1), x.BTNORD(1), "the order board did not open")
            t.take_order(1)
            weight_field = t.grab(x.LBLWEIGHT)
            t.send_weight("  15.55kg")
            t.wait_for(lambda: t.grab(x.LBLWEIGHT) != weight_field, 30, "the scale's reading did not show")
            t.type_roll_counter("2468")
            t.touch(x.BTNSAVE)
            roll = t.wait_for(lambda: t.query("SELECT * FROM MK_DAYMAKE WHERE JOB_DATE = ? AND DAY_GUBUN = 'N'",
                                              (today.strftime("%Y/%m/%d"),)), 15, "the save wrote no roll")[0]
            stem = re.sub(r"[^A-Za-z0-9._-]", "_", roll["ROLL_NUM"])
            labels = os.path.join(t.config, "labels")
            first = os.path.join(labels, stem + ".pdf")
            t.wait_for_pdf(first)
            t.wait_until_home_after_label(home)
            check(bar_codes(first, work, "first") == [roll["ROLL_NUM"]], "the first label's bar code is wrong")
            first_text = pdf_text(first)
            check(MARK not in first_text, "the first label carries the reprint mark")
            before = mill_rows(t)
            messages_before = len(t.messages())

            step("the shift list, the roll")
            t.touch_and_see(x.BTN_S(1), x.BTN_HO(1), "the department's machines did not show again")
            t.touch_and_see(x.BTN_HO(1), x.BTNORD(1), "the order board did not open again")
            t.touch_and_see(x.BTNSNOW, x.SS1_ROW(1), "the shift list did not show the roll")
            t.touch_and_see(x.SS1_ROW(1), x.BTNMOD, "the roll did not open for correction")
            t.screenshot(os.path.join(artifacts, "reprint-correction.png"))

            step("reprint")
            t.touch(BTNREPRINT)
            again = os.path.join(labels, stem + "-2.pdf")
            t.wait_for_pdf(again)
            shown = t.messages()[messages_before:]
            check(len(shown) == 1 and REPRINT_QUESTION in shown[0], f"the reprint asked {shown}")

            step("the reprinted label")
            codes = bar_codes(again, work, "again")
            check(codes == [roll["ROLL_NUM"]], f"the reprint's bar code reads {codes}, not {roll['ROLL_NUM']}")
            text = pdf_text(again)
            stamp = re.search(re.escape(MARK) + r" (\d{4}/\d{2}/\d{2}) (\d{2}:\d{2})", text)
            check(stamp, f"the reprint lacks its mark:\n{text}")
            made = datetime.datetime.strptime(" ".join(stamp.groups()), "%Y/%m/%d %H:%M")
            check(abs((datetime.datetime.now() - made).total_seconds()) < 180, f"the mark's time {made} is not now")
            # The same words as the first label, and the mark's.
            check(sorted(text.split()) == sorted(first_text.split() + stamp.group(0).split()),
                  f"the reprint's text is not the first label's and the mark:\n{first_text}\n---\n{text}")

            step("the mill's rows unchanged, the reprint recorded")
            check(mill_rows(t) == before, "a table of the mill changed")
            t.wait_for(lambda: os.path.exists(record), 10, f"no record of the reprint at {record}")
            with open(record, encoding="utf-8") as f:
                lines = [line.rstrip("\n").split("\t") for line in f]
            check(len(lines) == 2 and lines[0][3] == "roll", f"the record file is {lines}")
            fields = lines[1]
            check(fields[3:] == [roll["ROLL_NUM"], roll["MACH_CODE"], roll["JOB_DATE"], "N", str(roll["ORD_SERL"]),
                                 roll["LOT_NO"]],
                  f"the record names {fields}")
            try:
                ipaddress.ip_address(fields[1])
            except ValueError:
                raise x.Failure(f"the record's terminal address is {fields[1]!r}")
            t.wait_for(lambda: t.grab(x.PICTURE2) == home, 30, "the reprint did not return to the home panel")
            t.screenshot(os.path.join(artifacts, "reprint-home.png"))
            step("done")
    return 0


if __name__ == "__main__":
    x.run_script("reprint", main)
