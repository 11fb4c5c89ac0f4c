#!/usr/bin/env python3
"""Writes property streams of the controls from their published property maps, independently of
the controls' own code, for the round-trip tests: the strip page's meter, scale, knob and record
button (three 24x24 pictures made by ImageMagick), a ruler, a slider and a header.

usage: make_streams.py OUTDIR VERSION     (VERSION in hex, e.g. 0900 or 0710)
"""
import os
import struct
import subprocess
import sys

STD_PICTURE = bytes.fromhex("0452e30b918fce119de300aa004bb851")  # {0BE35204-8F91-11CE-9DE3-00AA004BB851}


def i16(v): return struct.pack("<h", v)
def i32(v): return struct.pack("<i", v)
def u32(v): return struct.pack("<I", v)
def i64(v): return struct.pack("<q", v)
def bool2(v): return b"\xff\xff" if v else b"\x00\x00"
def bool4(v): return b"\xff\xff\xff\xff" if v else b"\x00\x00\x00\x00"


def bstr(text):
    data = (text + "\0").encode("utf-16-le")
    return struct.pack("<H", 8) + u32(len(data)) + data


def colour(c):
    return struct.pack("<H", 19) + u32(c)


def picture(bmp):
    if bmp is None:
        return struct.pack("<H", 9) + bytes(16)
    return struct.pack("<H", 9) + STD_PICTURE + u32(0x746C) + u32(len(bmp)) + bmp


def head(version, cx, cy):
    return u32(version) + u32(cx) + u32(cy)


def bmp(outdir, name, colour_name):
    path = os.path.join(outdir, name + ".bmp")
    subprocess.run(["convert", "-size", "24x24", "xc:" + colour_name, "-type", "TrueColor", "BMP3:" + path],
                   check=True)
    with open(path, "rb") as f:
        return f.read()


def main():
    outdir, version = sys.argv[1], int(sys.argv[2], 16)
    os.makedirs(outdir, exist_ok=True)
    rec, rec_on, fx = bmp(outdir, "rec", "red"), bmp(outdir, "rec_on", "magenta"), bmp(outdir, "fx", "blue")
    streams = {
        # CLevelMeter: Position, Min, GreenMax, YellowMax, RedMax, Horizontal.
        "meter": head(version, 423, 3704) + i32(-60) + i32(-60) + i32(-20) + i32(-6) + i32(0) + bool2(False),
        # CAxisCtrl: Begin, End, Horizontal, Transparent, margins L R T B, Label, Logarithmic, Duplicates, Space.
        "scale": head(version, 635, 3704) + i32(-60) + i32(0) + bool4(False) + bool4(False) + i16(0) + i16(0)
        + i16(5) + i16(5) + bstr("dB") + bool4(False) + i32(2) + i32(10),
        # CKnobCtrl: Min, Max, Position, Exponent, Logarithmic, MinIsInfinity, MaxIsInfinity, UnitName.
        "knob": head(version, 1244, 1508) + i32(-41) + i32(12) + i32(0) + i16(0) + bool4(False) + bool4(True)
        + bool4(False) + bstr("dB"),
        # CExButton: BackColor, Picture, NormalState, HooverState, PushedState, LabelText, Mode, Enabled, ColorSet.
        "button": head(version, 635, 635) + colour(0x00A84A10) + picture(None) + picture(rec) + picture(rec_on)
        + picture(fx) + bstr("") + u32(2) + bool2(True) + i16(0),
        # CTimeLineCtrl: Begin, End, Transparent, UnitsPerSec, BeatsPerBar, SamplesPerBeat, Mode.
        "ruler": head(version, 18521, 794) + i64(0) + i64(100000000) + bool2(False) + i64(10000000) + i16(3)
        + i16(3) + i16(1),
        # CExSliderCtrl: Horizontal, Min, Max, Position, Exponent, Logarithmic, MinIsInfinity, MaxIsInfinity,
        # UnitName, LeftMargin, RightMargin, RulerTicks.
        "slider": head(version, 7937, 1587) + bool4(True) + i32(-100) + i32(0) + i32(-25) + i16(-1) + bool4(False)
        + bool4(True) + bool4(False) + bstr("dB") + i16(20) + i16(50) + i16(10),
        # CHeaderCtrl: HeaderTitle.
        "header": head(version, 10583, 1561) + bstr("Biblioteca"),
    }
    for name, data in streams.items():
        with open(os.path.join(outdir, name + ".bin"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
