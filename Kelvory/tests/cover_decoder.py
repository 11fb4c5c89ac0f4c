#!/usr/bin/env python3
"""Independent decoder of ".cover" / ".covtempl" files, written from the file layout alone.

Prints the same JSON shape as `kelvory-tool dump`: canvases with their objects, fields as
[name, value] pairs in stored order (a repeated name keeps its first place and takes the new
value), tracks.
"""
import json
import struct
import sys

CLASSES = {"CCanvas", "CDiscCanvas", "CBaseObject", "CRectangleObj", "CImageObj", "CTextObj", "CTrackInfo"}
BASES = {"CDiscCanvas": "CCanvas", "CRectangleObj": "CBaseObject", "CImageObj": "CBaseObject",
         "CTextObj": "CBaseObject"}
OBJECT_KINDS = {"CRectangleObj": 0, "CImageObj": 1, "CTextObj": 2}


class DecodeError(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.index = [None]  # index 0: null; entries: class name or "object"

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise DecodeError("end of data at %d (need %d)" % (self.pos, n))
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def i16(self):
        return struct.unpack("<h", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def count(self):
        n = self.i32()
        if n < 0 or n > len(self.data) - self.pos:
            raise DecodeError("bad count %d" % n)
        return n

    def string(self):
        wide = False
        n = self.u8()
        if n == 0xFF:
            w = self.u16()
            if w == 0xFFFE:
                wide = True
                n = self.u8()
                if n == 0xFF:
                    w = self.u16()
                    if w == 0xFFFE:
                        raise DecodeError("wide tag twice")
            if n == 0xFF:
                n = w if w < 0xFFFF else self.u32()
                if n == 0xFFFFFFFF:
                    raise DecodeError("64-bit length")
        if wide:
            return self.take(2 * n).decode("utf-16-le", errors="replace")
        return self.take(n).decode("utf-8", errors="replace")

    def record(self, wanted):
        tag = self.u16()
        if tag == 0xFFFF:
            self.u16()  # schema
            name = self.take(self.u16()).decode("latin-1")
            if name not in CLASSES:
                raise DecodeError("unknown class " + name)
            self.index.append(name)
        else:
            ob = self.u32() if tag == 0x7FFF else ((tag & 0x8000) << 16) | (tag & 0x7FFF)
            if not ob & 0x80000000:
                raise DecodeError("null record or object reference")
            i = ob & 0x7FFFFFFF
            if i == 0 or i >= len(self.index) or self.index[i] in (None, "object"):
                raise DecodeError("bad class index %d" % i)
            name = self.index[i]
        if name != wanted and BASES.get(name) != wanted:
            raise DecodeError("%s where %s was expected" % (name, wanted))
        self.index.append("object")
        return name


def read_object(r):
    cls = r.record("CBaseObject")
    kind = r.i16()
    if OBJECT_KINDS.get(cls) != kind:
        raise DecodeError("%s with kind %d" % (cls, kind))
    left, top, right, bottom = struct.unpack("<4i", r.take(16))
    o = {"class": cls, "kind": kind, "rect": [left, top, right, bottom]}
    if cls == "CRectangleObj":
        o["pen"] = r.i32()
        o["fill"] = r.i32()
    elif cls == "CImageObj":
        o["path"] = r.string()
    else:
        o["text"] = r.string()
        o["color"] = r.i32()
        o["align"] = r.i32()
        f = struct.unpack("<5i8B32H", r.take(92))
        units = list(f[13:])
        units[31] = 0
        face = ""
        for u in units:
            if u == 0:
                break
            face += chr(u)
        names = ["height", "width", "escapement", "orientation", "weight", "italic", "underline", "strikeout",
                 "charset", "outprecision", "clipprecision", "quality", "pitchandfamily"]
        font = dict(zip(names, f[:13]))
        font["face"] = face.encode("utf-16-le", "surrogatepass").decode("utf-16-le", errors="replace")
        font["faceunits"] = units
        o["font"] = font
    return o


def read_canvas(r):
    cls = r.record("CCanvas")
    kind = r.i16()
    if kind not in (0, 1, 2, 3) or (kind == 3) != (cls == "CDiscCanvas"):
        raise DecodeError("%s with kind %d" % (cls, kind))
    width, height = struct.unpack("<2i", r.take(8))
    guides = [r.i32() for _ in range(r.count())]
    objects = [read_object(r) for _ in range(r.count())]
    c = {"class": cls, "kind": kind, "width": width, "height": height, "guides": guides, "objects": objects}
    if cls == "CDiscCanvas":
        c["hole"] = r.i32()
    return c


def decode(data):
    r = Reader(data)
    canvases = []
    for _ in range(r.count()):
        c = read_canvas(r)
        if any(x["kind"] == c["kind"] for x in canvases):
            raise DecodeError("two canvases of kind %d" % c["kind"])
        canvases.append(c)
    fields = {}
    for _ in range(r.count()):
        name = r.string()
        fields[name] = r.string()
    tracks = []
    for _ in range(r.count()):
        r.record("CTrackInfo")
        tracks.append({"title": r.string(), "artist": r.string(), "playtime": r.string()})
    return {"canvases": canvases, "fields": [[k, v] for k, v in fields.items()], "tracks": tracks}


def read_hex(path):
    with open(path) as f:
        return bytes.fromhex(" ".join(line.split("#")[0] for line in f))


if __name__ == "__main__":
    path = sys.argv[1]
    data = read_hex(path) if path.endswith(".hex") else open(path, "rb").read()
    try:
        print(json.dumps(decode(data), ensure_ascii=False, indent=1))
    except DecodeError as e:
        print("cover_decoder: %s: %s" % (path, e), file=sys.stderr)
        sys.exit(1)
