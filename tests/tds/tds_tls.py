"""Encryption of the test peer as SQL Server does it over TDS 7.x.

The client's PRELOGIN says what it wants (0 encryption available but off, 1 on, 2 not supported);
a server with a certificate answers 0 to 0 (only the LOGIN7 packet goes encrypted), 1 to 1 (the
whole session), 2 to 2 (nothing). A server without one answers 2 to everything, and a client that
asked for 1 must then give up before it sends its login. The TLS handshake travels inside PRELOGIN
packets (type 0x12) both ways; afterwards the TLS records go on the socket itself, the TDS packets
inside them. TLS 1.2 at most, as SQL Server offers it to TDS 7.x clients.

Test certificates are made with the openssl CLI when first asked for: a test CA, a server
certificate it signed for 127.0.0.1 and localhost ("ca-signed"), one that expired ("expired"), one
for another host ("other-host"), one signed by another CA ("other-ca") and a self-signed one for
127.0.0.1 ("self-signed").
"""

import os
import shutil
import ssl
import subprocess
import tempfile
import threading

from tds_wire import Closed, PT_PRELOGIN, prelogin_reply

ENCRYPT_OFF = 0
ENCRYPT_ON = 1
ENCRYPT_NOT_SUP = 2
ENCRYPT_REQ = 3

SERVER_EXTENSIONS = "basicConstraints = critical, CA:FALSE\n" \
                    "keyUsage = critical, digitalSignature, keyEncipherment\n" \
                    "extendedKeyUsage = serverAuth\n"
CA_EXTENSIONS = "basicConstraints = critical, CA:TRUE\nkeyUsage = critical, keyCertSign, cRLSign\n"
KEY = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]


class Certificates:
    """The test CAs and server certificates in a folder of their own."""

    NAMES = ("ca-signed", "expired", "other-host", "other-ca", "self-signed")

    def __init__(self, folder=None):
        """Makes them in a folder of their own, or in the given one unless it holds them already
        (openssl takes a few seconds for the set on a busy machine)."""
        self.owned = not folder
        self.dir = folder or tempfile.mkdtemp(prefix="tdspeer-tls-")
        if os.path.exists(self.cert("self-signed")):
            return
        os.makedirs(self.dir, exist_ok=True)
        self._make_ca("ca", "knitterm test CA")
        self._make_ca("impostor-ca", "knitterm impostor CA")
        local = "IP:127.0.0.1, DNS:localhost"
        self._make_signed("ca-signed", "ca", "127.0.0.1", local)
        self._make_signed("expired", "ca", "127.0.0.1", local, ("20200101000000Z", "20200201000000Z"))
        self._make_signed("other-host", "ca", "db.other.invalid", "DNS:db.other.invalid, IP:10.255.0.1")
        self._make_signed("other-ca", "impostor-ca", "127.0.0.1", local)
        self._openssl(["req", "-x509", *KEY, "-days", "30", "-subj", "/CN=127.0.0.1", "-keyout",
                       self.key("self-signed"), "-out", self.cert("self-signed"), "-extensions", "v3"],
                      SERVER_EXTENSIONS + "subjectAltName = " + local + "\n")

    def cert(self, name):
        return os.path.join(self.dir, name + ".pem")

    def key(self, name):
        return os.path.join(self.dir, name + ".key")

    def paths(self):
        return {name: self.cert(name) for name in ("ca", "impostor-ca") + self.NAMES}

    def remove(self):
        if self.owned:
            shutil.rmtree(self.dir, ignore_errors=True)

    def _openssl(self, args, extensions):
        config = os.path.join(self.dir, "openssl.cnf")
        with open(config, "w") as f:
            f.write("[req]\ndistinguished_name = dn\n[dn]\n[v3]\n" + extensions +
                    "[ca]\ndefault_ca = testca\n[testca]\ndatabase = %s\nnew_certs_dir = %s\n"
                    "serial = %s\ndefault_md = sha256\npolicy = anything\nunique_subject = no\n"
                    "[anything]\ncommonName = supplied\n" % (os.path.join(self.dir, "index.txt"), self.dir,
                                                             os.path.join(self.dir, "serial")))
        subprocess.run(["openssl", *args, "-config", config], check=True, cwd=self.dir,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def _make_ca(self, name, common_name):
        self._openssl(["req", "-x509", *KEY, "-days", "30", "-subj", "/CN=" + common_name, "-keyout",
                       self.key(name), "-out", self.cert(name), "-extensions", "v3"], CA_EXTENSIONS)

    def _make_signed(self, name, ca, common_name, alt_names, dates=None):
        request = os.path.join(self.dir, name + ".csr")
        self._openssl(["req", "-new", *KEY, "-subj", "/CN=" + common_name, "-keyout", self.key(name),
                       "-out", request], "")
        if not os.path.exists(os.path.join(self.dir, "index.txt")):
            open(os.path.join(self.dir, "index.txt"), "w").close()
            with open(os.path.join(self.dir, "serial"), "w") as f:
                f.write("1000\n")
        validity = ["-startdate", dates[0], "-enddate", dates[1]] if dates else ["-days", "30"]
        self._openssl(["ca", "-batch", "-notext", "-cert", self.cert(ca), "-keyfile", self.key(ca), "-in",
                       request, "-out", self.cert(name), "-extensions", "v3", *validity],
                      SERVER_EXTENSIONS + "subjectAltName = " + alt_names + "\n")


class PlainLink:
    """The client's socket; every byte received goes to the peer's capture file too."""

    def __init__(self, sock, peer):
        self.sock = sock
        self.peer = peer

    def recv(self, n):
        data = self.sock.recv(n)
        self.peer.record(data)
        return data

    def sendall(self, data):
        self.sock.sendall(data)

    def after_login(self):
        return self


class TlsLink:
    """A TLS session over the plain link once the handshake is done. With login_only, the login
    packet is the last thing read through it: afterwards both sides go on in the clear."""

    def __init__(self, plain, tls, incoming, outgoing, login_only):
        self.plain = plain
        self.tls = tls
        self.incoming = incoming
        self.outgoing = outgoing
        self.login_only = login_only

    def recv(self, n):
        while True:
            try:
                return self.tls.read(n)
            except ssl.SSLWantReadError:
                data = self.plain.recv(65536)
                if not data:
                    return b""
                self.incoming.write(data)
            except ssl.SSLZeroReturnError:
                return b""

    def sendall(self, data):
        self.tls.write(data)
        self.plain.sendall(self.outgoing.read())

    def after_login(self):
        if not self.login_only:
            return self
        if self.tls.pending() or self.incoming.pending:
            raise Closed()  # the client went on encrypting: not what it agreed to
        return self.plain


class Tls:
    """The server's certificate (None: it has none and cannot encrypt) and its answers."""

    def __init__(self):
        self.lock = threading.Lock()
        self.certificates = None
        self.context = None

    def use(self, name, folder=None):
        """Presents the named test certificate from now on; None: encryption not supported. The
        certificates are those in folder, made there if need be. Returns the paths of every one."""
        with self.lock:
            if self.certificates is None:
                self.certificates = Certificates(folder)
            if name is None:
                self.context = None
            else:
                if name not in Certificates.NAMES:
                    raise ValueError("unknown certificate %r" % name)
                context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
                context.minimum_version = ssl.TLSVersion.TLSv1_2
                context.maximum_version = ssl.TLSVersion.TLSv1_2
                context.load_cert_chain(self.certificates.cert(name), self.certificates.key(name))
                self.context = context
            return self.certificates.paths()

    def remove(self):
        with self.lock:
            if self.certificates:
                self.certificates.remove()

    def answer(self, client_flag):
        """The server's encryption flag for the client's, and the context to encrypt with (None:
        no encryption)."""
        with self.lock:
            context = self.context
        if context is None or client_flag == ENCRYPT_NOT_SUP:
            return ENCRYPT_NOT_SUP, None
        return (ENCRYPT_ON if client_flag in (ENCRYPT_ON, ENCRYPT_REQ) else ENCRYPT_OFF), context


def prelogin_encryption(payload):
    """The client's encryption flag from its PRELOGIN (option 1), ENCRYPT_NOT_SUP without one."""
    pos = 0
    while pos < len(payload) and payload[pos] != 0xFF:
        if pos + 5 > len(payload):
            break
        token = payload[pos]
        offset = int.from_bytes(payload[pos + 1:pos + 3], "big")
        length = int.from_bytes(payload[pos + 3:pos + 5], "big")
        if token == 0x01 and length >= 1 and offset < len(payload):
            return payload[offset]
        pos += 5
    return ENCRYPT_NOT_SUP


def handshake(conn, context, login_only, emit):
    """Runs the server side of the handshake inside PRELOGIN packets and puts the connection's
    link under TLS; raises Closed when the client gives up (a certificate it refused)."""
    incoming = ssl.MemoryBIO()
    outgoing = ssl.MemoryBIO()
    tls = context.wrap_bio(incoming, outgoing, server_side=True)
    while True:
        try:
            tls.do_handshake()
            done = True
        except ssl.SSLWantReadError:
            done = False
        except ssl.SSLError as e:
            emit(event="tls_failed", conn=conn.cid, error=str(e))
            raise Closed()
        out = outgoing.read()
        if out:
            conn.send(out, kind=PT_PRELOGIN)
        if done:
            break
        try:
            kind, payload = conn.read_message()
        except Closed:
            emit(event="tls_failed", conn=conn.cid, error="the client closed the connection")
            raise
        if kind != PT_PRELOGIN:
            emit(event="tls_failed", conn=conn.cid, error="packet type 0x%02x during the handshake" % kind)
            raise Closed()
        incoming.write(payload)
    # Whatever followed the handshake on the socket is already TLS.
    incoming.write(conn.buffer)
    conn.buffer = b""
    emit(event="tls", conn=conn.cid, session="login" if login_only else "full", version=tls.version(),
         cipher=tls.cipher()[0])
    conn.link = TlsLink(conn.link, tls, incoming, outgoing, login_only)


def answer_prelogin(conn, payload, emit):
    """Answers the client's PRELOGIN and, when both sides encrypt, runs the handshake."""
    client = prelogin_encryption(payload)
    answer, context = conn.peer.tls.answer(client)
    emit(event="prelogin", conn=conn.cid, encryption=client, answer=answer)
    conn.send(prelogin_reply(answer))
    if context:
        handshake(conn, context, answer == ENCRYPT_OFF, emit)


if __name__ == "__main__":
    # tds_tls.py FOLDER: makes the test certificates there, for tests that need them without a peer.
    import sys
    Certificates(sys.argv[1])
