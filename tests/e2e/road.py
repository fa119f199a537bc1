#!/usr/bin/env python3
"""The road of one roll through the real terminal in a real X server.

department -> machine -> order -> a reading from the scale -> the roll counter on the keypad ->
save; then the MK_DAYMAKE row, MK_DAYMAKE_MAIN, the label PDF (its items and its bar code) and
the home panel on a screenshot; then the shift list, a correction of the roll counter and the
deletion, with the database checked after each.

  road.py --build-dir BUILD [--until counter] [--artifacts DIR]

--until counter stops after the roll counter is typed and checks that nothing was saved yet.
Exits non-zero at the first step that does not happen, naming it."""

import argparse
import datetime
import os
import re
import subprocess
import sys
import tempfile

# No __pycache__ beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11session as x  # noqa: E402

# The terminal's own texts this test expects (kept here, not taken from the program).
ROLL_NUMBER = re.compile(r"^(?P<machine>.+)-(?P<date>\d{6})(?P<seq>\d{2})$")


def step(name):
    print(f"road: {name}", flush=True)


check = x.check


def weight_tokens(text):
    return {float(t.replace(",", "")) for t in re.findall(r"\d[\d,]*\.\d+", text)}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build-dir", required=True)
    ap.add_argument("--until", choices=["counter", "end"], default="end")
    ap.add_argument("--artifacts")
    args = ap.parse_args()

    # 15:00 on today's calendar: the night shift "N" of today, for which the demo has day orders
    # and no rolls yet, so the roll saved here is the shift's only one.
    today = datetime.date.today()
    pinned = datetime.datetime.combine(today, datetime.time(15, 0, 0))
    job_date = today.strftime("%Y/%m/%d")
    counter = "1234"
    corrected = "987"

    with tempfile.TemporaryDirectory(prefix="knitterm-road-") as work:
        artifacts = args.artifacts or work
        os.makedirs(artifacts, exist_ok=True)
        with x.Terminal(args.build_dir, work, pinned) as t:
            t.artifacts = artifacts
            machine = t.query("SELECT MACH_CODE, MACH_NAME FROM MK_MACHINE WHERE USE_YN = 'Y' AND FT_CODE = '01' "
                              "ORDER BY MACH_NAME LIMIT 1")[0]
            rolls_before = t.query("SELECT COUNT(*) AS n FROM MK_DAYMAKE")[0]["n"]

            # The home panel's picture, to know the terminal is home again after the save.
            home = t.grab(x.PICTURE2)
            step("department 1")
            t.touch_and_see(x.BTN_S(1), x.BTN_HO(1), "the department's machines did not show")
            step(f"machine 1 ({machine['MACH_NAME']})")
            t.touch_and_see(x.BTN_HO(1), x.BTNORD(1), "the order board did not open")
            step("order 1")
            t.take_order(1)
            messages_before = len(t.messages())

            step("a reading from the scale")
            weight_field = t.grab(x.LBLWEIGHT)
            t.send_weight("  12.34kg")
            t.wait_for(lambda: t.grab(x.LBLWEIGHT) != weight_field, 30, "the scale's reading did not show")

            step(f"roll counter {counter} on the keypad")
            t.type_roll_counter(counter)

            if args.until == "counter":
                check(t.query("SELECT COUNT(*) AS n FROM MK_DAYMAKE")[0]["n"] == rolls_before,
                      "a roll was written before the save")
                check(len(t.messages()) == messages_before, f"unexpected messages: {t.messages()[messages_before:]}")
                t.screenshot(os.path.join(artifacts, "road-entry.png"))
                step("reached the typed roll counter")
                return 0

            step("save")
            t.touch(x.BTNSAVE)
            new = t.wait_for(lambda: t.query("SELECT * FROM MK_DAYMAKE WHERE JOB_DATE = ? AND DAY_GUBUN = 'N' "
                                             "AND MACH_CODE = ?", (job_date, machine["MACH_CODE"])),
                             15, "the save wrote no MK_DAYMAKE row")
            check(len(new) == 1, f"the save wrote {len(new)} rows")
            roll = new[0]
            print(f"road: saved {roll}", flush=True)
            m = ROLL_NUMBER.match(roll["ROLL_NUM"])
            check(m and m["machine"] == machine["MACH_NAME"] and m["date"] == today.strftime("%y%m%d"),
                  f"roll number {roll['ROLL_NUM']} is not machine name, job date and a sequence")
            check(str(roll["THIS_COUNT"]) == counter, f"THIS_COUNT {roll['THIS_COUNT']} is not {counter}")
            check(abs(float(roll["REAL_KG"]) - 12.34) < 1e-6, f"REAL_KG {roll['REAL_KG']} is not the reading")
            check(float(roll["WEIGHT"]) > 0, "WEIGHT is empty")

            main_rows = t.query("SELECT * FROM MK_DAYMAKE_MAIN WHERE JOB_DATE = ? AND MACH_CODE = ? AND "
                                "ORD_SERL = ? AND DAY_GUBUN = 'N' AND LOT_NO = ?",
                                (job_date, roll["MACH_CODE"], roll["ORD_SERL"], roll["LOT_NO"]))
            check(len(main_rows) == 1 and int(main_rows[0]["ROLL_CNT"]) == 1 and
                  abs(float(main_rows[0]["WEIGHT"]) - float(roll["WEIGHT"])) < 1e-6,
                  f"MK_DAYMAKE_MAIN does not hold the roll: {main_rows}")

            step("the label")
            pdf = os.path.join(t.config, "labels", re.sub(r"[^A-Za-z0-9._-]", "_", roll["ROLL_NUM"]) + ".pdf")
            t.wait_for_pdf(pdf)
            text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                                  check=True).stdout
            order = t.query("SELECT CHIM_SU FROM MK_DAY_ORDER WHERE MACH_CODE = ? AND ORDER_DATE = ? AND "
                            "DAY_GUBUN = 'N' AND ORD_SERL = ?", (roll["MACH_CODE"], job_date, roll["ORD_SERL"]))
            expected = {
                "roll number": roll["ROLL_NUM"],
                "lot": f"({roll['PASS_COM']}) {roll['LOT_NO']}",
                "needle count": str(order[0]["CHIM_SU"]) if order else "?",
            }
            for name, value in expected.items():
                check(value in text, f"the label lacks the {name} {value!r}:\n{text}")
            check(float(roll["WEIGHT"]) in weight_tokens(text), f"the label lacks the weight {roll['WEIGHT']}")
            # The other items: customer and order date at the head, then style, fabric and pattern
            # each after its caption.
            lines = [line for line in text.splitlines() if line.strip()]
            check(lines and job_date in lines[0] and lines[0].split(job_date)[0].strip(),
                  f"the label's head lacks the customer or the order date {job_date}:\n{text}")
            for caption in ("스타일 STYLE", "원단 FABRIC", "조직 PATTERN"):
                check(re.search(re.escape(caption) + r"\s+\S", text), f"the label lacks its {caption} item:\n{text}")
            png = os.path.join(work, "label")
            subprocess.run(["pdftoppm", "-r", "300", "-png", "-singlefile", pdf, png], check=True)
            codes = subprocess.run(["zbarimg", "--quiet", "--raw", png + ".png"], capture_output=True,
                                   text=True).stdout.split()
            check(codes == [roll["ROLL_NUM"]], f"the bar code reads {codes}, not {roll['ROLL_NUM']}")

            step("the label form closes: back on the home panel, departments shown")
            t.wait_until_home_after_label(home)
            t.screenshot(os.path.join(artifacts, "road-home.png"))
            check(t.grab(x.PICTURE2) == home, "the home panel's picture is not on the screenshot")

            def open_shift_list():
                # After the label the departments are shown again; after a correction the
                # department stays chosen and its button hidden.
                if not t.department_chosen():
                    t.touch_and_see(x.BTN_S(1), x.BTN_HO(1), "the department's machines did not show again")
                t.touch_and_see(x.BTN_HO(1), x.BTNORD(1), "the order board did not open again")
                t.touch_and_see(x.BTNSNOW, x.SS1_ROW(1), "the shift list did not show the roll")

            step("the shift list, the roll's row")
            open_shift_list()
            t.touch_and_see(x.SS1_ROW(1), x.BTNMOD, "the roll did not open for correction")

            step(f"correct the counter to {corrected}")
            t.touch_and_see(x.LBLROLL_COUNT, x.SPROLL_COUNT, "the roll counter did not take the keypad")
            for digit in corrected:
                t.touch(x.BTN_NUM(int(digit)))
            t.touch(x.BTNMOD)
            t.wait_for(lambda: str(t.query("SELECT THIS_COUNT FROM MK_DAYMAKE WHERE ROLL_NUM = ?",
                                           (roll["ROLL_NUM"],))[0]["THIS_COUNT"]) == corrected,
                       10, "the correction did not reach MK_DAYMAKE")
            others = t.query("SELECT COUNT(*) AS n FROM MK_DAYMAKE")[0]["n"]
            check(others == rolls_before + 1, f"the correction changed the number of rolls to {others}")

            step("delete the roll")
            open_shift_list()
            t.touch_and_see(x.SS1_ROW(1), x.BTNDEL, "the roll did not open for deletion")
            t.touch(x.BTNDEL)
            t.wait_for(lambda: not t.query("SELECT 1 FROM MK_DAYMAKE WHERE ROLL_NUM = ?", (roll["ROLL_NUM"],)),
                       10, "the deletion did not remove the MK_DAYMAKE row")
            check(t.query("SELECT COUNT(*) AS n FROM MK_DAYMAKE")[0]["n"] == rolls_before,
                  "the deletion removed other rolls")
            check(not t.query("SELECT 1 FROM MK_DAYMAKE_MAIN WHERE JOB_DATE = ? AND MACH_CODE = ? AND ORD_SERL = ? "
                              "AND DAY_GUBUN = 'N' AND LOT_NO = ?",
                              (job_date, roll["MACH_CODE"], roll["ORD_SERL"], roll["LOT_NO"])),
                  "MK_DAYMAKE_MAIN still holds the deleted roll's group")
            step("done")
    return 0


if __name__ == "__main__":
    x.run_script("road", main)
