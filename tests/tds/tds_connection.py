"""One client connection of the test peer: the conversation, the session's SET options and
transaction, and the tokens SQL Server would send for each statement."""

import json
import re
import select
import socket
import struct
import sys
import threading
import time

from tds_wire import (Closed, CMD_DELETE, CMD_INSERT, CMD_SELECT, CMD_UPDATE, DONE_ATTN, DONE_COUNT, DONE_ERROR,
                      DONE_INXACT, DONE_MORE, PACKET_SIZE, PT_ATTENTION, PT_BATCH, PT_LOGIN7, PT_PRELOGIN,
                      PT_REPLY, PT_RPC, PT_TM, column_meta, column_value, headers_length, login7_fields,
                      login_reply, parse_rpc, tm_request, token_done, token_envchange, token_error)
from tds_tls import PlainLink, answer_prelogin

OUT_LOCK = threading.Lock()


def emit(**event):
    with OUT_LOCK:
        sys.stdout.write(json.dumps(event, ensure_ascii=False) + "\n")
        sys.stdout.flush()


DEADLOCK_VICTIM = 1205
WRITE = re.compile(r"\b(INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+(?:dbo\.)?\[?(\w+)", re.I)
BEGIN_TRAN = re.compile(r"^\s*BEGIN\s+TRAN(SACTION)?\s*$", re.I)
# The separator before the SELECT is not part of the statement; any other blank is.
OWN_COUNT = re.compile(r"(?:\r?\n|\s)SELECT\s+@@ROWCOUNT\s*;?\s*$", re.I)
SET_OPTION = re.compile(r"\bSET\s+(NOCOUNT|XACT_ABORT)\s+(ON|OFF)\b", re.I)


def write_target(sql):
    """(curcmd, table) of the first INSERT/UPDATE/DELETE of the statement, or (None, None)."""
    found = WRITE.search(sql)
    if not found:
        return None, None
    verb = found.group(1).split()[0].upper()
    return {"INSERT": CMD_INSERT, "UPDATE": CMD_UPDATE, "DELETE": CMD_DELETE}[verb], found.group(2).upper()


class Connection:
    def __init__(self, peer, sock, cid):
        self.peer = peer
        self.sock = sock
        self.cid = cid
        self.buffer = b""
        # The socket, or TLS over it once the client has asked for encryption.
        self.link = PlainLink(sock, peer)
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
            chunk = self.link.recv(65536)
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
        self.link.sendall(data)

    # --- conversation ---

    def run(self):
        try:
            while True:
                kind, payload = self.read_message()
                if kind == PT_PRELOGIN:
                    answer_prelogin(self, payload, emit)
                elif kind == PT_LOGIN7:
                    if not self.login7(payload):
                        return
                elif kind == PT_BATCH:
                    sql = payload[headers_length(payload):].decode("utf-16-le")
                    emit(event="batch", conn=self.cid, sql=sql)
                    probe = OWN_COUNT.search(sql)
                    statement = sql[:probe.start()] if probe else sql
                    if not self.answer(statement, self.peer.take_rule(statement), own_count=bool(probe)):
                        return
                elif kind == PT_RPC:
                    proc, params = parse_rpc(payload)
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

    def login7(self, p):
        # After a login-only encryption the answer goes in the clear.
        self.link = self.link.after_login()
        fields = login7_fields(p)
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
        reply = login_reply(fields["database"] or "master")
        self.send(reply)
        return True

    def transaction_request(self, payload):
        request, name, begin_again = tm_request(payload)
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
