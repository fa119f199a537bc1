"""One client connection of the test peer: the conversation, the session's SET options and
transaction; the statements' tokens are those of tds_batch."""

import socket
import struct

from tds_batch import Batches
from tds_events import emit
from tds_tls import PlainLink, answer_prelogin
from tds_wire import (Closed, DONE_ATTN, DONE_ERROR, PACKET_SIZE, PT_ATTENTION, PT_BATCH, PT_LOGIN7, PT_PRELOGIN,
                      PT_REPLY, PT_RPC, PT_TM, headers_length, login7_fields, login_reply, parse_rpc, tm_request,
                      token_done, token_envchange, token_error)


class Connection(Batches):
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
        # BEGIN TRANSACTIONs inside the open transaction; @@ROWCOUNT; what the last statement did.
        self.nested = 0
        self.rowcount = 0
        self.batch_aborted = False
        self.statement_failed = False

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
                    self.request("batch", sql=sql)
                    if not self.batch(sql):
                        return
                elif kind == PT_RPC:
                    proc, params = parse_rpc(payload)
                    self.request("rpc", proc=proc, params=params)
                    if not self.rpc(next((p for p in params if isinstance(p, str)), "")):
                        return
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
        self.request("tm", request=name, begin_again=begin_again)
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
            self.nested = 0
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
