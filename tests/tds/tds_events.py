"""The test peer's events: one JSON object per line on standard output, for the test that runs it."""

import json
import sys
import threading

OUT_LOCK = threading.Lock()


def emit(**event):
    with OUT_LOCK:
        sys.stdout.write(json.dumps(event, ensure_ascii=False) + "\n")
        sys.stdout.flush()
