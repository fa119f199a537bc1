"""TDS 7.4 wire pieces for the test peer: packet types, token encodings and column values, as
SQL Server sends them."""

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
