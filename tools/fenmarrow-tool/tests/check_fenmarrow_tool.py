#!/usr/bin/env python3
"""fenmarrow-tool as a user runs it, checked against the independent ".vid" reader and writer of
vidfile.py: the new project's exact bytes, dump, roundtrip byte for byte, refused files (exit 1,
one line on stderr, no output written) and save failures."""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vidfile as V  # noqa: E402

ARGS = None
S = 10_000_000  # one second in 100-ns units


def run(*argv):
    runtime = os.path.join(ARGS.work, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SUITE_REGISTRY_DIR=os.path.join(ARGS.work, "registry"),
               XDG_RUNTIME_DIR=runtime)
    return subprocess.run([ARGS.tool, *argv], capture_output=True, env=env, timeout=120)


def work(name):
    return os.path.join(ARGS.work, name)


def write(name, data):
    path = work(name)
    with open(path, "wb") as f:
        f.write(data)
    return path


def clip(path, begin, end, crop_begin, crop_end, transition=0):
    return {"path": path, "begin": begin, "end": end, "crop_begin": crop_begin, "crop_end": crop_end,
            "transition": transition}


def rich_tracks(wmv_a, wmv_b, empty_chain=4):
    t = V.new_project_tracks()
    t[0] = V.track("video", 120, "Pista de vídeo",
                   [clip(wmv_a, 0, 3 * S, S // 2, 3 * S + S // 2, 101), clip(wmv_b, 5 * S, 6 * S, 0, S // 4, 0)],
                   gain=0.5)
    t[2] = V.track("audio", 60, "x" * 255, gain=1.75, effects=bytes(range(56)))  # 60-byte chain
    t[3] = V.track("audio", 77, "Pista de audio 3", effects=empty_chain)
    t[4] = V.track("audio", 60, "ñandú " + "y" * 248, gain=0.0)  # 254 bytes
    t[6] = V.track("audio", 10000, "z" * 65534, gain=2.0)
    return t


class FenmarrowTool(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for server in (ARGS.ravelin, ARGS.controls):
            subprocess.run([ARGS.regsvr, "-s", server], check=True,
                           env=dict(os.environ, SUITE_REGISTRY_DIR=work("registry")))
        cls.wmv_a = work("clip a.wmv")
        cls.wmv_b = work("clipb.WMV")
        for p in (cls.wmv_a, cls.wmv_b):
            if not os.path.exists(p):
                subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                "testsrc=d=2:s=64x48:r=10", "-c:v", "wmv2", "-f", "asf", p], check=True)

    def assert_refused(self, r):
        self.assertEqual(r.returncode, 1, r.stderr)
        lines = r.stderr.decode().strip().splitlines()
        self.assertEqual(len(lines), 1, r.stderr)

    def test_new_writes_the_table_bytes(self):
        out = work("new.vid")
        r = run("new", out)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out, "rb") as f:
            data = f.read()
        self.assertEqual(data, V.project(V.new_project_tracks()))
        d = V.read(data)
        self.assertEqual([t["title"] for t in d["tracks"]],
                         ["Pista de vídeo"] + [f"Pista de audio {i}" for i in range(1, 7)])
        self.assertEqual([f for f in os.listdir(ARGS.work) if f.startswith("new.vid.")], [])

    def test_dump_agrees_with_the_independent_reader(self):
        data = V.project(rich_tracks(self.wmv_a, self.wmv_b))
        path = write("rich-dump.vid", data)
        r = run("dump", path)
        self.assertEqual(r.returncode, 0, r.stderr)
        ours = json.loads(r.stdout)
        theirs = V.read(data)
        self.assertEqual(ours["tracks"][3]["effects"], "")  # an empty chain has no key
        theirs["tracks"][3]["effects"] = ""
        self.assertEqual(ours, theirs)

    def test_roundtrip_keeps_every_byte(self):
        src = write("rich.vid", V.project(rich_tracks(self.wmv_a, self.wmv_b)))
        out = work("rich-out.vid")
        r = run("roundtrip", src, out)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out, "rb") as f:
            got = f.read()
        # The empty chain (size 4) reads back without the key and is written as 0.
        self.assertEqual(got, V.project(rich_tracks(self.wmv_a, self.wmv_b, empty_chain=None)))
        # A second pass is stable.
        r = run("roundtrip", out, work("rich-out2.vid"))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(work("rich-out2.vid"), "rb") as f:
            self.assertEqual(f.read(), got)

    def test_roundtrip_converts_utf16_titles_and_drops_missing_clips(self):
        t = V.new_project_tracks()
        t[1] = V.track("audio", 60, "Música ♫", wide_title=True)
        t[0] = V.track("video", 120, "Pista de vídeo",
                       [clip(work("gone.wmv"), 0, S, 0, S), clip(self.wmv_a, 2 * S, 3 * S, 0, S, 7)])
        src = write("wide.vid", V.project(t))
        out = work("wide-out.vid")
        r = run("roundtrip", src, out)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("gone.wmv", r.stderr.decode())
        with open(out, "rb") as f:
            d = V.read(f.read())
        self.assertEqual(d["tracks"][1]["title"], "Música ♫")
        self.assertEqual(d["tracks"][0]["clips"], [clip(self.wmv_a, 2 * S, 3 * S, 0, S, 7)])

    def test_refused_files(self):
        good = V.project(rich_tracks(self.wmv_a, self.wmv_b))
        base = V.new_project_tracks()
        one_clip = list(base)
        one_clip[0] = V.track("video", 120, "v", [clip(self.wmv_a, 0, S, 0, S)])
        clip_file = V.project(one_clip)
        clip_at = clip_file.index(self.wmv_a.encode()) - 1
        bad_type = bytearray(V.project(base))
        bad_type[4] = 0
        huge_chain = bytearray(V.project(base))
        huge_chain[20:24] = struct.pack("<I", 0xFFFFFFF0)
        long_string = bytearray(V.project(base))
        long_string[32:35] = struct.pack("<BH", 0xFF, 0xF000)
        cases = {
            "six tracks": V.project(base[:6]),
            "eight tracks": V.project(base + [base[1]]),
            "count says 7, six present": V.project(base[:6], count=7),
            "empty": b"",
            "inside the count": b"\x07\x00",
            "inside a type": V.project(base)[:10],
            "inside the chain": good[:good.index(bytes(range(20)))],
            "inside a title": V.project(base)[:40],
            "inside a clip path": clip_file[:clip_at + 5],
            "inside a clip's times": clip_file[:clip_at + 1 + len(self.wmv_a.encode()) + 12],
            "chain size 0xFFFFFFF0": bytes(huge_chain),
            "string beyond the end": bytes(long_string),
            "unknown track type": bytes(bad_type),
            "end before begin": V.project([V.track("video", 120, "v", [clip(self.wmv_a, S, 0, 0, S)])] + base[1:]),
            "crop end before crop begin": V.project([V.track("video", 120, "v", [clip(self.wmv_a, 0, S, S, 0)])]
                                                    + base[1:]),
            "height 0": V.project([V.track("video", 0, "v")] + base[1:]),
            "height 10001": V.project([V.track("video", 10001, "v")] + base[1:]),
            "clip count beyond the end": V.project(base)[:-4] + struct.pack("<I", 1000000),
        }
        for name, data in cases.items():
            with self.subTest(name):
                path = write("bad.vid", data)
                out = work("bad-out.vid")
                if os.path.exists(out):
                    os.remove(out)
                self.assert_refused(run("dump", path))
                self.assert_refused(run("roundtrip", path, out))
                self.assertFalse(os.path.exists(out))

    def test_failures_name_the_file(self):
        new = work("for-fail.vid")
        self.assertEqual(run("new", new).returncode, 0)
        cases = [
            (("dump", work("missing.vid")), "missing.vid"),
            (("roundtrip", work("missing.vid"), work("x.vid")), "missing.vid"),
            (("new", work("no-such-dir/out.vid")), "no-such-dir/out.vid"),
            (("roundtrip", new, work("no-such-dir/out.vid")), "no-such-dir/out.vid"),
        ]
        for argv, named in cases:
            with self.subTest(argv[0]):
                r = run(*argv)
                self.assert_refused(r)
                self.assertIn(named, r.stderr.decode())
        for argv in [(), ("new",), ("dump", "a", "b"), ("frob", "x")]:
            with self.subTest(argv=argv):
                self.assertEqual(run(*argv).returncode, 2)

    def test_failed_save_leaves_no_temporary(self):
        blocker = work("keep-dir")
        os.makedirs(os.path.join(blocker, "inside"), exist_ok=True)
        r = run("new", blocker)  # a folder in the way of the rename
        self.assert_refused(r)
        self.assertTrue(os.path.isdir(os.path.join(blocker, "inside")))
        self.assertEqual([f for f in os.listdir(ARGS.work) if f.startswith("keep-dir.")], [])


class FenmarrowEdit(unittest.TestCase):
    """The view's editing commands through `edit` (the view offscreen with the real multitrack
    control, rack and ruler), read back with the independent reader."""

    @classmethod
    def setUpClass(cls):
        FenmarrowTool.setUpClass.__func__(cls)

    def edit(self, src, *commands, ok=True):
        out = work("edited.vid")
        if os.path.exists(out):
            os.remove(out)
        r = run("edit", src, out, *commands)
        if not ok:
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertEqual(len(r.stderr.decode().strip().splitlines()), 1, r.stderr)
            self.assertFalse(os.path.exists(out))
            return None
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(out, "rb") as f:
            return f.read()

    def one_clip_project(self):
        t = V.new_project_tracks()
        t[0] = V.track("video", 120, "Pista de vídeo", [clip(self.wmv_a, 10 * S, 20 * S, 5 * S, 15 * S, 3)])
        return write("one-clip.vid", V.project(t))

    def clips(self, data, track):
        return V.read(data)["tracks"][track]["clips"]

    def test_split_undo_redo(self):
        src = self.one_clip_project()
        with open(src, "rb") as f:
            original = f.read()
        split = self.edit(src, "track=0", "cursor=120000000", "split")
        self.assertEqual(self.clips(split, 0), [clip(self.wmv_a, 10 * S, 12 * S, 5 * S, 7 * S, 3),
                                                clip(self.wmv_a, 12 * S, 20 * S, 7 * S, 15 * S, 3)])
        self.assertEqual(self.edit(src, "track=0", "cursor=120000000", "split", "undo"), original)
        self.assertEqual(self.edit(src, "track=0", "cursor=120000000", "split", "undo", "redo"), split)

    def test_cut_and_delete_are_undoable(self):
        src = self.one_clip_project()
        with open(src, "rb") as f:
            original = f.read()
        for command in ("cut", "delete"):
            with self.subTest(command):
                self.assertEqual(self.clips(self.edit(src, "select=0:0", command), 0), [])
                self.assertEqual(self.edit(src, "select=0:0", command, "undo"), original)
        moved = self.edit(src, "select=0:0", "cut", "cursor=30000000", "paste")
        self.assertEqual(self.clips(moved, 0), [clip(self.wmv_a, 3 * S, 13 * S, 5 * S, 15 * S, 3)])
        self.assertEqual(self.edit(src, "select=0:0", "cut", "cursor=30000000", "paste", "undo", "undo"), original)

    def test_paste_shifts_and_skips(self):
        t = [V.track("video", 60, f"V{i}") for i in range(7)]
        t[2] = V.track("video", 60, "V2", [clip(self.wmv_a, 4 * S, 6 * S, 0, 2 * S)])
        t[4] = V.track("video", 60, "V4", [clip(self.wmv_b, 5 * S, 7 * S, S, 3 * S, 9)])
        src = write("all-video.vid", V.project(t))
        got = self.edit(src, "select=2:0,4:0", "copy", "track=5", "cursor=100000000", "paste")
        d = V.read(got)["tracks"]
        self.assertEqual(d[5]["clips"], [clip(self.wmv_a, 10 * S, 12 * S, 0, 2 * S)])
        self.assertEqual([len(x["clips"]) for x in d], [0, 0, 1, 0, 1, 1, 0])
        # A video clip pasted on an audio track is skipped.
        src2 = self.one_clip_project()
        got = self.edit(src2, "select=0:0", "copy", "track=1", "paste")
        self.assertEqual([len(x["clips"]) for x in V.read(got)["tracks"]], [1, 0, 0, 0, 0, 0, 0])

    def test_goto_and_disabled_commands(self):
        src = self.one_clip_project()
        got = self.edit(src, "goto-end", "track=0", "select=0:0", "copy", "paste")
        self.assertEqual(self.clips(got, 0)[1], clip(self.wmv_a, 20 * S, 30 * S, 5 * S, 15 * S, 3))
        got = self.edit(src, "goto-end", "goto-start", "select=0:0", "copy", "cursor=250000000", "paste")
        self.assertEqual(self.clips(got, 0)[1]["begin"], 25 * S)
        refused = [
            ("split outside a clip", ["cursor=50000000", "split"]),
            ("split on the clip's begin", ["cursor=100000000", "split"]),
            ("split on a missing track", ["track=9", "cursor=120000000", "split"]),
            ("paste with an empty clipboard", ["paste"]),
            ("paste on a missing track", ["select=0:0", "copy", "track=7", "paste"]),
            ("undo with an empty stack", ["undo"]),
            ("redo with an empty stack", ["redo"]),
            ("copy with nothing selected", ["copy"]),
            ("a clip that does not exist", ["select=0:1"]),
            ("an unknown command", ["frob"]),
            ("a malformed cursor", ["cursor=12s"]),
        ]
        for name, commands in refused:
            with self.subTest(name):
                self.edit(src, *commands, ok=False)

if __name__ == "__main__":
    p = argparse.ArgumentParser()
    p.add_argument("--tool", required=True)
    p.add_argument("--regsvr", required=True)
    p.add_argument("--ravelin", required=True)
    p.add_argument("--controls", required=True)
    p.add_argument("--work", required=True)
    ARGS, rest = p.parse_known_args()
    shutil.rmtree(ARGS.work, ignore_errors=True)
    os.makedirs(ARGS.work)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
