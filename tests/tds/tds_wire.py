"""TDS 7.4 wire pieces for the test peer: packet types, the tokens and column values SQL Server
sends, and the decoding of the client's requests (PRELOGIN, LOGIN7, RPC, transaction manager)."""

import datetime
import struct

# Packet types
PT_BATCH = 0x01
PT_RPC = 0x03
PT_REPLY = 0x04
PT_ATTENTION = 0x06
PT_TM = 0x0E
PT_LOGIN7 = 0x10
PT_PRELOGIN = 0x12

DONE_MORE = 0x0001
DONE_ERROR = 0x0002
DONE_INXACT = 0x0004
DONE_COUNT = 0x0010
DONE_ATTN = 0x0020

# CurCmd of a statement's DONE
CMD_SELECT = 0xC1
CMD_INSERT = 0xC3
CMD_DELETE = 0xC4
CMD_UPDATE = 0xC5

PACKET_SIZE = 4096
COLLATION = bytes([0x09, 0x04, 0xD0, 0x00, 0x34])  # Latin1_General_CI_AS


class Closed(Exception):
    pass


def ucs2(text):
    return text.encode("utf-16-le")


def b_varchar(text):
    data = ucs2(text)
    return struct.pack("<B", len(data) // 2) + data


def us_varchar(text):
    data = ucs2(text)
    return struct.pack("<H", len(data) // 2) + data


def token_done(status=0, curcmd=0, rowcount=0, token=0xFD):
    return struct.pack("<BHHQ", token, status, curcmd, rowcount)


def token_envchange(kind, new, old):
    body = struct.pack("<B", kind) + new + old
    return struct.pack("<BH", 0xE3, len(body)) + body


def token_error(number, message, klass=16, state=1, server="tdspeer"):
    body = (struct.pack("<IBB", number, state, klass) + us_varchar(message) + b_varchar(server) +
            b_varchar("") + struct.pack("<I", 1))
    return struct.pack("<BH", 0xAA, len(body)) + body


def token_loginack():
    body = (struct.pack("<B", 1) + bytes([0x74, 0x00, 0x00, 0x04]) + b_varchar("Microsoft SQL Server") +
            bytes([16, 0, 0x10, 0x00]))
    return struct.pack("<BH", 0xAD, len(body)) + body


def column_meta(col):
    kind = col.get("type", "nvarchar")
    if kind == "nvarchar":
        info = struct.pack("<BH", 0xE7, 8000) + COLLATION
    elif kind == "int":
        info = struct.pack("<BB", 0x26, 4)
    elif kind == "float":
        info = struct.pack("<BB", 0x6D, 8)
    elif kind == "datetime":
        info = struct.pack("<BB", 0x6F, 8)
    else:
        raise ValueError("unknown column type %r" % kind)
    # UserType, Flags (nullable)
    return struct.pack("<IH", 0, 0x0001) + info + b_varchar(col.get("name", ""))


def column_value(col, value):
    kind = col.get("type", "nvarchar")
    if kind == "nvarchar":
        if value is None:
            return struct.pack("<H", 0xFFFF)
        data = ucs2(str(value))
        return struct.pack("<H", len(data)) + data
    if value is None:
        return b"\x00"
    if kind == "int":
        return struct.pack("<Bi", 4, int(value))
    if kind == "float":
        return struct.pack("<Bd", 8, float(value))
    # datetime: days since 1900-01-01 and 1/300 s since midnight
    text = str(value)
    fmt = "%Y-%m-%d %H:%M:%S.%f" if "." in text else "%Y-%m-%d %H:%M:%S"
    moment = datetime.datetime.strptime(text, fmt)
    days = (moment.date() - datetime.date(1900, 1, 1)).days
    ms = ((moment.hour * 60 + moment.minute) * 60 + moment.second) * 1000 + moment.microsecond // 1000
    return struct.pack("<BiI", 8, days, round(ms * 3 / 10))


# --- requests ---


def prelogin_reply(encryption=2):
    """The server's PRELOGIN answer: TDS 7.4, the encryption flag (2: not supported), MARS off."""
    options = [(0x00, bytes([16, 0, 0x10, 0x00, 0, 0])),  # version
               (0x01, bytes([encryption])),
               (0x02, b"\x00"),  # instance
               (0x03, b""),  # thread id
               (0x04, b"\x00")]  # MARS off
    offset = 5 * len(options) + 1
    table = b""
    data = b""
    for token, value in options:
        table += struct.pack(">BHH", token, offset + len(data), len(value))
        data += value
    return table + b"\xFF" + data


def login7_fields(p):
    """The fields of a LOGIN7 packet, the password decoded."""
    def text(pos):
        ib, cch = struct.unpack_from("<HH", p, pos)
        return p[ib:ib + 2 * cch]

    raw_password = bytes(((b ^ 0xA5) << 4 & 0xF0) | ((b ^ 0xA5) >> 4) for b in text(44))
    return {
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


def login_reply(database):
    """A successful login's tokens."""
    return (token_envchange(1, b_varchar(database), b_varchar("master")) +
            token_envchange(7, struct.pack("<B", 5) + COLLATION, b"\x00") +
            token_loginack() +
            token_envchange(4, b_varchar(str(PACKET_SIZE)), b_varchar(str(PACKET_SIZE))) +
            token_done())


def headers_length(payload):
    if len(payload) >= 4:
        total = struct.unpack_from("<I", payload, 0)[0]
        if 4 <= total <= len(payload):
            return total
    return 0


def parse_rpc(payload):
    pos = headers_length(payload)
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



def tm_request(payload):
    """(request number, name, begin_again) of a transaction-manager request."""
    pos = headers_length(payload)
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
    return request, name, begin_again
