#!/usr/bin/env python3
"""fenmarrow-tool import and the edit command import= as a user runs them, checked with ffprobe,
ffmpeg's own decode and the independent ".vid" reader of vidfile.py: the transcoded ".wmv" copy
(container, codecs, frame count), its naming beside the source, a ".wmv" taken as it stands, the
cancel that leaves no copy, audio clips whose samples equal ffmpeg's, the refused files (exit 1, no
project written) and a project of video and audio clips kept byte for byte by roundtrip."""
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
FFMPEG = ["ffmpeg", "-nostdin", "-loglevel", "error", "-y"]


def env():
    return dict(os.environ, QT_QPA_PLATFORM="offscreen", SUITE_REGISTRY_DIR=work("registry"),
                XDG_CACHE_HOME=work("cache"))


def run(*argv, timeout=300):
    return subprocess.run([ARGS.tool, *argv], capture_output=True, env=env(), timeout=timeout)


def work(*names):
    return os.path.join(ARGS.work, *names)


def folder(name):
    path = work(name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def fixture(name, *args):
    """Made once per run in the shared fixture folder."""
    path = work("fixtures", name)
    if not os.path.exists(path):
        os.makedirs(work("fixtures"), exist_ok=True)
        tmp = path + ".tmp" + os.path.splitext(name)[1]
        subprocess.run(FFMPEG + list(args) + [tmp], check=True)
        os.rename(tmp, path)
    return path


def clip_mp4():
    return fixture("clip.mp4", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-f", "lavfi", "-i",
                   "sine", "-t", "3", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac")


def probe(path, *entries):
    r = subprocess.run(["ffprobe", "-v", "error", *entries, "-of", "json", path], capture_output=True, check=True)
    return json.loads(r.stdout)


def ffmpeg_floats(path):
    r = subprocess.run(FFMPEG + ["-i", path, "-f", "f32le", "-"], capture_output=True, check=True)
    return struct.unpack(f"<{len(r.stdout) // 4}f", r.stdout)


def clips(vid):
    with open(vid, "rb") as f:
        return [t["clips"] for t in V.read(f.read())["tracks"]]


class Import(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for lib in (ARGS.ravelin, ARGS.engine, ARGS.wexbridge):
            subprocess.run([ARGS.regsvr, "-s", lib], check=True, env=env())

    def assert_refused(self, r, message, out):
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn(message, r.stderr.decode())
        self.assertFalse(os.path.exists(out))

    def test_video_is_transcoded_beside_the_source(self):
        d = folder("video")
        src = os.path.join(d, "clip.mp4")
        shutil.copy(clip_mp4(), src)
        out = os.path.join(d, "p.vid")
        r = run("import", src, out)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("progreso: 100%", r.stdout.decode())
        copy = os.path.join(d, "clip.wmv")
        info = probe(copy, "-show_entries", "format=format_name:stream=codec_name,width,height")
        self.assertEqual(info["format"]["format_name"], "asf")
        self.assertEqual(sorted(s["codec_name"] for s in info["streams"]), ["wmav2", "wmv2"])
        # The source's duration within one frame: 3 s at 25 frames per second.
        frames = probe(copy, "-count_frames", "-select_streams", "v", "-show_entries", "stream=nb_read_frames")
        self.assertLessEqual(abs(int(frames["streams"][0]["nb_read_frames"]) - 75), 1)
        tracks = clips(out)
        self.assertEqual(len(tracks[0]), 1)
        self.assertEqual(tracks[0][0]["path"], copy)
        self.assertEqual(tracks[0][0]["begin"], 0)
        self.assertLessEqual(abs(tracks[0][0]["end"] - 3 * S), S // 10)
        self.assertTrue(all(not t for t in tracks[1:]))
        self.assertEqual([n for n in os.listdir(d) if n.startswith(".")], [], "no partial file left")

    def test_copy_names_and_a_wmv_taken_as_it_stands(self):
        d = folder("names")
        src = os.path.join(d, "clip.mp4")
        shutil.copy(clip_mp4(), src)
        for name in ("clip.wmv", "clip (2).wmv"):
            open(os.path.join(d, name), "wb").close()
        out = os.path.join(d, "p.vid")
        self.assertEqual(run("import", src, out).returncode, 0)
        third = os.path.join(d, "clip (3).wmv")
        self.assertGreater(os.path.getsize(third), 0)
        self.assertEqual(os.path.getsize(os.path.join(d, "clip.wmv")), 0, "an existing name is never written")
        self.assertEqual(clips(out)[0][0]["path"], third)
        upper = os.path.join(d, "CLIP.WMV")
        shutil.copy(third, upper)
        before = sorted(os.listdir(d))
        out2 = os.path.join(d, "q.vid")
        r = run("import", upper, out2)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(sorted(os.listdir(d)), sorted(before + ["q.vid"]), "no transcode")
        self.assertEqual(clips(out2)[0][0]["path"], upper)

    def test_copy_goes_to_the_cache_folder_when_the_source_folder_refuses_it(self):
        d = folder("locked")
        src = os.path.join(d, "clip.mp4")
        shutil.copy(clip_mp4(), src)
        # Immutable for root (chattr), read-only for anyone else.
        locked = subprocess.run(["chattr", "+i", d], capture_output=True).returncode == 0
        if not locked:
            os.chmod(d, 0o555)
        try:
            if os.access(d, os.W_OK) and not locked:
                self.skipTest("the folder cannot be made unwritable here")
            out = work("locked.vid")
            r = run("import", src, out)
            self.assertEqual(r.returncode, 0, r.stderr)
            copy = work("cache", "Fenmarrow", "Imported", "clip.wmv")
            self.assertEqual(clips(out)[0][0]["path"], copy)
            info = probe(copy, "-show_entries", "format=format_name")
            self.assertEqual(info["format"]["format_name"], "asf")
            self.assertEqual(os.listdir(d), ["clip.mp4"])
        finally:
            if locked:
                subprocess.run(["chattr", "-i", d], check=True)
            else:
                os.chmod(d, 0o755)

    def test_cancel_leaves_no_copy(self):
        d = folder("cancel")
        src = fixture("long.mp4", "-f", "lavfi", "-i", "testsrc=size=640x480:rate=25", "-f", "lavfi", "-i",
                      "sine", "-t", "60", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac")
        shutil.copy(src, os.path.join(d, "long.mp4"))
        out = os.path.join(d, "l.vid")
        r = run("import", os.path.join(d, "long.mp4"), out, "--cancel-after", "0.2")
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("cancelado", r.stdout.decode())
        self.assertEqual(sorted(os.listdir(d)), ["long.mp4"])

    def test_audio_clips_hold_ffmpegs_samples(self):
        d = folder("audio")
        cases = [
            ("tone.flac", ["-f", "lavfi", "-i", "aevalsrc=0.5*sin(2*PI*440*t):s=44100:d=1.5", "-c:a", "flac",
                           "-sample_fmt", "s16"], 1),
            ("stereo.mp3", ["-f", "lavfi", "-i", "aevalsrc=0.4*sin(2*PI*440*t)|0.4*sin(2*PI*660*t):s=44100:d=2",
                            "-c:a", "libmp3lame", "-b:a", "128k"], 2),
        ]
        for name, args, channels in cases:
            with self.subTest(name):
                src = fixture(name, *args)
                out, raw = os.path.join(d, name + ".vid"), os.path.join(d, name + ".f32")
                r = run("import", src, out, "--audio-out", raw)
                self.assertEqual(r.returncode, 0, r.stderr)
                with open(raw, "rb") as f:
                    data = f.read()
                ours = struct.unpack(f"<{len(data) // 4}f", data)
                theirs = ffmpeg_floats(src)
                self.assertEqual(len(ours), len(theirs))
                self.assertLessEqual(max(abs(a - b) for a, b in zip(ours, theirs)), 1e-4)
                frames = len(theirs) // channels
                tracks = clips(out)
                self.assertEqual(len(tracks[1]), 1)
                self.assertTrue(all(not tracks[i] for i in (0, 2, 3, 4, 5, 6)))
                c = tracks[1][0]
                self.assertEqual(c["path"], src)
                self.assertEqual((c["begin"], c["end"]), (0, frames * S // 44100))
                if name.endswith(".mp3"):
                    # ffprobe's length after the encoder's start delay, within one MP3 frame.
                    st = probe(src, "-show_entries", "stream=duration,start_time")["streams"][0]
                    length = (float(st["duration"]) - float(st["start_time"])) * 44100
                    self.assertLessEqual(abs(length - frames), 1152)

    def test_refused_files(self):
        d = folder("refused")
        three = fixture("three.wav", "-f", "lavfi", "-i", "aevalsrc=0.1|0.2|0.3:s=48000:d=0.5", "-c:a", "pcm_s16le")
        text = os.path.join(d, "x.mp3")
        with open(text, "w") as f:
            f.write("Esto es texto, no sonido.\n")
        bad = os.path.join(d, "roto.mp4")
        with open(bad, "wb") as f:
            f.write(b"\x00\x00\x00\x18ftypmp42" + b"\xff" * 200)
        cases = [(three, "El formato de audio del archivo " + three + " no es compatible."),
                 (text, "El formato de audio del archivo " + text + " no es compatible."),
                 (bad, "El formato de vídeo del archivo " + bad + " no es compatible.")]
        for path, message in cases:
            with self.subTest(os.path.basename(path)):
                out = os.path.join(d, "o.vid")
                self.assert_refused(run("import", path, out), message, out)
        self.assertEqual(sorted(os.listdir(d)), ["roto.mp4", "x.mp3"], "no copy of a refused video")

    def test_a_transcode_failing_midway_is_reported_and_leaves_nothing(self):
        d = folder("midway")
        whole = fixture("faststart.mp4", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-f", "lavfi", "-i",
                        "sine", "-t", "10", "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac",
                        "-movflags", "+faststart")
        cut = os.path.join(d, "cortado.mp4")
        with open(whole, "rb") as f:
            data = f.read()
        with open(cut, "wb") as f:
            f.write(data[: len(data) // 2])  # the index is whole, the media data ends halfway
        out = os.path.join(d, "o.vid")
        r = run("import", cut, out)
        self.assert_refused(r, "El formato de vídeo del archivo " + cut + " no es compatible.", out)
        self.assertNotIn("cancelado", r.stdout.decode())
        self.assertEqual(os.listdir(d), ["cortado.mp4"], "neither the copy nor its partial file")

    def test_project_of_video_and_audio_clips_roundtrips(self):
        d = folder("project")
        src = os.path.join(d, "clip.mp4")
        shutil.copy(clip_mp4(), src)
        flac = fixture("tone.flac")
        mp3 = fixture("stereo.mp3")
        empty, edited, again = (os.path.join(d, n) for n in ("e.vid", "f.vid", "g.vid"))
        self.assertEqual(run("new", empty).returncode, 0)
        r = run("edit", empty, edited, "track=1", f"import={flac}", "track=2", f"import={mp3}", "track=3",
                f"cursor={5 * S}", f"import={flac}", "track=0", "cursor=0", f"import={src}")
        self.assertEqual(r.returncode, 0, r.stderr)
        tracks = clips(edited)
        self.assertEqual([len(t) for t in tracks], [1, 1, 1, 1, 0, 0, 0])
        self.assertEqual(tracks[0][0]["path"], os.path.join(d, "clip.wmv"))
        self.assertEqual(tracks[3][0]["begin"], 5 * S)
        self.assertEqual(tracks[3][0]["end"], 5 * S + 15 * S // 10)
        r = run("roundtrip", edited, again)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(edited, "rb") as a, open(again, "rb") as b:
            self.assertEqual(a.read(), b.read())


if __name__ == "__main__":
    p = argparse.ArgumentParser()
    for name in ("tool", "regsvr", "ravelin", "engine", "wexbridge", "work"):
        p.add_argument("--" + name, required=True)
    ARGS, rest = p.parse_known_args()
    shutil.rmtree(ARGS.work, ignore_errors=True)
    os.makedirs(ARGS.work)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
