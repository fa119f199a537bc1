#!/usr/bin/env python3
"""A small TDS 7.4 server on loopback for the terminal's tests.

It speaks enough of the protocol for FreeTDS and Qt's ODBC driver: pre-login (no encryption),
LOGIN7, SQL batches, RPC requests, transaction-manager requests and attention (cancel), and
answers with COLMETADATA/ROW/DONE, ERROR, ENVCHANGE and LOGINACK tokens. Column types: NVARCHAR,
INT, FLOAT, DATETIME.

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
      "drop_after": true        answer as the rule says, then close the connection
      "tm": "begin"|"commit"|"rollback"   the rule answers that transaction-manager request instead
                                of statements ("error" refuses it, "drop" closes the connection)
      Rows may hold null (NULL on the wire).
  {"cmd": "options", "nocount": b, "xact_abort": b}   the SET options a new connection starts with
                                (the server's user options); a plain batch's SET NOCOUNT / SET
                                XACT_ABORT ON|OFF changes them for the rest of its session, one
                                inside an RPC only until the call ends
  {"cmd": "trigger", "table": t, "counts": [n, ...], "counted": b}   an AFTER trigger on t: every
                                INSERT/UPDATE/DELETE on t that succeeds is followed by one DONEINPROC
                                per trigger statement (n rows each; without a count when "counted"
                                is false or the session has NOCOUNT on) before the statement's own
                                DONE. "counts": [] removes the trigger.
  {"cmd": "status"}          reports every open connection: an event "status" with, per
                                connection, its SET options and the statements of its open transaction
  {"cmd": "login", "user": u, "password": p, "databases": [..]}   what a login must name
  {"cmd": "refuse_logins", "on": true}    every login is refused
  {"cmd": "drop"}            closes every client connection now
  {"cmd": "clear"}           removes every rule
  {"cmd": "quit"}
Events on standard output, one JSON object per line: listening (with the port), prelogin, login
(every field as it arrived, the password decoded), batch (sql), rpc (proc, params), tm (request),
attention, dropped, closed, and ack.

What a real server would have kept is reported too: every statement that was answered without an
error belongs to the connection's open transaction, or outside one is kept at once. Events: kept
(statements, auto: true outside a transaction), rolled_back (statements, by: "client" or "server")
on a rollback, and abandoned (statements) when a connection closes with its transaction open.

A batch that ends with SELECT @@ROWCOUNT is its first statement, matched by the rules without the
SELECT, followed by a one-row INT result: that statement's own row count, whatever its trigger sent
and whatever the session's NOCOUNT (0 after an error that ended only the statement; no result after
one that ended the batch).

Errors end what SQL Server ends: a deadlock victim (1205), and any error while XACT_ABORT is on,
roll the open transaction back on the server (ENVCHANGE rollback); any other error ends only the
statement and the transaction stays open. A COMMIT or ROLLBACK request without an open transaction
gets error 3902 or 3903, as a client that missed the server's rollback would.
"""

import json
import re
import select
import socket
import struct
import sys
import threading
import time

from tds_wire import (COLLATION, CMD_DELETE, CMD_INSERT, CMD_SELECT, CMD_UPDATE, DONE_ATTN, DONE_COUNT,
                      DONE_ERROR, DONE_INXACT, DONE_MORE, PACKET_SIZE, PT_ATTENTION, PT_BATCH, PT_LOGIN7,
                      PT_PRELOGIN, PT_REPLY, PT_RPC, PT_TM, b_varchar, column_meta, column_value, token_done,
                      token_envchange, token_error, token_loginack)

OUT_LOCK = threading.Lock()


def emit(**event):
    with OUT_LOCK:
        sys.stdout.write(json.dumps(event, ensure_ascii=False) + "\n")
        sys.stdout.flush()


DEADLOCK_VICTIM = 1205
WRITE = re.compile(r"\b(INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+(?:dbo\.)?\[?(\w+)", re.I)
BEGIN_TRAN = re.compile(r"^\s*BEGIN\s+TRAN(SACTION)?\s*$", re.I)
OWN_COUNT = re.compile(r"\s+SELECT\s+@@ROWCOUNT\s*;?\s*$", re.I)
SET_OPTION = re.compile(r"\bSET\s+(NOCOUNT|XACT_ABORT)\s+(ON|OFF)\b", re.I)


def write_target(sql):
    """(curcmd, table) of the first INSERT/UPDATE/DELETE of the statement, or (None, None)."""
    found = WRITE.search(sql)
    if not found:
        return None, None
    verb = found.group(1).split()[0].upper()
    return {"INSERT": CMD_INSERT, "UPDATE": CMD_UPDATE, "DELETE": CMD_DELETE}[verb], found.group(2).upper()



class Peer:
    def __init__(self):
        self.lock = threading.Lock()
        self.rules = []
        self.login = None  # {"user", "password", "databases"}
        self.options = {"nocount": False, "xact_abort": False}
        self.triggers = {}  # table -> {"counts": [...], "counted": bool}
        self.refuse = False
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
                if cmd.get("counts"):
                    self.triggers[table] = {"counts": [int(n) for n in cmd["counts"]],
                                            "counted": bool(cmd.get("counted", True))}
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
            elif kind == "quit":
                emit(event="ack", id=cmd.get("id"))
                sys.stdout.flush()
                raise SystemExit(0)
        emit(event="ack", id=cmd.get("id"))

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


class Connection:
    def __init__(self, peer, sock, cid):
        self.peer = peer
        self.sock = sock
        self.cid = cid
        self.buffer = b""
        self.transaction = 0
        self.next_transaction = 1
        # Statements of the open transaction that a real server would hold until its end.
        self.pending = []
        # Made under the peer's lock: the server's user options as they stand now.
        self.options = dict(peer.options)

    def lose(self, last_words=b""):
        """Closes the connection from its own thread after sending last_words, the open
        transaction reported first, so the report is out before the client can see the close."""
        if self.transaction:
            emit(event="abandoned", conn=self.cid, statements=self.pending)
            self.transaction = 0
            self.pending = []
        if last_words:
            try:
                self.send(last_words)
            except OSError:
                pass
        self.drop()

    def drop(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()

    # --- packets ---

    def recv_exact(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise Closed()
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def read_message(self):
        """One message (all packets up to end-of-message): (type, payload)."""
        payload = b""
        while True:
            header = self.recv_exact(8)
            kind, status, length = struct.unpack(">BBH", header[:4])
            payload += self.recv_exact(length - 8)
            if status & 0x01:
                return kind, payload

    def send(self, payload, kind=PT_REPLY):
        chunk = PACKET_SIZE - 8
        parts = [payload[i:i + chunk] for i in range(0, len(payload), chunk)] or [b""]
        data = b""
        for n, part in enumerate(parts):
            status = 0x01 if n == len(parts) - 1 else 0x00
            data += struct.pack(">BBHHBB", kind, status, len(part) + 8, 0, (n + 1) % 256, 0) + part
        self.sock.sendall(data)

    # --- conversation ---

    def run(self):
        try:
            while True:
                kind, payload = self.read_message()
                if kind == PT_PRELOGIN:
                    self.prelogin()
                elif kind == PT_LOGIN7:
                    if not self.login7(payload):
                        return
                elif kind == PT_BATCH:
                    sql = payload[self.headers_length(payload):].decode("utf-16-le")
                    emit(event="batch", conn=self.cid, sql=sql)
                    probe = OWN_COUNT.search(sql)
                    statement = sql[:probe.start()] if probe else sql
                    if not self.answer(statement, self.peer.take_rule(statement), own_count=bool(probe)):
                        return
                elif kind == PT_RPC:
                    proc, params = self.parse_rpc(payload)
                    emit(event="rpc", conn=self.cid, proc=proc, params=params)
                    text = next((p for p in params if isinstance(p, str)), "")
                    # A SET made inside a procedure or sp_executesql ends with the call.
                    outer = dict(self.options)
                    try:
                        if not self.answer(text, self.peer.take_rule(text), rpc=True):
                            return
                    finally:
                        self.options = outer
                elif kind == PT_TM:
                    self.transaction_request(payload)
                elif kind == PT_ATTENTION:
                    emit(event="attention", conn=self.cid)
                    self.send(token_done(DONE_ATTN))
        except (Closed, OSError):
            pass
        finally:
            if self.transaction:
                emit(event="abandoned", conn=self.cid, statements=self.pending)
                self.transaction = 0
                self.pending = []
            with self.peer.lock:
                self.peer.clients.pop(self.cid, None)
            try:
                self.sock.close()
            except OSError:
                pass
            emit(event="closed", conn=self.cid)

    def prelogin(self):
        emit(event="prelogin", conn=self.cid)
        options = [(0x00, bytes([16, 0, 0x10, 0x00, 0, 0])),  # version
                   (0x01, b"\x02"),  # encryption not supported
                   (0x02, b"\x00"),  # instance
                   (0x03, b""),  # thread id
                   (0x04, b"\x00")]  # MARS off
        offset = 5 * len(options) + 1
        table = b""
        data = b""
        for token, value in options:
            table += struct.pack(">BHH", token, offset + len(data), len(value))
            data += value
        self.send(table + b"\xFF" + data)

    def login7(self, p):
        def text(pos):
            ib, cch = struct.unpack_from("<HH", p, pos)
            return p[ib:ib + 2 * cch]

        raw_password = bytes(((b ^ 0xA5) << 4 & 0xF0) | ((b ^ 0xA5) >> 4) for b in text(44))
        fields = {
            "tds_version": "%08x" % struct.unpack_from("<I", p, 4)[0],
            "host": text(36).decode("utf-16-le"),
            "user": text(40).decode("utf-16-le"),
            "password": raw_password.decode("utf-16-le", errors="replace"),
            "app": text(48).decode("utf-16-le"),
            "server": text(52).decode("utf-16-le"),
            "library": text(60).decode("utf-16-le"),
            "language": text(64).decode("utf-16-le"),
            "database": text(68).decode("utf-16-le"),
        }
        with self.peer.lock:
            expected = self.peer.login
            refuse = self.peer.refuse
        reply = b""
        ok = True
        if refuse or (expected and (expected.get("user") not in (None, fields["user"]) or
                                    expected.get("password") not in (None, fields["password"]))):
            ok = False
            reply = token_error(18456, "Login failed for user '%s'." % fields["user"], 14)
        elif expected and expected.get("databases") is not None and fields["database"] and \
                fields["database"] not in expected["databases"]:
            ok = False
            reply = (token_error(4060, 'Cannot open database "%s" requested by the login. The login failed.' %
                                 fields["database"], 11) +
                     token_error(18456, "Login failed for user '%s'." % fields["user"], 14))
        emit(event="login", conn=self.cid, ok=ok, **fields)
        if not ok:
            self.send(reply + token_done(DONE_ERROR))
            return False
        database = fields["database"] or "master"
        reply = (token_envchange(1, b_varchar(database), b_varchar("master")) +
                 token_envchange(7, struct.pack("<B", 5) + COLLATION, b"\x00") +
                 token_loginack() +
                 token_envchange(4, b_varchar(str(PACKET_SIZE)), b_varchar(str(PACKET_SIZE))) +
                 token_done())
        self.send(reply)
        return True

    @staticmethod
    def headers_length(payload):
        if len(payload) >= 4:
            total = struct.unpack_from("<I", payload, 0)[0]
            if 4 <= total <= len(payload):
                return total
        return 0

    def parse_rpc(self, payload):
        pos = self.headers_length(payload)
        length = struct.unpack_from("<H", payload, pos)[0]
        pos += 2
        if length == 0xFFFF:
            proc = struct.unpack_from("<H", payload, pos)[0]
            pos += 2
        else:
            proc = payload[pos:pos + 2 * length].decode("utf-16-le")
            pos += 2 * length
        pos += 2  # option flags
        params = []
        try:
            while pos < len(payload):
                name_len = payload[pos]
                pos += 1 + 2 * name_len + 1  # name, status flags
                kind = payload[pos]
                pos += 1
                if kind in (0xE7, 0xEF, 0xA7, 0xAF):  # (n)varchar, (n)char: max len, collation
                    pos += 2 + 5
                    size = struct.unpack_from("<H", payload, pos)[0]
                    pos += 2
                    if size == 0xFFFF:
                        params.append(None)
                    else:
                        raw = payload[pos:pos + size]
                        pos += size
                        params.append(raw.decode("utf-16-le" if kind in (0xE7, 0xEF) else "latin-1"))
                elif kind == 0x63:  # ntext: max len, collation, text pointer-less value
                    pos += 4 + 5
                    size = struct.unpack_from("<i", payload, pos)[0]
                    pos += 4
                    params.append(None if size < 0 else payload[pos:pos + size].decode("utf-16-le"))
                    pos += max(size, 0)
                elif kind in (0x26, 0x6D, 0x68, 0x6F):  # intn, fltn, bitn, datetimen
                    pos += 1
                    size = payload[pos]
                    pos += 1
                    raw = payload[pos:pos + size]
                    pos += size
                    if not size:
                        params.append(None)
                    elif kind == 0x6D:
                        params.append(struct.unpack("<d" if size == 8 else "<f", raw)[0])
                    elif kind == 0x6F:
                        params.append(raw.hex())
                    else:
                        params.append(int.from_bytes(raw, "little", signed=True))
                else:
                    params.append("<type 0x%02x>" % kind)
                    break
        except (IndexError, struct.error):
            params.append("<truncated>")
        return proc, params

    def transaction_request(self, payload):
        pos = self.headers_length(payload)
        request = struct.unpack_from("<H", payload, pos)[0]
        names = {5: "begin", 7: "commit", 8: "rollback", 9: "save"}
        name = names.get(request, str(request))
        begin_again = False
        if request in (7, 8):
            pos += 2
            name_len = payload[pos]
            pos += 1 + 2 * name_len
            if pos < len(payload):
                begin_again = bool(payload[pos] & 0x01)
        emit(event="tm", conn=self.cid, request=name, begin_again=begin_again)
        rule = self.peer.take_rule("", tm=name)
        if rule.get("drop"):
            emit(event="dropped", conn=self.cid, tm=name)
            self.lose()
            raise Closed()
        if "error" in rule:
            # Refused: the transaction stays as it was, for the client to roll back.
            err = rule["error"]
            self.send(token_error(err.get("number", 50000), err.get("message", "error"), err.get("class", 16)) +
                      token_done(DONE_ERROR))
            return
        if request in (7, 8) and not self.transaction:
            # The server ended the transaction already (deadlock, XACT_ABORT) or none was begun.
            number, verb = (3902, "COMMIT") if request == 7 else (3903, "ROLLBACK")
            emit(event="tm_refused", conn=self.cid, request=name, number=number)
            self.send(token_error(number, "The %s TRANSACTION request has no corresponding BEGIN TRANSACTION." %
                                  verb, 16) + token_done(DONE_ERROR))
            return
        reply = b""
        if request == 5 or begin_again:
            if request != 5:
                reply += self.end_transaction(request)
            self.transaction = self.next_transaction
            self.next_transaction += 1
            reply += token_envchange(8, struct.pack("<BQ", 8, self.transaction), b"\x00")
        elif request in (7, 8):
            reply += self.end_transaction(request)
        self.send(reply + token_done())

    def end_transaction(self, request, by="client"):
        old = self.transaction
        if old:
            if request == 7:
                emit(event="kept", conn=self.cid, statements=self.pending)
            else:
                emit(event="rolled_back", conn=self.cid, statements=self.pending, by=by)
        self.pending = []
        self.transaction = 0
        return token_envchange(9 if request == 7 else 10, b"\x00", struct.pack("<BQ", 8, old))

    def statement_tokens(self, sql, rule):
        """The tokens of one statement as SQL Server sends them for this session, its effects on
        the session and transaction applied; the final DONE comes last and has no DONE_MORE."""
        # @@ROWCOUNT after this statement, and whether its error ends the whole batch.
        self.rowcount = 0
        self.batch_aborted = False
        for option, value in SET_OPTION.findall(sql):
            self.options[option.lower()] = value.upper() == "ON"
        if BEGIN_TRAN.match(sql) and not rule:
            # A T-SQL BEGIN TRANSACTION opens the session's transaction as a request would.
            if not self.transaction:
                self.transaction = self.next_transaction
                self.next_transaction += 1
                emit(event="begun", conn=self.cid)
            return token_envchange(8, struct.pack("<BQ", 8, self.transaction), b"\x00") + \
                token_done(DONE_INXACT, 0xD4)
        counted = not self.options["nocount"]
        inxact = DONE_INXACT if self.transaction else 0
        columns = rule.get("columns")
        if columns:
            rows = rule.get("rows", [])
            self.rowcount = len(rows)
            out = struct.pack("<BH", 0x81, len(columns)) + b"".join(column_meta(c) for c in columns)
            for row in rows:
                out += b"\xD1" + b"".join(column_value(c, v) for c, v in zip(columns, row))
            return out + token_done((DONE_COUNT if counted else 0) | inxact, CMD_SELECT,
                                    len(rows) if counted else 0)
        if "error" in rule:
            err = rule["error"]
            number = err.get("number", 50000)
            klass = err.get("class", 16)
            out = token_error(number, err.get("message", "error"), klass)
            self.batch_aborted = number == DEADLOCK_VICTIM or (self.options["xact_abort"] and klass >= 11)
            if self.transaction and self.batch_aborted:
                out += self.end_transaction(8, by="server")
            return out + token_done(DONE_ERROR | (DONE_INXACT if self.transaction else 0))
        curcmd, table = write_target(sql)
        out = b""
        trigger = self.peer.triggers.get(table) if table else None
        if trigger:
            # An AFTER trigger runs once per statement, whatever the number of rows.
            trigger_counted = counted and trigger["counted"]
            for n in trigger["counts"]:
                out += token_done(DONE_MORE | (DONE_COUNT if trigger_counted else 0) | inxact, CMD_UPDATE,
                                  n if trigger_counted else 0, token=0xFF)
        if "rowcount" in rule:
            n = int(rule["rowcount"])
            self.rowcount = n
            return out + token_done((DONE_COUNT if counted else 0) | inxact, curcmd or CMD_UPDATE,
                                    n if counted else 0)
        return out + token_done(inxact)

    def own_count_tokens(self, tokens):
        """The statement's tokens followed by those of the SELECT @@ROWCOUNT after it in the batch,
        unless the statement's error ended the batch."""
        if self.batch_aborted:
            return tokens
        status, curcmd, count = struct.unpack_from("<HHQ", tokens, len(tokens) - 12)
        counted = not self.options["nocount"]
        column = {"type": "int", "name": ""}
        return (tokens[:-12] + struct.pack("<HHQ", status | DONE_MORE, curcmd, count) +
                struct.pack("<BH", 0x81, 1) + column_meta(column) + b"\xD1" + column_value(column, self.rowcount) +
                token_done((DONE_COUNT if counted else 0) | (DONE_INXACT if self.transaction else 0), CMD_SELECT,
                           1 if counted else 0))

    def answer(self, sql, rule, rpc=False, own_count=False):
        """Answers one request; False when the connection is gone."""
        if rule.get("drop"):
            emit(event="dropped", conn=self.cid, sql=sql)
            self.lose()
            return False
        if rule.get("hang"):
            # Nothing is read or answered any more, as behind a dead link.
            while True:
                time.sleep(3600)
        delay = float(rule.get("delay", 0))
        deadline = time.monotonic() + delay
        while delay > 0:
            left = deadline - time.monotonic()
            if left <= 0:
                break
            ready, _, _ = select.select([self.sock], [], [], left)
            if ready:
                kind, _ = self.read_message()
                if kind == PT_ATTENTION:
                    emit(event="attention", conn=self.cid, sql=sql)
                    self.send(token_done(DONE_ATTN))
                    return True
        tokens = self.statement_tokens(sql, rule)
        if own_count:
            tokens = self.own_count_tokens(tokens)
        if rpc:
            tokens = tokens[:-13] + struct.pack("<Bi", 0x79, 0) + token_done(
                *struct.unpack_from("<HHQ", tokens, len(tokens) - 12), token=0xFE)
        if "error" not in rule and not BEGIN_TRAN.match(sql):
            if self.transaction:
                self.pending.append(sql)
            else:
                emit(event="kept", conn=self.cid, statements=[sql], auto=True)
        if rule.get("drop_after"):
            emit(event="dropped", conn=self.cid, sql=sql)
            self.lose(last_words=tokens)
            return False
        self.send(tokens)
        return True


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
        os._exit(0)

    threading.Thread(target=control, daemon=True).start()
    peer.serve()


if __name__ == "__main__":
    main()
