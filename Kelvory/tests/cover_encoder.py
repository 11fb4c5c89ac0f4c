#!/usr/bin/env python3
"""Independent encoder of ".cover" files, written from the file layout alone: the drawing and
printing tests describe their covers as Python data and write them with this.

A cover is a list of canvases; each canvas is a dict with kind, width, height, guides, hole (disc
only) and objects; each object a dict with class ("rect", "image", "text") and its fields.
"""
import struct

CD = {"disc": (11700, 11700), "inlay": (13800, 11800), "front": (12100, 12100), "back": (12100, 12100)}
KINDS = {"front": 0, "back": 1, "inlay": 2, "disc": 3}


class Writer:
    def __init__(self):
        self.out = bytearray()
        self.classes = {}
        self.count = 1

    def i16(self, v):
        self.out += struct.pack("<h", v)

    def i32(self, v):
        self.out += struct.pack("<i", v)

    def string(self, s):
        units = s.encode("utf-16-le")
        n = len(units) // 2
        self.out += b"\xff" + struct.pack("<H", 0xFFFE)
        if n < 255:
            self.out += bytes([n])
        else:
            self.out += b"\xff" + struct.pack("<H", n)
        self.out += units

    def record(self, cls):
        if cls in self.classes:
            self.out += struct.pack("<H", 0x8000 | self.classes[cls])
        else:
            self.out += struct.pack("<HHH", 0xFFFF, 1, len(cls)) + cls.encode("latin-1")
            self.classes[cls] = self.count
            self.count += 1
        self.count += 1


def font(height=12, escapement=0, weight=400, italic=0, face="Arial"):
    units = [ord(c) for c in face][:31]
    units += [0] * (32 - len(units))
    return struct.pack("<5i8B32H", height, 0, escapement, escapement, weight, italic, 0, 0, 0, 0, 0, 0, 0, *units)


def write_object(w, o):
    cls = {"rect": "CRectangleObj", "image": "CImageObj", "text": "CTextObj"}[o["class"]]
    w.record(cls)
    w.i16({"rect": 0, "image": 1, "text": 2}[o["class"]])
    w.out += struct.pack("<4i", *o["rect"])
    if o["class"] == "rect":
        w.i32(o.get("pen", 0))
        w.i32(o.get("fill", 0))
    elif o["class"] == "image":
        w.string(o["path"])
    else:
        w.string(o["text"])
        w.i32(o.get("color", 0))
        w.i32(o.get("align", 0))
        w.out += font(o.get("height", 12), o.get("escapement", 0), o.get("weight", 400), 0, o.get("face", "Arial"))


def encode(canvases, fields=(), tracks=()):
    w = Writer()
    w.i32(len(canvases))
    for c in canvases:
        kind = KINDS[c["kind"]]
        width, height = c.get("size", CD[c["kind"]])
        w.record("CDiscCanvas" if kind == 3 else "CCanvas")
        w.i16(kind)
        w.out += struct.pack("<2i", width, height)
        guides = c.get("guides", [])
        w.i32(len(guides))
        for g in guides:
            w.i32(g)
        w.i32(len(c.get("objects", [])))
        for o in c.get("objects", []):
            write_object(w, o)
        if kind == 3:
            w.i32(c.get("hole", 2200))
    w.i32(len(fields))
    for name, value in fields:
        w.string(name)
        w.string(value)
    w.i32(len(tracks))
    for t in tracks:
        w.record("CTrackInfo")
        for s in t:
            w.string(s)
    return bytes(w.out)
