"""The statements of one request as SQL Server answers them, for the test peer: the session's own
transaction and count statements, the statements the test scripts (rules), AFTER triggers (their
counts, the rows they select and the errors they raise), and what a real server would keep."""

import re
import select
import struct
import time

from tds_events import emit
from tds_wire import (CMD_DELETE, CMD_INSERT, CMD_SELECT, CMD_UPDATE, DONE_ATTN, DONE_COUNT, DONE_ERROR,
                      DONE_INXACT, DONE_MORE, PT_ATTENTION, column_meta, column_value, token_done, token_envchange,
                      token_error)

DEADLOCK_VICTIM = 1205
WRITE = re.compile(r"\b(INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+(?:dbo\.)?\[?(\w+)", re.I)
SET_OPTION = re.compile(r"\bSET\s+(NOCOUNT|XACT_ABORT)\s+(ON|OFF)\b", re.I)
_TRAN = r"(?:\s+TRAN(?:SACTION)?)?"
BEGIN_TRAN = re.compile(r"^\s*BEGIN\s+TRAN(?:SACTION)?\s*;?\s*$", re.I)
COMMIT_TRAN = re.compile(r"^\s*COMMIT" + _TRAN + r"\s*;?\s*$", re.I)
ROLLBACK_TRAN = re.compile(r"^\s*ROLLBACK" + _TRAN + r"\s*;?\s*$", re.I)
ROLLBACK_IF_OPEN = re.compile(r"^\s*IF\s+@@TRANCOUNT\s*>\s*0\s+ROLLBACK" + _TRAN + r"\s*;?\s*$", re.I)
TRANCOUNT = re.compile(r"^\s*SELECT\s+@@TRANCOUNT(?:\s+AS\s+(\w+))?\s*;?\s*$", re.I)
ROWCOUNT = re.compile(r"^\s*SELECT\s+@@ROWCOUNT(?:\s+AS\s+(\w+))?\s*;?\s*$", re.I)
CONTROL = (BEGIN_TRAN, COMMIT_TRAN, ROLLBACK_TRAN, ROLLBACK_IF_OPEN, TRANCOUNT, ROWCOUNT)
CANCELLED = object()


def is_control(sql):
    return any(pattern.match(sql) for pattern in CONTROL)


def split_batch(sql):
    """The statements of a batch: the transaction and count statements on lines of their own before
    and after it, and what lies between them as one statement, matched by the rules as it is (the
    line breaks that separate it are not part of it)."""
    lines = sql.split("\n")
    head = []
    while len(lines) > 1 and is_control(lines[0]):
        head.append(lines.pop(0))
    tail = []
    while len(lines) > 1 and is_control(lines[-1]):
        tail.insert(0, lines.pop())
    return head + ["\n".join(lines)] + tail


def write_target(sql):
    """(curcmd, table) of the first INSERT/UPDATE/DELETE of the statement, or (None, None)."""
    found = WRITE.search(sql)
    if not found:
        return None, None
    verb = found.group(1).split()[0].upper()
    return {"INSERT": CMD_INSERT, "UPDATE": CMD_UPDATE, "DELETE": CMD_DELETE}[verb], found.group(2).upper()


def rows_tokens(columns, rows):
    out = struct.pack("<BH", 0x81, len(columns)) + b"".join(column_meta(c) for c in columns)
    for row in rows:
        out += b"\xD1" + b"".join(column_value(c, v) for c, v in zip(columns, row))
    return out


def chain(parts):
    """The statements' tokens as one reply: every DONE but the last says more follows."""
    out = b""
    for n, part in enumerate(parts):
        if n < len(parts) - 1:
            token, status, curcmd, count = struct.unpack_from("<BHHQ", part, len(part) - 13)
            part = part[:-13] + struct.pack("<BHHQ", token, status | DONE_MORE, curcmd, count)
        out += part
    return out


class Batches:
    """The statement side of a Connection (which provides the socket, the session's options and
    transaction, send, read_message, lose and end_transaction)."""

    def request(self, kind, **fields):
        """Reports a request of the client's: each is a round trip, numbered per connection."""
        self.round_trips = getattr(self, "round_trips", 0) + 1
        emit(event=kind, conn=self.cid, round_trip=self.round_trips, **fields)

    @property
    def trancount(self):
        return 1 + self.nested if self.transaction else 0

    def batch(self, sql):
        """Answers a SQL batch statement by statement; False when the connection is gone."""
        parts = []
        drop_after = False
        last_rule = {}
        for statement in split_batch(sql):
            own_count = ROWCOUNT.match(statement)
            if own_count and last_rule.get("own_count") is False:
                continue  # the fault of a server that leaves the count out
            rule = {} if own_count else self.peer.take_rule(statement)
            if not own_count:
                last_rule = rule
            tokens = self.answered(statement, rule)
            if tokens is None or tokens is CANCELLED:
                return tokens is CANCELLED
            parts.append(tokens)
            drop_after = drop_after or rule.get("drop_after", False)
            if self.batch_aborted:
                break
        return self.reply(chain(parts), drop_after, sql)

    def rpc(self, text):
        """Answers the statement of an RPC request; a SET inside it ends with the call."""
        outer = dict(self.options)
        try:
            rule = self.peer.take_rule(text)
            tokens = self.answered(text, rule)
            if tokens is None or tokens is CANCELLED:
                return tokens is CANCELLED
            tokens = tokens[:-13] + struct.pack("<Bi", 0x79, 0) + token_done(
                *struct.unpack_from("<HHQ", tokens, len(tokens) - 12), token=0xFE)
            return self.reply(tokens, rule.get("drop_after", False), text)
        finally:
            self.options = outer

    def reply(self, tokens, drop_after, sql):
        """Sends the answer, or with drop_after sends it and closes the connection (False)."""
        if drop_after:
            emit(event="dropped", conn=self.cid, sql=sql)
            self.lose(last_words=tokens)
            return False
        self.send(tokens)
        return True

    def answered(self, sql, rule):
        """The statement's tokens once the rule's delay has passed, what it did recorded; None when
        the rule drops the connection, CANCELLED when an attention came first (and was answered)."""
        if rule.get("drop"):
            emit(event="dropped", conn=self.cid, sql=sql)
            self.lose()
            return None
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
                    return CANCELLED
        tokens = self.statement_tokens(sql, rule)
        self.record(sql)
        return tokens

    def record(self, sql):
        """What a real server keeps of an answered statement: part of the open transaction, or
        kept at once outside one."""
        if is_control(sql) or self.statement_failed:
            return
        if self.transaction:
            self.pending.append(sql)
        else:
            emit(event="kept", conn=self.cid, statements=[sql], auto=True)

    def statement_tokens(self, sql, rule):
        """The tokens of one statement as SQL Server sends them for this session, its effects on
        the session and transaction applied; they end with a DONE that has no DONE_MORE."""
        previous_count = self.rowcount
        # @@ROWCOUNT after this statement; whether its error ends the batch; whether its changes
        # are undone.
        self.rowcount = 0
        self.batch_aborted = False
        self.statement_failed = False
        for option, value in SET_OPTION.findall(sql):
            self.options[option.lower()] = value.upper() == "ON"
        if not rule:
            own = self.session_statement(sql, previous_count)
            if own is not None:
                return own
        counted = not self.options["nocount"]
        columns = rule.get("columns")
        if columns:
            rows = rule.get("rows", [])
            self.rowcount = len(rows)
            return rows_tokens(columns, rows) + token_done((DONE_COUNT if counted else 0) | self.inxact(),
                                                           CMD_SELECT, len(rows) if counted else 0)
        if "error" in rule:
            self.statement_failed = True
            return self.error_tokens(rule["error"])
        curcmd, table = write_target(sql)
        out = b""
        trigger = self.peer.triggers.get(table) if table else None
        if trigger:
            # An AFTER trigger runs once per statement, whatever the number of rows.
            out += self.trigger_tokens(trigger, counted)
            if self.batch_aborted:
                return out
        if "rowcount" in rule:
            n = int(rule["rowcount"])
            self.rowcount = n
            return out + token_done((DONE_COUNT if counted else 0) | self.inxact(), curcmd or CMD_UPDATE,
                                    n if counted else 0)
        return out + token_done(self.inxact())

    def inxact(self):
        return DONE_INXACT if self.transaction else 0

    def error_tokens(self, err, number=None):
        number = err.get("number", 50000) if number is None else number
        klass = err.get("class", 16)
        out = token_error(number, err.get("message", "error"), klass)
        self.batch_aborted = number == DEADLOCK_VICTIM or (self.options["xact_abort"] and klass >= 11)
        if self.transaction and self.batch_aborted:
            out += self.end_transaction(8, by="server")
        return out + token_done(DONE_ERROR | self.inxact())

    def session_statement(self, sql, previous_count):
        """The tokens of the session's transaction and count statements; None for any other."""
        if BEGIN_TRAN.match(sql):
            if self.transaction:
                self.nested += 1
                return token_done(DONE_INXACT, 0xD4)
            self.transaction = self.next_transaction
            self.next_transaction += 1
            self.nested = 0
            emit(event="begun", conn=self.cid)
            return token_envchange(8, struct.pack("<BQ", 8, self.transaction), b"\x00") + \
                token_done(DONE_INXACT, 0xD4)
        if COMMIT_TRAN.match(sql):
            if not self.transaction:
                return self.refused(3902, "COMMIT")
            if self.nested:
                self.nested -= 1
                return token_done(DONE_INXACT, 0xD5)
            return self.end_transaction(7) + token_done(0, 0xD5)
        if ROLLBACK_TRAN.match(sql) or ROLLBACK_IF_OPEN.match(sql):
            if self.transaction:
                # A ROLLBACK ends the outermost transaction, however deep the nesting.
                return self.end_transaction(8) + token_done(0, 0xD6)
            if ROLLBACK_TRAN.match(sql):
                return self.refused(3903, "ROLLBACK")
            return token_done()
        for pattern, value in ((TRANCOUNT, self.trancount), (ROWCOUNT, previous_count)):
            found = pattern.match(sql)
            if found:
                column = {"type": "int", "name": found.group(1) or ""}
                counted = not self.options["nocount"]
                self.rowcount = 1
                return rows_tokens([column], [[value]]) + token_done(
                    (DONE_COUNT if counted else 0) | self.inxact(), CMD_SELECT, 1 if counted else 0)
        return None

    def refused(self, number, verb):
        """A COMMIT or ROLLBACK without a transaction: the server ended it already, or none began."""
        emit(event="refused", conn=self.cid, statement=verb, number=number)
        self.statement_failed = True
        return self.error_tokens(
            {"message": "The %s TRANSACTION request has no corresponding BEGIN TRANSACTION." % verb}, number)

    def trigger_tokens(self, trigger, counted):
        """What an AFTER trigger sends before the statement's own DONE: a DONEINPROC per statement
        that changes rows, the rows it selects, and the error it raises last, if any."""
        counted = counted and trigger["counted"]
        out = b""
        for n in trigger["counts"]:
            out += token_done(DONE_MORE | (DONE_COUNT if counted else 0) | self.inxact(), CMD_UPDATE,
                              n if counted else 0, token=0xFF)
        for result in trigger["selects"]:
            rows = result.get("rows", [])
            out += rows_tokens(result["columns"], rows) + token_done(
                DONE_MORE | (DONE_COUNT if counted else 0) | self.inxact(), CMD_SELECT,
                len(rows) if counted else 0, token=0xFF)
        err = trigger.get("error")
        if not err:
            return out
        out += token_error(err.get("number", 50000), err.get("message", "error"), err.get("class", 16))
        if not err.get("ends_batch"):
            # RAISERROR: the trigger goes on, and so do the statement and the batch.
            return out + token_done(DONE_MORE | DONE_ERROR | self.inxact(), 0, 0, token=0xFF)
        # THROW, or any run-time error (a trigger runs with XACT_ABORT on): the batch ends and the
        # transaction, the one the statement ran in if no other, is rolled back.
        self.batch_aborted = True
        self.statement_failed = True
        if self.transaction:
            out += self.end_transaction(8, by="server")
        return out + token_done(DONE_ERROR | self.inxact())
