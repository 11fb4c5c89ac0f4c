#!/usr/bin/env python3
"""Checks `kelvory-tool` against the independent decoder (cover_decoder.py) and the XML fixtures
against Python's own XML parser.

For every hand-made fixture, every file the tool writes (roundtrips, imports, the sample cover)
the decoder's JSON must equal `kelvory-tool dump`, and a roundtrip must reproduce the bytes.
"""
import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cover_decoder  # noqa: E402

failures = []


def fail(msg):
    failures.append(msg)
    print("FAIL: " + msg)


def tool(*args, ok=True):
    p = subprocess.run([TOOL, *args], capture_output=True)
    if ok and p.returncode != 0:
        fail("kelvory-tool %s: exit %d: %s" % (" ".join(args), p.returncode, p.stderr.decode(errors="replace")))
    return p


def compare(path):
    data = open(path, "rb").read()
    try:
        ours = cover_decoder.decode(data)
    except cover_decoder.DecodeError as e:
        fail("%s: independent decoder: %s" % (path, e))
        return None
    p = tool("dump", path)
    if p.returncode != 0:
        return None
    theirs = json.loads(p.stdout.decode())
    if ours != theirs:
        fail("%s: dump differs from the independent decoder" % path)
    back = path + ".back"
    tool("roundtrip", path, back)
    if os.path.exists(back) and open(back, "rb").read() != data:
        # Forms our writer never produces come back in its own form, with the same content.
        if "legacy" not in os.path.basename(path):
            fail("%s: roundtrip changed the bytes" % path)
        elif cover_decoder.decode(open(back, "rb").read()) != ours:
            fail("%s: roundtrip changed the content" % path)
    return ours


def xml_expectation(path):
    raw = open(path, "rb").read()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        text = raw.decode("cp1252")
    if text.startswith("<?xml"):
        text = text[text.index("?>") + 2:]
    root = ET.fromstring(text)
    if root.tag != "discinfo":
        return {}, []
    fields = {}
    for f in root.findall("field"):
        if "name" in f.attrib:
            fields[f.attrib["name"]] = " ".join((f.text or "").split())
    tracks = []
    lists = root.findall("tracklist")
    if lists:
        for t in lists[0].findall("track"):
            def text_of(tag):
                e = t.find(tag)
                return " ".join((e.text or "").split()) if e is not None else ""
            tracks.append({"title": text_of("title"), "artist": text_of("artist"), "playtime": text_of("playtime")})
    return fields, tracks


SETS = {
    "cd": [(3, 11700, 11700, [0, 4750]), (2, 13800, 11800, [600, 13200]), (0, 12100, 12100, []),
           (1, 12100, 12100, [])],
    "dvd": [(3, 11700, 11700, [0, 4750]), (2, 27300, 18300, [12950, 14350]), (0, 12500, 17500, []),
            (1, 12500, 17500, [])],
}


def main():
    global TOOL
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    TOOL = a.tool
    shutil.rmtree(a.work, ignore_errors=True)
    os.makedirs(a.work)

    for hexfile in sorted(glob.glob(os.path.join(a.data, "*.cover.hex"))):
        path = os.path.join(a.work, os.path.basename(hexfile)[:-4])
        open(path, "wb").write(cover_decoder.read_hex(hexfile))
        compare(path)

    sample = os.path.join(a.work, "sample.cover")
    tool("sample", sample)
    compare(sample)

    # xmllint agrees on which fixtures are well-formed XML as they stand: the CP1252 file without
    # an encoding declaration is not (it is imported through the fallback), the broken one is not.
    for xml in sorted(glob.glob(os.path.join(a.data, "*.xml"))):
        name = os.path.basename(xml)
        wellformed = subprocess.run(["xmllint", "--noout", xml], capture_output=True).returncode == 0
        if wellformed != (name not in ("cp1252.xml", "broken.xml")):
            fail("%s: xmllint says well-formed=%s" % (name, wellformed))

    for xml in sorted(glob.glob(os.path.join(a.data, "*.xml"))):
        name = os.path.basename(xml)
        if name == "broken.xml":
            if tool("import", xml, os.path.join(a.work, "broken.cover"), ok=False).returncode == 0:
                fail("broken.xml was imported")
            continue
        fields, tracks = xml_expectation(xml)
        for set_name, canvases in SETS.items():
            out = os.path.join(a.work, "%s-%s.cover" % (name, set_name))
            tool("import", "--set", set_name, xml, out)
            got = compare(out)
            if got is None:
                continue
            shape = [(c["kind"], c["width"], c["height"], c["guides"]) for c in got["canvases"]]
            if shape != canvases:
                fail("%s: %s set has canvases %s" % (out, set_name, shape))
            if dict(got["fields"]) != fields:
                fail("%s: fields %s, XML has %s" % (out, got["fields"], fields))
            if got["tracks"] != tracks:
                fail("%s: tracks %s, XML has %s" % (out, got["tracks"], tracks))

    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
