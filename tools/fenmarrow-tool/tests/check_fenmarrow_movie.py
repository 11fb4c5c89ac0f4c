#!/usr/bin/env python3
"""fenmarrow-tool formats, export, effects and the effect and transition edit commands, checked
with ffprobe, ffmpeg's decoded frames, Python's wave reader and an effect-chain reader of our own
written from the value's layout (class identifier, index, then our settings blocks, which begin
with their byte count and version)."""
import argparse
import json
import os
import struct
import subprocess
import sys
import unittest
import uuid
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vidfile as V  # noqa: E402

ARGS = None
S = 10_000_000
ECHO = "69DF091E-0575-4931-AFDC-816641662D7B"
OPTIMIZER = "B563B2E1-6858-4CAD-B9F1-A01F48A9AF98"
NAMES = ["Eco", "Reverberación", "Ecualizador", "Optimizador"]
CLASSES = [ECHO, "B790B5E6-3972-4A95-BDF2-15FF9989D978", "1E4B9A96-D0FE-44E6-BCD7-89B8DED593A4", OPTIMIZER]
# Format index -> (profile, video codec or None, audio codec) for the export of every format.
FORMATS = {0: (0, "mpeg2video", "mp2"), 1: (0, "h264", "aac"), 2: (0, "h264", "aac"), 3: (5, "h264", "aac"),
           4: (0, "h264", "aac"), 5: (0, "mpeg4", "aac"), 6: (0, "wmv2", "wmav2"), 7: (0, None, "pcm_s16le"),
           8: (0, None, "aac")}


def work(name):
    return os.path.join(ARGS.work, name)


def env():
    return dict(os.environ, QT_QPA_PLATFORM="offscreen", SUITE_REGISTRY_DIR=work("registry"),
                XDG_DATA_HOME=work("data"), XDG_CONFIG_HOME=work("config"), HOME=work("home"),
                SDL_AUDIODRIVER="dummy")


def run(*argv):
    return subprocess.run([ARGS.tool, *argv], capture_output=True, env=env(), timeout=300)


def clip(path, begin, end):
    return {"path": path, "begin": begin, "end": end, "crop_begin": 0, "crop_end": end - begin, "transition": 0}


def write_project(name, tracks):
    path = work(name)
    with open(path, "wb") as f:
        f.write(V.project(tracks))
    return path


def write_wav(name, samples, rate=44100):
    path = work(name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))
    return path


def read_wav(path):
    with wave.open(path) as w:
        n, ch = w.getnframes(), w.getnchannels()
        data = struct.unpack("<%dh" % (n * ch), w.readframes(n))
        return w.getframerate(), ch, [data[i::ch] for i in range(ch)]


def probe(path, *entries):
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-show_entries", ",".join(entries), "-of", "json",
                          path], capture_output=True, check=True).stdout
    return json.loads(out)


def decode_chain(value):
    """Our own reader of a chain value: the size, then per entry class, index and a settings block
    whose first u32 is its byte count."""
    (total,) = struct.unpack_from("<I", value, 0)
    assert total == len(value), (total, len(value))
    pos, entries = 4, []
    while pos < total:
        clsid = str(uuid.UUID(bytes_le=value[pos:pos + 16])).upper()
        (index,) = struct.unpack_from("<i", value, pos + 16)
        (count, version) = struct.unpack_from("<IH", value, pos + 20)
        settings = value[pos + 20:pos + 20 + count]
        floats = list(struct.unpack_from("<%df" % ((count - 6) // 4), settings, 6))
        entries.append({"class": clsid, "index": index, "version": version, "values": floats,
                        "settings": settings.hex()})
        pos += 20 + count
    assert pos == total
    return entries


def frame_means(path, at, width, height):
    raw = subprocess.run(["ffmpeg", "-v", "error", "-ss", str(at), "-i", path, "-frames:v", "1", "-f", "rawvideo",
                          "-pix_fmt", "rgb24", "-"], capture_output=True, check=True).stdout
    assert len(raw) == width * height * 3

    def mean(x0, x1):
        r = b = n = 0
        for y in range(height):
            row = y * width * 3
            for x in range(x0, x1):
                r += raw[row + 3 * x]
                b += raw[row + 3 * x + 2]
                n += 1
        return r / n, b / n
    return mean(0, width), mean(0, width // 2), mean(width // 2, width)


def setUpModule():
    os.makedirs(work("data"), exist_ok=True)
    for lib in (ARGS.ravelin, ARGS.wexbridge, ARGS.effects, ARGS.engine, ARGS.record):
        subprocess.run([ARGS.regsvr, "-s", lib], check=True, env=env())
    for colour in ("red", "blue"):
        path = work(colour + ".wmv")
        if not os.path.exists(path):
            subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            "color=%s:s=160x120:r=25:d=4" % colour, "-c:v", "wmv2", "-f", "asf", path], check=True)
    if not os.path.exists(work("tone.wav")):
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=44100:d=7", work("tone.wav")], check=True)


def two_clip_tracks():
    t = V.new_project_tracks()
    t[0] = V.track("video", 120, "Pista de vídeo", [clip(work("red.wmv"), 0, 4 * S), clip(work("blue.wmv"), 3 * S, 7 * S)])
    t[1] = V.track("audio", 60, "Pista de audio 1", [clip(work("tone.wav"), 0, 7 * S)])
    return t


def impulse_project(name, effects=None):
    samples = [0] * (3 * 44100)
    samples[44100] = 20000
    t = V.new_project_tracks()
    t[1] = V.track("audio", 60, "Pista de audio 1", [clip(write_wav("impulse.wav", samples), 0, 3 * S)],
                   effects=effects)
    return write_project(name, t)


class Formats(unittest.TestCase):
    def test_one_line_per_format_with_its_profiles(self):
        r = run("formats")
        self.assertEqual(r.returncode, 0, r.stderr)
        lines = [line.split("\t") for line in r.stdout.decode().splitlines()]
        self.assertEqual([int(f[0]) for f in lines], list(range(9)))
        self.assertEqual([f[2] for f in lines], ["mpeg", "mp4", "flv", "3gp", "mov", "avi", "wmv", "wav", "m4a"])
        for f in lines:
            self.assertGreaterEqual(len(f), 4, f)


class ExportEveryFormat(unittest.TestCase):
    """The two-clip project in each of the nine formats (slow)."""

    def test_each_format_has_its_codecs_size_rate_and_duration(self):
        project = write_project("two-clips.vid", two_clip_tracks())
        r = run("formats")
        extensions = [line.split("\t")[2] for line in r.stdout.decode().splitlines()]
        for fmt, (profile, vcodec, acodec) in FORMATS.items():
            with self.subTest(format=fmt):
                out = work("every.%s" % extensions[fmt])
                if os.path.exists(out):
                    os.remove(out)
                r = run("export", project, out, "--format", str(fmt), "--profile", str(profile),
                        "--size", "320x240", "--fps", "25")
                self.assertEqual(r.returncode, 0, r.stderr)
                info = probe(out, "stream=codec_type,codec_name,width,height,r_frame_rate,nb_read_frames,duration,"
                             "sample_rate")
                streams = {s["codec_type"]: s for s in info["streams"]}
                self.assertEqual(streams["audio"]["codec_name"], acodec)
                if vcodec:
                    v = streams["video"]
                    self.assertEqual((v["codec_name"], v["width"], v["height"], v["r_frame_rate"]),
                                     (vcodec, 320, 240, "25/1"))
                    self.assertLessEqual(abs(int(v["nb_read_frames"]) - 175), 1)
                else:
                    self.assertNotIn("video", streams)
                    self.assertAlmostEqual(float(streams["audio"]["duration"]), 7.0, delta=0.04)


class Export(unittest.TestCase):
    def test_fade_mixes_both_clips_and_wipe_1_splits_the_frame(self):
        project = write_project("fade.vid", two_clip_tracks())
        wiped = work("wipe.vid")
        r = run("edit", project, wiped, "track=0", "transition=0:1")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(wiped, "rb") as f:
            self.assertEqual([c["transition"] for c in V.read(f.read())["tracks"][0]["clips"]], [1, 0])
        for name, source in (("fade", project), ("wipe", wiped)):
            out = work(name + ".mp4")
            r = run("export", source, out, "--format", "1", "--profile", "0", "--size", "160x120", "--fps", "25")
            self.assertEqual(r.returncode, 0, r.stderr)
            whole, left, right = frame_means(out, 3.5, 160, 120)
            if name == "fade":
                self.assertGreater(whole[0], 60)  # red and blue both clearly present
                self.assertGreater(whole[1], 60)
                self.assertAlmostEqual(left[0], right[0], delta=10)
            else:
                self.assertGreater(abs(left[0] - right[0]), 150)
                self.assertGreater(abs(left[1] - right[1]), 150)

    def test_echo_repeats_the_impulse_and_without_it_that_place_is_silent(self):
        plain = impulse_project("impulse.vid")
        with_echo = work("impulse-echo.vid")
        r = run("edit", plain, with_echo, "track=1", "effect-add=Eco")
        self.assertEqual(r.returncode, 0, r.stderr)
        for source, echo in ((plain, False), (with_echo, True)):
            out = work("impulse-%d.wav" % echo)
            r = run("export", source, out, "--format", "7", "--profile", "0")
            self.assertEqual(r.returncode, 0, r.stderr)
            rate, _, channels = read_wav(out)
            left = channels[0]
            first = max(range(rate - 100, rate + 100), key=lambda i: abs(left[i]))
            second = max(range(first + rate // 4 - 50, first + rate // 4 + 50), key=lambda i: abs(left[i]))
            if echo:
                self.assertEqual(second - first, rate // 4)
                self.assertAlmostEqual(left[second] / left[first], 0.5, delta=0.02)
            else:
                self.assertEqual(left[second], 0)

    def test_optimizer_keeps_a_loud_tone_below_minus_1_dbfs(self):
        t = V.new_project_tracks()
        loud = [int(32000 * ((i // 50) % 2 * 2 - 1)) for i in range(2 * 44100)]  # a full-scale square
        t[1] = V.track("audio", 60, "a", [clip(write_wav("loud.wav", loud), 0, 2 * S)])
        project = write_project("loud.vid", t)
        optimized = work("loud-opt.vid")
        self.assertEqual(run("edit", project, optimized, "track=1", "effect-add=Optimizador").returncode, 0)
        out = work("loud.wav.out.wav")
        r = run("export", optimized, out, "--format", "7", "--profile", "0")
        self.assertEqual(r.returncode, 0, r.stderr)
        _, _, channels = read_wav(out)
        ceiling = 32768 * 10 ** (-1 / 20)
        self.assertLess(max(abs(s) for c in channels for s in c), ceiling)
        self.assertGreater(max(abs(s) for s in channels[0]), 20000)

    def test_refused_values_and_a_refused_file_leave_nothing(self):
        project = write_project("refused.vid", two_clip_tracks())
        cases = [
            (["--size", "5000x576"], "entre 64 y 2048"),
            (["--size", "0x576"], "entre 64 y 2048"),
            (["--size", "321x240"], "par"),
            (["--fps", "31"], "entre 5 y 30"),
            (["--fps", "0"], "entre 5 y 30"),
        ]
        for extra, message in cases:
            with self.subTest(extra=extra):
                out = work("refused.mp4")
                r = run("export", project, out, "--format", "1", "--profile", "0", *extra)
                self.assertEqual(r.returncode, 1)
                self.assertIn(message, r.stderr.decode())
                self.assertFalse(os.path.exists(out))
        out = work("no-such-folder/out.mp4")
        r = run("export", project, out, "--format", "1", "--profile", "0", "--size", "160x120")
        self.assertEqual(r.returncode, 1)
        self.assertIn("Fenmarrow no puede guardar el archivo out.mp4", r.stderr.decode())
        self.assertFalse(os.path.exists(out))


class EffectChains(unittest.TestCase):
    def test_chain_written_by_effect_add_reads_entry_by_entry(self):
        project = impulse_project("chain.vid")
        edited = work("chain-edited.vid")
        r = run("edit", project, edited, "track=1", "effect-add=Eco", "effect-add=Optimizador",
                "effect-add=Ecualizador", "effect-remove=1", "effect-preset=0:Eco largo")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(edited, "rb") as f:
            value = bytes.fromhex(V.read(f.read())["tracks"][1]["effects"])
        entries = decode_chain(value)
        self.assertEqual([(e["class"], e["index"]) for e in entries], [(ECHO, 0), (CLASSES[2], 2)])
        self.assertEqual(entries[0]["version"], 1)
        self.assertEqual([round(v, 4) for v in entries[0]["values"]], [500.0, 0.5, 0.5])
        self.assertEqual(entries[1]["values"], [0.0] * 10)
        r = run("effects", edited)
        self.assertEqual(r.returncode, 0, r.stderr)
        listed = json.loads(r.stdout)
        self.assertEqual([t["track"] for t in listed], list(range(7)))
        self.assertEqual(listed[1]["effects"],
                         [{"name": NAMES[e["index"]], "class": "{%s}" % e["class"], "index": e["index"],
                           "settings": e["settings"]} for e in entries])
        # Undo takes the last change back.
        undone = work("chain-undone.vid")
        self.assertEqual(run("edit", edited, undone, "track=1", "effect-remove=0", "undo").returncode, 0)
        with open(undone, "rb") as f:
            self.assertEqual(bytes.fromhex(V.read(f.read())["tracks"][1]["effects"]), value)

    def test_unreadable_chains_fail_naming_track_and_entry(self):
        echo = uuid.UUID(ECHO).bytes_le + struct.pack("<i", 0) + struct.pack("<IHfff", 18, 1, 250, 0.4, 0.5)
        unknown = uuid.UUID("01234567-89AB-CDEF-0123-456789ABCDEF").bytes_le + struct.pack("<i", 0) + \
            struct.pack("<IHfff", 18, 1, 250, 0.4, 0.5)
        index9 = uuid.UUID(ECHO).bytes_le + struct.pack("<i", 9) + struct.pack("<IHfff", 18, 1, 250, 0.4, 0.5)
        cut = uuid.UUID(ECHO).bytes_le + struct.pack("<i", 0) + struct.pack("<IHf", 18, 1, 250)
        cases = [("unknown class second", echo + unknown, "efecto 2", "desconocida"),
                 ("index 9", index9, "efecto 1", "índice 9"),
                 ("cut short inside a settings block", echo + cut, "efecto 2", "Eco")]
        for what, body, entry, reason in cases:
            with self.subTest(what):
                project = impulse_project("bad.vid", effects=body)
                r = run("effects", project)
                self.assertEqual(r.returncode, 1)
                message = r.stderr.decode()
                self.assertIn("pista 1, " + entry, message)
                self.assertIn(reason, message)
                out = work("bad.wav")
                r = run("export", project, out, "--format", "7", "--profile", "0")
                self.assertEqual(r.returncode, 1)
                self.assertIn("pista 1, " + entry, r.stderr.decode())
                self.assertFalse(os.path.exists(out))


def soxi(flag, path):
    return subprocess.run(["soxi", flag, path], capture_output=True, check=True).stdout.decode().strip()


class Recording(unittest.TestCase):
    SINE = "record-input=lavfi:sine=frequency=1000:sample_rate=48000"

    def test_recording_is_kept_as_a_clip_at_the_cursor_and_undone(self):
        project = write_project("record.vid", V.new_project_tracks())
        target = work("rec.wav")
        for undo in (False, True):
            with self.subTest(undo=undo):
                if os.path.exists(target):
                    os.remove(target)
                out = work("recorded-%d.vid" % undo)
                r = run("edit", project, out, "track=2", "cursor=0", self.SINE, "record-format=48000:24:1",
                        "record=2:" + target, *(["undo"] if undo else []))
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual((soxi("-r", target), soxi("-c", target), soxi("-b", target)), ("48000", "1", "24"))
                self.assertLessEqual(abs(int(soxi("-s", target)) - 2 * 48000), 1024)
                with open(out, "rb") as f:
                    clips = V.read(f.read())["tracks"][2]["clips"]
                if undo:
                    self.assertEqual(clips, [])
                else:
                    self.assertEqual([(c["path"], c["begin"]) for c in clips], [(target, 0)])
                    self.assertAlmostEqual(clips[0]["end"] / S, int(soxi("-s", target)) / 48000, delta=0.001)

    def test_an_input_without_sound_inserts_nothing(self):
        project = write_project("record-bad.vid", V.new_project_tracks())
        out = work("record-bad-out.vid")
        target = work("never.wav")
        r = run("edit", project, out, "track=2", "record-input=v4l2:/dev/video0", "record=1:" + target)
        self.assertEqual(r.returncode, 1)
        self.assertIn("Se produjo un error al abrir el dispositivo de grabación", r.stderr.decode())
        self.assertFalse(os.path.exists(out))
        self.assertFalse(os.path.exists(target))
        r = run("edit", project, out, "track=2", "record-format=48000:12:1")
        self.assertEqual(r.returncode, 1)


def main():
    global ARGS
    p = argparse.ArgumentParser()
    for name in ("tool", "regsvr", "ravelin", "wexbridge", "effects", "engine", "record", "work"):
        p.add_argument("--" + name, required=True)
    ARGS, rest = p.parse_known_args()
    os.makedirs(ARGS.work, exist_ok=True)
    argv = [sys.argv[0]] + rest  # test classes to run, all when none
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
