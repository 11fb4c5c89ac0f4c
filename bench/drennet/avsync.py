#!/usr/bin/env python3
"""Onsets of the white flashes and of the 1 kHz beeps in a capture of the screen and of the sound
(both stamped with the wall clock), and the offset beep - flash of each second.
  avsync.py CAPTURE.mkv   prints one line per flash: "<flash s> <beep s> <offset ms>"
"""
import struct
import subprocess
import sys


def flashes(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-f", "lavfi", "-i",
                          "movie=%s,signalstats" % path.replace(":", "\\:"), "-show_entries",
                          "frame=pts_time:frame_tags=lavfi.signalstats.YAVG", "-of", "csv=p=0"],
                         capture_output=True, text=True, check=True).stdout
    rows = []
    for line in out.split():
        parts = line.split(",")
        if len(parts) >= 2 and parts[0] and parts[1]:
            rows.append((float(parts[0]), float(parts[1])))
    rows.sort()
    onsets, bright = [], False
    for t, y in rows:
        if not bright and y > 60:
            onsets.append(t)
            bright = True
        elif bright and y < 40:
            bright = False
    return onsets


def beeps(path):
    start = float(subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                  "stream=start_time", "-of", "csv=p=0", path],
                                 capture_output=True, text=True, check=True).stdout.split(",")[0])
    rate = 48000
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:a:0", "-ac", "1", "-ar", str(rate),
                          "-f", "s16le", "-"], capture_output=True, check=True).stdout
    samples = struct.unpack("<%dh" % (len(raw) // 2), raw[: len(raw) // 2 * 2])
    window = rate // 1000  # 1 ms
    onsets, loud, quiet = [], False, 0
    for i in range(0, len(samples) - window, window):
        peak = max(abs(s) for s in samples[i:i + window])
        if not loud and peak > 3000:
            onsets.append(start + i / rate)
            loud, quiet = True, 0
        elif loud:
            quiet = quiet + 1 if peak < 500 else 0
            if quiet > 200:
                loud = False
    return onsets


def main():
    f, b = flashes(sys.argv[1]), beeps(sys.argv[1])
    for t in f:
        near = [x for x in b if abs(x - t) < 0.4]
        if near:
            print("%.4f %.4f %.1f" % (t, near[0], (near[0] - t) * 1000))


if __name__ == "__main__":
    main()
