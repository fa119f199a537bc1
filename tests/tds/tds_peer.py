#!/usr/bin/env python3
"""A small TDS 7.4 server on loopback for the terminal's tests.

It speaks enough of the protocol for FreeTDS and Qt's ODBC driver: pre-login (with or without
encryption, tds_tls.py), LOGIN7, SQL batches, RPC requests, transaction-manager requests and
attention (cancel), and answers with COLMETADATA/ROW/DONE, ERROR, ENVCHANGE and LOGINACK tokens.
Column types: NVARCHAR, INT, FLOAT, DATETIME.

Control: one JSON object per line on standard input; each is answered on standard output with
{"event": "ack", "id": ...} once it is in force.
  {"cmd": "rule", ...}      adds a rule for statements (the newest matching rule wins):
      "sql": exact text | "contains": text | "regex": pattern   what it answers (none: every statement)
      "columns": [{"name": n, "type": "nvarchar"|"int"|"float"|"datetime"}], "rows": [[...]]
      "rowcount": n             a statement without rows that changed n rows
      "error": {"number": n, "message": text, "class": 16}
      "delay": seconds          answer late; an attention during the wait cancels the statement
      "hang": true              never answer and ignore cancels (a half-open connection)
      "drop": true              close the connection instead of answering
      "times": n                the rule serves n statements, then goes
      "nth": n                  the first n-1 matching statements pass it by (older rules answer
                                them); the nth is answered by this rule, which then goes
      "drop_after": true        answer as the rule (and the rest of the batch), then close the connection
      "own_count": false        a fault: the SELECT @@ROWCOUNT after the statement gets no answer
      "tm": "begin"|"commit"|"rollback"   the rule answers that transaction-manager request instead
                                of statements ("error" refuses it, "drop" closes the connection)
      Rows may hold null (NULL on the wire).
  {"cmd": "options", "nocount": b, "xact_abort": b}   the SET options a new connection starts with
                                (the server's user options); a plain batch's SET NOCOUNT / SET
                                XACT_ABORT ON|OFF changes them for the rest of its session, one
                                inside an RPC only until the call ends
  {"cmd": "trigger", "table": t, "counts": [n, ...], "counted": b, "selects": [...], "error": e}
                                an AFTER trigger on t: every INSERT/UPDATE/DELETE on t that succeeds
                                is followed, before the statement's own DONE, by one DONEINPROC per
                                trigger statement that changes rows (n rows each; without a count when
                                "counted" is false or the session has NOCOUNT on), then the rows it
                                selects ({"columns": [...], "rows": [[...]]} each), then its error
                                ({"number", "message", "class"}; "ends_batch": true for THROW or a
                                run-time error, which ends the batch and rolls the transaction back;
                                otherwise RAISERROR, after which statement and batch go on). A trigger
                                with none of these goes.
  {"cmd": "status"}          reports every open connection: an event "status" with, per
                                connection, its SET options and the statements of its open transaction
  {"cmd": "login", "user": u, "password": p, "databases": [..]}   what a login must name
  {"cmd": "refuse_logins", "on": true}    every login is refused
  {"cmd": "tls", "certificate": name, "folder": dir}   the server shows that test certificate
                                ("ca-signed", "self-signed", "expired", "other-host", "other-ca")
                                and encrypts as SQL Server does; null: it has none and offers no
                                encryption (the default). The certificates are made in folder (once)
                                and reported: an event "certificates" with the path of each, "ca"
                                and "impostor-ca" among them
  {"cmd": "capture", "path": p}  every byte received from a client from now on is appended to p
  {"cmd": "drop"}            closes every client connection now
  {"cmd": "clear"}           removes every rule
  {"cmd": "quit"}
Events on standard output, one JSON object per line: listening (with the port), prelogin (the
client's encryption flag and the answer), tls (session "login" or "full", version, cipher),
tls_failed (the client gave up during the handshake), login
(every field as it arrived, the password decoded), batch (sql), rpc (proc, params), tm (request),
attention, dropped, closed, and ack. Each batch, rpc and tm event is one round trip of the client's
and carries its number on the connection (round_trip).

A batch is answered statement by statement. The transaction and count statements on lines of their
own before or after the rest (BEGIN TRANSACTION, COMMIT, ROLLBACK, IF @@TRANCOUNT > 0 ROLLBACK, IF
@@TRANCOUNT = 0 RETURN, SELECT @@TRANCOUNT, SELECT @@ROWCOUNT [AS name]) are statements of their
own; the rest is one statement for the rules. Rules answer every statement but SELECT @@ROWCOUNT,
which gives the row count of the statement before it, whatever its trigger sent and whatever the
session's NOCOUNT (0 after an error that ended only the statement; nothing after one that ended the
batch). Without a rule, the transaction statements do what SQL Server does, nesting included, and
COMMIT or ROLLBACK without a transaction gets error 3902 or 3903 (event refused), as do such
transaction-manager requests (event tm_refused).

What a real server would have kept is reported too: every statement that was answered without an
error belongs to the connection's open transaction, or outside one is kept at once. Events: kept
(statements, auto: true outside a transaction), rolled_back (statements, by: "client" or "server")
on a rollback, and abandoned (statements) when a connection closes with its transaction open.

Errors end what SQL Server ends: a deadlock victim (1205), and any error while XACT_ABORT is on,
roll the open transaction back on the server (ENVCHANGE rollback) and end the batch; any other
error ends only the statement and the transaction stays open.
"""
import json
import re
import socket
import subprocess
import sys
import threading

from tds_connection import Connection
from tds_events import emit
from tds_tls import Tls


class Peer:
    def __init__(self):
        self.lock = threading.Lock()
        self.rules = []
        self.login = None  # {"user", "password", "databases"}
        self.options = {"nocount": False, "xact_abort": False}
        self.triggers = {}  # table -> {"counts": [...], "counted": bool}
        self.refuse = False
        self.tls = Tls()
        self.capture = None  # the file every received byte is appended to
        self.clients = {}
        self.next_id = 1
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)

    # --- control ---

    def command(self, cmd):
        kind = cmd.get("cmd")
        with self.lock:
            if kind == "rule":
                rule = {k: v for k, v in cmd.items() if k not in ("cmd", "id")}
                self.rules.insert(0, rule)
            elif kind == "clear":
                self.rules = []
            elif kind == "options":
                for key in ("nocount", "xact_abort"):
                    if key in cmd:
                        self.options[key] = bool(cmd[key])
            elif kind == "trigger":
                table = str(cmd.get("table", "")).upper()
                if cmd.get("counts") or cmd.get("selects") or cmd.get("error"):
                    self.triggers[table] = {"counts": [int(n) for n in cmd.get("counts", [])],
                                            "counted": bool(cmd.get("counted", True)),
                                            "selects": list(cmd.get("selects", [])),
                                            "error": cmd.get("error")}
                else:
                    self.triggers.pop(table, None)
            elif kind == "status":
                emit(event="status", connections=[
                    {"conn": c.cid, "nocount": c.options["nocount"], "xact_abort": c.options["xact_abort"],
                     "open": bool(c.transaction), "pending": list(c.pending)}
                    for c in self.clients.values()])
            elif kind == "login":
                self.login = {"user": cmd.get("user"), "password": cmd.get("password"),
                              "databases": cmd.get("databases")}
            elif kind == "refuse_logins":
                self.refuse = bool(cmd.get("on", True))
            elif kind == "drop":
                for conn in list(self.clients.values()):
                    conn.drop()
            elif kind == "tls":
                try:
                    emit(event="certificates", **self.tls.use(cmd.get("certificate"), cmd.get("folder")))
                except (OSError, ValueError, subprocess.CalledProcessError) as e:
                    emit(event="error", command="tls", error=str(e) + str(getattr(e, "stderr", "") or ""))
            elif kind == "capture":
                if self.capture:
                    self.capture.close()
                self.capture = open(cmd["path"], "ab") if cmd.get("path") else None
            elif kind == "quit":
                self.tls.remove()
                emit(event="ack", id=cmd.get("id"))
                sys.stdout.flush()
                raise SystemExit(0)
        emit(event="ack", id=cmd.get("id"))

    def record(self, data):
        """Appends bytes received from a client to the capture file, if one is open."""
        with self.lock:
            if self.capture and data:
                self.capture.write(data)
                self.capture.flush()

    def take_rule(self, sql, tm=None):
        """The rule that answers a statement (tm None) or a transaction-manager request."""
        with self.lock:
            for rule in list(self.rules):
                if rule.get("tm") != tm:
                    continue
                if "sql" in rule and rule["sql"] != sql:
                    continue
                if "contains" in rule and rule["contains"] not in sql:
                    continue
                if "regex" in rule and not re.search(rule["regex"], sql, re.S):
                    continue
                if "nth" in rule:
                    rule["seen"] = rule.get("seen", 0) + 1
                    if rule["seen"] < rule["nth"]:
                        continue
                    self.rules.remove(rule)
                if "times" in rule:
                    rule["times"] -= 1
                    if rule["times"] <= 0:
                        self.rules.remove(rule)
                return dict(rule)
        return {}

    def serve(self):
        emit(event="listening", port=self.listener.getsockname()[1])
        while True:
            sock, _ = self.listener.accept()
            with self.lock:
                cid = self.next_id
                self.next_id += 1
                conn = Connection(self, sock, cid)
                self.clients[cid] = conn
            threading.Thread(target=conn.run, daemon=True).start()


def main():
    peer = Peer()

    def control():
        for line in sys.stdin:
            line = line.strip()
            if not line:
                continue
            try:
                peer.command(json.loads(line))
            except SystemExit:
                import os
                os._exit(0)
        # The test went away: so does the peer.
        import os
        peer.tls.remove()
        os._exit(0)

    threading.Thread(target=control, daemon=True).start()
    peer.serve()


if __name__ == "__main__":
    main()
