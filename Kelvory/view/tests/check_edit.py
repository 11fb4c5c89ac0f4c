#!/usr/bin/env python3
"""Checks `kelvory-tool edit`, which drives the cover view with mouse, keyboard and command
steps, by reading the saved covers back with the independent decoder (never the program's
reader). Pixels are 96 dpi client pixels at zoom 1 and scroll 0, so a pixel p is
trunc(p * 2540 / 96) hundredths of a millimetre, with y negated.
"""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "print", "tests"))
import cover_decoder as dec  # noqa: E402
import cover_encoder as enc  # noqa: E402
import images  # noqa: E402
from checklib import check, finish  # noqa: E402



def units(p):
    return int(p * 2540 / 96)  # truncation toward zero for positive p


def rect_of(x1, y1, x2, y2):
    return [units(x1), -units(y1), units(x2), -units(y2)]


class Run:
    counter = 0

    def __init__(self, src, *steps, ok=True):
        Run.counter += 1
        self.out = os.path.join(WORK, "out%d.cover" % Run.counter)
        p = subprocess.run([TOOL, "edit", src, self.out, *steps], capture_output=True, env=ENV)
        self.rc = p.returncode
        self.stderr = p.stderr.decode(errors="replace")
        self.stdout = p.stdout.decode(errors="replace")
        if ok and not check(self.rc == 0, "edit %s: exit %d: %s" % (" ".join(steps), self.rc, self.stderr)):
            self.cover = None
            return
        self.cover = dec.decode(open(self.out, "rb").read()) if self.rc == 0 else None

    def objects(self, kind=3):
        return [c for c in self.cover["canvases"] if c["kind"] == kind][0]["objects"]

    def depths(self):
        words = self.stdout.split()
        return int(words[1]), int(words[3])


def new_cd():
    path = os.path.join(WORK, "cd.cover")
    with open(path, "wb") as f:
        f.write(enc.encode([{"kind": k} for k in ("front", "back", "inlay", "disc")]))
    return path


def test_creation(cd):
    r = Run(cd, "canvas=3", "mode=rect", "drag=100,100:200,150")
    objs = r.objects()
    check(len(objs) == 1 and objs[0]["class"] == "CRectangleObj", "one rectangle added: %s" % objs)
    check(objs[0]["rect"] == [2645, -2645, 5291, -3968], "rectangle from the press and release: %s" % objs[0]["rect"])
    check(objs[0]["pen"] == 0 and objs[0]["fill"] == 0xFFFFFF, "new rectangle colours: %s" % objs[0])

    # Texts sized from their text on a click: one line is one cell of 12 pt (423 units) high;
    # the same word twice is twice as wide; two lines are twice as high.
    sizes = {}
    for name, answer in (("one", "Hola"), ("twice", "HolaHola"), ("lines", "Hola\\nHola")):
        r = Run(cd, "mode=text", "text=" + answer, "click=300,300")
        objs = r.objects()
        if not check(len(objs) == 1 and objs[0]["class"] == "CTextObj", "%s: one text added" % name):
            continue
        left, top, right, bottom = objs[0]["rect"]
        check(left == units(300) and top == -units(300), "%s: text placed at the click: %s" % (name, objs[0]["rect"]))
        sizes[name] = (right - left, top - bottom)
        check(r.depths() == (1, 0), "%s: one undo step: %s" % (name, r.stdout))
    if len(sizes) == 3:
        w, h = sizes["one"]
        check(h == 12 * 2540 // 72, "one line is one 12 pt cell high: %d" % h)
        check(w > 0, "the text has a width")
        check(abs(sizes["twice"][0] - 2 * w) <= 2 and sizes["twice"][1] == h, "twice the text, twice the width: %s" % sizes)
        check(sizes["lines"] == (w, 2 * h), "two lines, twice the height: %s" % sizes)
    r = Run(cd, "mode=text", "cancel", "click=300,300", "canvas=3", "mode=rect", "drag=10,10:20,20")
    check(len(r.objects()) == 1 and r.depths() == (1, 0), "a cancelled text adds nothing: %s %s" % (r.objects(), r.stdout))

    picture = os.path.join(WORK, "p300x150.png")
    images.write_png(picture, 300, 150, [[(200, 30, 30)] * 300] * 150)
    r = Run(cd, "mode=image", "image=" + picture, "click=100,100")
    objs = r.objects()
    if check(len(objs) == 1 and objs[0]["class"] == "CImageObj", "one image added"):
        left, top, right, bottom = objs[0]["rect"]
        check((right - left, top - bottom) == (2540, 1270), "300 x 150 px at 300 dpi is 25.4 x 12.7 mm: %s" % objs[0]["rect"])
        check(objs[0]["path"] == picture, "the chosen path is stored")
    r = Run(cd, "mode=image", "cancel", "image=" + picture, "click=100,100")
    check(r.objects() == [] and r.depths() == (0, 0), "a cancelled picture adds nothing")


def two_rects(cd):
    """A: 100,100-200,150 and B: 300,100-400,150 on the disc, nothing selected. The undo history
    is not saved, so runs on this file start with empty undo and redo lists."""
    return Run(cd, "mode=rect", "drag=100,100:200,150", "mode=rect", "drag=300,100:400,150").out


def test_selection(cd):
    src = two_rects(cd)
    a0, b0 = rect_of(100, 100, 200, 150), rect_of(300, 100, 400, 150)
    # Both selected by a band, A deselected by Ctrl-click, a drag on B moves only B.
    r = Run(src, "drag=50,50:450,200", "click=150,120+ctrl", "drag=350,120:360,130")
    a, b = (o["rect"] for o in r.objects())
    dx, dy = units(360) - units(350), -units(130) + units(120)
    check(a == a0, "the Ctrl-clicked rectangle stays: %s" % a)
    check(b == [b0[0] + dx, b0[1] + dy, b0[2] + dx, b0[3] + dy], "the other one moves: %s" % b)
    # Shift keeps the selection: both move.
    r = Run(src, "click=150,120", "click=350,120+shift", "drag=150,120:160,120")
    a, b = (o["rect"] for o in r.objects())
    check(a[0] == a0[0] + dx and b[0] == b0[0] + dx, "Shift-click adds to the selection: %s %s" % (a, b))

    # A band one way or the other selects the same: only A, moved by the arrow.
    forward = Run(src, "drag=50,50:250,180", "key=Right")
    backward = Run(src, "drag=250,180:50,50", "key=Right")
    check(forward.cover == backward.cover, "a band from bottom-right selects what one from top-left does")
    a, b = (o["rect"] for o in forward.objects())
    check(a == [a0[0] + 26, a0[1], a0[2] + 26, a0[3]] and b == b0, "the arrow moves the selection one pixel: %s" % a)
    check(forward.depths() == (1, 0), "the arrow is one undo step: %s" % forward.stdout)

    # Each arrow direction, and undo puts the selection back.
    for key, d in (("Left", (-26, 0)), ("Right", (26, 0)), ("Up", (0, 26)), ("Down", (0, -26))):
        r = Run(src, "click=150,120", "key=" + key)
        a = r.objects()[0]["rect"]
        check(a == [a0[0] + d[0], a0[1] + d[1], a0[2] + d[0], a0[3] + d[1]], "key %s: %s" % (key, a))
        u = Run(src, "click=150,120", "key=" + key, "undo")
        check(u.objects()[0]["rect"] == a0 and u.depths() == (0, 1), "undo after %s: %s" % (key, u.stdout))
    # Nothing selected: no undo step; a click on empty canvas clears the selection without one.
    r = Run(src, "key=Left", "click=150,120", "click=600,400", "key=Left")
    check(r.objects()[0]["rect"] == a0 and r.depths() == (0, 0), "arrows with nothing selected add no step: %s" % r.stdout)


def test_inside_out(cd):
    src = two_rects(cd)
    # Select A, drag its bottom-right handle (200,150) past the top-left corner.
    r = Run(src, "click=150,120", "drag=200,150:60,80")
    a = r.objects()[0]["rect"]
    check(a[0] > a[2] and a[1] < a[3], "the rectangle is inside out: %s" % a)
    # Deselect, then a click inside the normalised rectangle finds it again (the arrow moves it).
    r = Run(r.out, "click=600,400", "click=80,90", "key=Right")
    b = r.objects()[0]["rect"]
    check(b == [a[0] + 26, a[1], a[2] + 26, a[3]], "an inside-out rectangle is still hit: %s" % b)
    # And a band finds it too.
    r = Run(src, "click=150,120", "drag=200,150:60,80", "click=600,400", "drag=55,75:70,85", "key=Down")
    check(r.objects()[0]["rect"][1] == a[1] - 26, "an inside-out rectangle is caught by a band")


def test_commands(cd):
    src = two_rects(cd)
    for steps, what in ((["cmd=32809"], "nothing selected"), (["cmd=32826", "cmd=32810"], "two selected")):
        r = Run(src, *steps, ok=False)
        check(r.rc == 1 and not os.path.exists(r.out), "stacking refused with %s: %d %s" % (what, r.rc, r.stderr))
    r = Run(src, "cmd=57637", ok=False)
    check(r.rc == 1 and "57637" in r.stderr, "paste refused with an empty clipboard: %s" % r.stderr)
    # One selected: to the front and back.
    r = Run(src, "click=150,120", "cmd=32809")
    check([o["rect"] for o in r.objects()] == [rect_of(300, 100, 400, 150), rect_of(100, 100, 200, 150)],
          "bring to front moves A to the tail")
    # Copy, paste twice: 10 and 20 mm right and below; cut removes; delete and the Delete key.
    r = Run(src, "click=150,120", "cmd=57634", "cmd=57637", "cmd=57637")
    rects = [o["rect"] for o in r.objects()]
    a0 = rect_of(100, 100, 200, 150)
    check(len(rects) == 4 and rects[2] == [a0[0] + 1000, a0[1] - 1000, a0[2] + 1000, a0[3] - 1000], "pasted copies: %s" % rects)
    r = Run(src, "click=150,120", "key=Delete")
    check(len(r.objects()) == 1 and r.depths() == (1, 0), "the Delete key deletes the selection")
    r = Run(src, "cmd=32826", "cmd=57635", "cmd=57637")
    check(len(r.objects()) == 2, "cut and paste puts both back")
    r = Run(src, "canvas=0", "mode=rect", "drag=10,10:20,20")
    check(len(r.objects(0)) == 1 and len(r.objects(3)) == 2, "canvas=0 draws on the front booklet")
    r = Run(src, "cmd=32772", "cmd=32826", "key=Delete")
    check(len(r.objects(3)) == 2, "the front canvas command switches the canvas")
    r = Run(src, "cmd=99999", ok=False)
    check(r.rc == 1, "an unknown command fails")


def test_properties(cd):
    src = two_rects(cd)
    # Build a redo step, then cancel the properties dialog: both depths stay.
    r = Run(src, "mode=rect", "drag=500,100:600,150", "undo", "cancel", "dblclick=150,120")
    check(r.depths() == (0, 1), "a cancelled properties dialog keeps undo and redo: %s" % r.stdout)
    r = Run(src, "mode=rect", "drag=500,100:600,150", "undo", "dblclick=150,120")
    check(r.depths() == (1, 0), "OK takes one step and clears redo: %s" % r.stdout)
    r = Run(src, "mode=rect", "drag=500,100:600,150", "undo", "click=150,120", "cmd=32801", "redo", ok=False)
    check(r.rc == 1, "after the command's OK there is nothing to redo")
    # Two texts on top of each other: the front-most one is edited, and it is the one selected.
    texts = Run(cd, "mode=text", "text=Abajo", "drag=100,100:300,200", "mode=text", "text=Arriba",
                "drag=150,120:350,220").out
    r = Run(texts, "text=Nuevo", "dblclick=200,150", "key=Right")
    back, front = r.objects()
    check(back["text"] == "Abajo" and front["text"] == "Nuevo", "the front-most text is edited: %s %s" % (back["text"], front["text"]))
    check(front["rect"][0] == units(150) + 26 and back["rect"][0] == units(100), "and it is the one selected")
    # A picture's properties choose a new file.
    pic = os.path.join(WORK, "p2.png")
    images.write_png(pic, 10, 10, [[(0, 0, 0)] * 10] * 10)
    r = Run(cd, "mode=image", "image=" + pic, "drag=100,100:200,200", "image=/nonexistent.png", "dblclick=150,150")
    check(r.objects()[0]["path"] == "/nonexistent.png", "the picture's path is replaced on OK")


def main():
    global TOOL, WORK, ENV
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    TOOL, WORK = a.tool, a.work
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    ENV = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=WORK)
    cd = new_cd()
    test_creation(cd)
    test_selection(cd)
    test_inside_out(cd)
    test_commands(cd)
    test_properties(cd)
    return finish(WORK, "all edit checks passed")


if __name__ == "__main__":
    sys.exit(main())
