#!/usr/bin/env python3
"""Checks `kelvory-tool render` and `kelvory-tool print --pdf` with independent tools: the
covers are written by the independent encoder, PDFs are read with poppler (pdfinfo, pdftotext
-bbox, pdftoppm) and pictures with our own small PNG reader, never with the program's code.

Units: the page's positions in millimetres from its top-left corner; 1 pt = 25.4 / 72 mm.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests"))
import cover_encoder as enc  # noqa: E402
import images  # noqa: E402
from checklib import failures, finish  # noqa: E402,F401

PT = 72 / 25.4


def fail(msg):
    failures.append(msg)
    print("FAIL: " + msg)


def check(cond, msg):
    if not cond:
        fail(msg)
    return cond


def near(value, expected, tol, what):
    return check(abs(value - expected) <= tol, "%s: %.2f, expected %.2f +- %.2f" % (what, value, expected, tol))


def tool(*args, ok=True):
    p = subprocess.run([TOOL, *args], capture_output=True, env=ENV)
    if ok and p.returncode != 0:
        fail("kelvory-tool %s: exit %d: %s" % (" ".join(args), p.returncode, p.stderr.decode(errors="replace")))
    return p


def cover(name, canvases, fields=()):
    path = os.path.join(WORK, name + ".cover")
    with open(path, "wb") as f:
        f.write(enc.encode(canvases, fields))
    return path


def text(rect, s, **kw):
    return dict({"class": "text", "rect": rect, "text": s}, **kw)


def black_square():
    return {"class": "rect", "rect": [0, 0, 11700, -11700], "pen": -1, "fill": 0}


def words(pdf):
    out = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, check=True).stdout.decode(errors="replace")
    found = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', out):
        found.append((m.group(5), [float(m.group(i)) for i in range(1, 5)]))
    return found


def word(pdf, w):
    for name, box in words(pdf):
        if name == w:
            return box
    fail("%s: no word %r in %s" % (pdf, w, [n for n, _ in words(pdf)]))
    return None


def same_positions(direct, other, label):
    """Every word of the direct PDF is drawn at the same place in the other PDF (compared on
    rasters, so the other PDF's text may be glyph drawings)."""
    a, b = raster(direct, 100), raster(other, 100)
    ppp = 100 / 72  # pixels per point
    for name, box in words(direct):
        region = [int(box[0] * ppp) - 12, int(box[1] * ppp) - 12, int(box[2] * ppp) + 12, int(box[3] * ppp) + 12]
        da, db = a.dark_box(*region), b.dark_box(*region)
        if check(da and db, "%s: %r drawn in only one PDF" % (label, name)):
            check(all(abs(x - y) <= 2 for x, y in zip(da, db)), "%s: %r at %s px, directly at %s" % (label, name, db, da))


def raster(pdf, dpi, gray=True):
    base = pdf[:-4] + "-%d" % dpi
    subprocess.run(["pdftoppm", "-r", str(dpi), "-singlefile"] + (["-gray"] if gray else []) + [pdf, base], check=True,
                   stderr=subprocess.DEVNULL)
    return images.read_pnm(base + (".pgm" if gray else ".ppm"))


def page_size(pdf):
    out = subprocess.run(["pdfinfo", pdf], capture_output=True, check=True).stdout.decode()
    pages = int(re.search(r"Pages:\s+(\d+)", out).group(1))
    m = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", out)
    return pages, float(m.group(1)), float(m.group(2))


def print_pdf(src, name, *extra):
    out = os.path.join(WORK, name + ".pdf")
    tool("print", src, "--pdf", out, *extra)
    return out


# -- the page: default record and the Avery preset ---------------------------------------------

def check_page(pdf, layout, label, size_tolerance=0.01, text_layer=True):
    """layout: inlay, front (page mm of the canvas's corner) and whether the disc is printed.
    text_layer: the PDF keeps its text as text (a spooler's PDF may hold it as glyph drawings)."""
    pages, w, h = page_size(pdf)
    check(pages == 1, "%s: %d pages" % (label, pages))
    near(w, 595.28, size_tolerance, label + ": page width")
    near(h, 841.89, size_tolerance, label + ": page height")
    ix, iy = layout["inlay"]
    box = word(pdf, "Inlay") if text_layer else None
    if box:
        near(box[0], (ix + 10) * PT, 1.5, label + ": inlay text x")
        near(box[1], (iy + 15) * PT, 1.5, label + ": inlay text top")
    if "front" in layout:
        fx, fy = layout["front"]
        box = word(pdf, "Folleto") if text_layer else None
        if box:
            near(box[0], (fx + 10) * PT, 1.5, label + ": booklet text x")
            near(box[1], (fy + 10) * PT, 1.5, label + ": booklet text top")
    img = raster(pdf, 254)  # 10 pixels per millimetre
    disc = layout["disc"]
    cx, cy = (25 + 58.5) * 10, (25 + 58.5) * 10
    probes = [("disc centre", cx, cy, False), ("ring", cx + 400, cy, disc), ("ring above", cx, cy - 400, disc),
              ("square corner", 280, 280, False), ("square corner right", 1420 - 30, 280, False)]
    for what, x, y, dark in probes:
        check((img.gray(int(x), int(y)) < 60) == dark, "%s: %s at (%d, %d) px is %d" % (label, what, x, y, img.gray(int(x), int(y))))


LAYOUT_COVER = [{"kind": "disc", "objects": [black_square()]},
                {"kind": "inlay", "objects": [text([1000, -1500, 12000, -5000], "Inlay", height=12)]},
                {"kind": "front", "objects": [text([1000, -1000, 11000, -5000], "Folleto", height=12)]}]


def test_page_layouts():
    src = cover("layouts", LAYOUT_COVER)
    check_page(print_pdf(src, "default"), {"inlay": (25, 150), "disc": True}, "default record")
    avery = print_pdf(src, "avery", "--preset", "Avery J8434 - Inserciones de CD")
    check_page(avery, {"inlay": (36, 155), "front": (59.5, 24), "disc": False}, "Avery preset")
    check("Folleto" not in [n for n, _ in words(print_pdf(src, "default2"))], "the default record prints a booklet")
    return src


# -- text lines and orientations ----------------------------------------------------------------

def test_blank_line_keeps_its_height():
    src = cover("blank", [{"kind": "inlay", "objects": [text([1000, -1000, 12000, -9000], "A\n\nB", height=12)]}])
    pdf = print_pdf(src, "blank")
    a, b = word(pdf, "A"), word(pdf, "B")
    if a and b:
        near(b[1] - a[1], 24.0, 1.0, '"B" below "A" (two 12 pt lines)')


BOX = [1000, -1000, 9000, -9000]  # 80 x 80 mm from (10 mm, 10 mm) of the canvas


def band_check(img, px_per_mm, origin_mm, orientation, align, label):
    """The dark pixels of "HHHH" lie where the reference points put them: against the edge the
    lines start from, and at the start, middle or end of the reading direction."""
    ox, oy = origin_mm
    L, T, R, B = [(v + d) * px_per_mm for v, d in ((ox + 10, 0), (oy + 10, 0), (ox + 90, 0), (oy + 90, 0))]
    box = img.dark_box(int(L) - 5, int(T) - 5, int(R) + 5, int(B) + 5)
    if not check(box is not None, label + ": no text drawn"):
        return
    l, t, r, b = box
    mm = lambda v: v / px_per_mm  # noqa: E731
    stack = {0: ("top", t - T), 900: ("right", R - r), 1800: ("bottom", B - b), 2700: ("left", l - L)}[orientation]
    check(0.2 <= mm(stack[1]) <= 3.0, "%s: %s gap %.2f mm" % (label, stack[0], mm(stack[1])))
    # start, end: the text's extent along the reading direction, measured from the edge where
    # reading starts; hi: the box's length in that direction.
    start, end, hi = {0: (l - L, r - L, R - L), 900: (t - T, b - T, B - T),
                      1800: (R - r, R - l, R - L), 2700: (B - b, B - t, B - T)}[orientation]
    if align == 0:
        check(mm(start) <= 1.5 and mm(start) >= -0.2, "%s: starts %.2f mm from its edge" % (label, mm(start)))
    elif align == 2:
        check(-0.2 <= mm(hi - end) <= 1.5, "%s: ends %.2f mm before the far edge" % (label, mm(hi - end)))
    else:
        check(abs(mm((start + end) / 2 - hi / 2)) <= 1.5, "%s: centre off by %.2f mm" % (label, mm((start + end) / 2 - hi / 2)))


def test_orientations():
    for orientation in (0, 900, 1800, 2700):
        for align in (0, 1, 2):
            label = "orientation %d align %d" % (orientation, align)
            src = cover("o%d-a%d" % (orientation, align),
                        [{"kind": "front", "objects": [text(BOX, "HHHH", height=24, escapement=orientation, align=align)]}])
            png = os.path.join(WORK, "o%d-a%d.png" % (orientation, align))
            if tool("render", src, "--canvas", "front", png).returncode == 0:
                band_check(images.read_png(png), 96 / 25.4, (0, 0), orientation, align, "render " + label)
            pdf = print_pdf(src, "o%d-a%d" % (orientation, align), "--preset", "Avery J8434 - Inserciones de CD")
            band_check(raster(pdf, 96), 96 / 25.4, (59.5, 24), orientation, align, "print " + label)
            if orientation == 0:
                box = word(pdf, "HHHH")
                if box:
                    x0 = (59.5 + 10) * PT
                    expect = {0: x0, 2: (59.5 + 90) * PT - (box[2] - box[0]),
                              1: (59.5 + 50) * PT - (box[2] - box[0]) / 2}[align]
                    near(box[0], expect, 1.5, "pdftotext " + label + " x")
                    near(box[1], (24 + 10) * PT, 1.5, "pdftotext " + label + " top")


def test_missing_picture():
    path = "/no/such/folder/foto.jpg"
    src = cover("missing", [{"kind": "inlay", "objects": [{"class": "image", "rect": [0, 0, 13800, -3000], "path": path}]}])
    pdf = print_pdf(src, "missing")
    out = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, check=True).stdout.decode()
    check("Archivo de imagen de origen que falta: " + path in out, "placeholder text missing: %r" % out)
    img = raster(pdf, 96, gray=False)
    ppm = 96 / 25.4
    red = img.count(lambda p: p[0] > 180 and p[1] < 100 and p[2] < 100,
                    int(25 * ppm), int(150 * ppm), int(163 * ppm), int(180 * ppm))
    check(red > 50, "placeholder text is not red (%d red pixels)" % red)


def test_pictures():
    """A two-colour picture stretched over its rectangle on paper, and mirrored when the
    rectangle runs right to left or bottom to top."""
    png = os.path.join(WORK, "two colours.png")
    images.write_png(png, 2, 2, [[(255, 0, 0), (0, 0, 255)], [(0, 255, 0), (255, 255, 0)]])
    red, blue, green, yellow = (255, 0, 0), (0, 0, 255), (0, 255, 0), (255, 255, 0)
    cases = [("plain", [1000, -1000, 5000, -5000], (red, blue, green)),
             ("right to left", [5000, -1000, 1000, -5000], (blue, red, yellow)),
             ("bottom to top", [1000, -5000, 5000, -1000], (green, yellow, red))]
    for name, rect, (top_left, top_right, bottom_left) in cases:
        src = cover("picture-" + name.replace(" ", "-"),
                    [{"kind": "inlay", "objects": [{"class": "image", "rect": rect, "path": png}]}])
        img = raster(print_pdf(src, "picture-" + name.replace(" ", "-")), 100, gray=False)
        ppm = 100 / 25.4
        at = lambda x_mm, y_mm: img.pixel(int((25 + x_mm) * ppm), int((150 + y_mm) * ppm))  # noqa: E731
        for what, (x, y), want in (("top left", (15, 15), top_left), ("top right", (45, 15), top_right),
                                   ("bottom left", (15, 45), bottom_left)):
            got = at(x, y)
            check(all(abs(a - b) < 40 for a, b in zip(got, want)), "picture %s: %s is %s, expected %s" % (name, what, got, want))
        check(at(5, 15) == (255, 255, 255) and at(55, 15) == (255, 255, 255), "picture %s drawn outside its rectangle" % name)


# -- render -------------------------------------------------------------------------------------

def test_render():
    src = cover("render", [
        {"kind": "disc", "objects": [black_square()]},
        {"kind": "front", "objects": [{"class": "rect", "rect": [2540, -2540, 5080, -7620], "pen": -1, "fill": 0},
                                      text([6000, -11000, 11000, -6000], "Arriba", height=20)]}])
    sizes = {}
    for zoom in ("1", "1.2"):
        png = os.path.join(WORK, "front-%s.png" % zoom)
        if tool("render", src, "--canvas", "front", "--zoom", zoom, png).returncode != 0:
            return
        img = images.read_png(png)
        sizes[zoom] = img
    one, big = sizes["1"], sizes["1.2"]
    near(one.width, 121 * 96 / 25.4, 1, "zoom 1 width")
    near(big.width, one.width * 1.2, 1, "zoom 1.2 width")
    near(big.height, one.height * 1.2, 1, "zoom 1.2 height")
    r1, r2 = one.dark_box(0, 0, 210, 320), big.dark_box(0, 0, 250, 380)
    if check(r1 and r2, "rectangle not drawn"):
        check(r1[:2] == [96, 96] and r1[2:] == [191, 287], "zoom 1 rectangle at %s" % r1)
        for a, b in zip(r1, r2):
            near(b, a * 1.2, 1.5, "zoom 1.2 rectangle edge")
    up = one.dark_box(int(60 * 96 / 25.4), int(60 * 96 / 25.4), one.width, int(110 * 96 / 25.4))
    check(up is not None, "text in a box dragged upward is invisible")
    png = os.path.join(WORK, "disc.png")
    tool("render", src, "--canvas", "disc", "--dpi", "100", png)
    disc = images.read_png(png)
    c = disc.width // 2
    for what, x, y, dark in (("centre", c, c, False), ("ring", c + 157, c, True), ("corner", 8, 8, False),
                             ("corner", disc.width - 8, disc.height - 8, False)):
        check((disc.gray(x, y) < 60) == dark, "render disc %s at (%d, %d): %d" % (what, x, y, disc.gray(x, y)))
    check(tool("render", src, "--canvas", "inlay", png, ok=False).returncode == 1, "render of a missing canvas")


def test_refusals(good):
    damaged = os.path.join(WORK, "damaged.cover")
    data = open(good, "rb").read()
    with open(damaged, "wb") as f:
        f.write(data[:len(data) // 2])
    garbage = os.path.join(WORK, "garbage.cover")
    with open(garbage, "wb") as f:
        f.write(b"\xff\xff\x01\x00\x07\x00CBogus!" + bytes(40))
    for src in (damaged, garbage, os.path.join(WORK, "absent.cover")):
        for cmd in (["render", src, "--canvas", "disc"], ["print", src, "--pdf"]):
            out = os.path.join(WORK, "refused." + ("png" if cmd[0] == "render" else "pdf"))
            p = tool(*cmd, out, ok=False)
            check(p.returncode == 1, "%s %s: exit %d" % (cmd[0], src, p.returncode))
            check(p.stderr.strip() != b"", "%s %s: no message" % (cmd[0], src))
            check(not os.path.exists(out), "%s %s: wrote %s" % (cmd[0], src, out))
            check(not [n for n in os.listdir(WORK) if ".part-" in n], "a partial file was left")
    check(tool("print", good, "--pdf", os.path.join(WORK, "x.pdf"), "--preset", "Nadie", ok=False).returncode == 1,
          "an unknown preset is refused")
    check(tool("render", good, "--canvas", "disco", os.path.join(WORK, "x.png"), ok=False).returncode == 2,
          "a wrong canvas name is a usage error")


def setup(tool_path, work, env):
    global TOOL, WORK, ENV
    TOOL, WORK, ENV = tool_path, work, env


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
    ENV.pop("CUPS_SERVER", None)
    ENV["CUPS_SERVER"] = "/nonexistent/cups.sock"  # no default printer: the record keeps A4
    src = test_page_layouts()
    test_blank_line_keeps_its_height()
    test_orientations()
    test_missing_picture()
    test_pictures()
    test_render()
    test_refusals(src)
    return finish(WORK, "all print and render checks passed")


if __name__ == "__main__":
    sys.exit(main())
