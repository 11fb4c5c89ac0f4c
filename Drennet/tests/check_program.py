#!/usr/bin/env python3
"""Runs the Drennet program under Xvfb with SDL's dummy sound driver and checks what a caller
sees: a clip given on the command line plays to its end and the program exits 0, having shown
the clip's frames in order at the times ffprobe gives them (DRENNET_FRAME_LOG); a relative path
plays from the folder it was started in; a missing file and a text file named x.mp4 end with
status 1 and the German message on stderr (DRENNET_BATCH=1, no message box). Exit 77 (skipped)
when xvfb-run or ffmpeg is missing.
"""
import argparse
import os
import shutil
import subprocess
import sys

FAILURES = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        FAILURES.append(what)


def make_clip(path):
    if os.path.exists(path):
        return
    tmp = path + ".tmp%d.mp4" % os.getpid()
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=320x180:r=25:d=2",
                    "-f", "lavfi", "-i", "sine=f=440:d=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                    "-shortest", tmp], check=True)
    os.replace(tmp, path)


def probe_times(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "frame=pts_time",
                          "-of", "csv=p=0", path], capture_output=True, text=True, check=True).stdout
    return [float(x.split(",")[0]) for x in out.split()]


def run(program, args, cwd, env, timeout=60):
    # Started directly on the one X server this script runs under, so the status is the program's
    # own and not that of an xvfb-run around each start.
    p = subprocess.run([program, *args], cwd=cwd, env=env, capture_output=True, text=True, timeout=timeout)
    return p.returncode, p.stderr


PASSED = "all program checks passed"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--inner", action="store_true")
    a = ap.parse_args()
    if not a.inner:
        if not shutil.which("xvfb-run") or not shutil.which("ffmpeg"):
            print("skipped: xvfb-run or ffmpeg missing")
            return 77
        # The verdict is the inner run's last line: xvfb-run's own status also reports trouble
        # tidying its temporary folder, which says nothing about the player.
        p = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", sys.executable, os.path.abspath(__file__),
                            "--inner", "--program", a.program, "--work", a.work], capture_output=True, text=True)
        sys.stdout.write(p.stdout)
        sys.stderr.write(p.stderr)
        return 0 if p.stdout.rstrip().endswith(PASSED) else 1
    work = os.path.join(a.work, "run-%d" % os.getpid())
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    clip = os.path.join(a.work, "clip.mp4")
    make_clip(clip)
    shutil.copy(clip, os.path.join(work, "relativ.mp4"))
    with open(os.path.join(work, "x.mp4"), "w") as f:
        f.write("Das ist kein Film.\n")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", DRENNET_BATCH="1", XDG_RUNTIME_DIR=work,
               SUITE_REGISTRY_DIR=os.path.join(work, "registry"))
    expected = probe_times(clip)

    log = os.path.join(work, "frames.log")
    rc, err = run(a.program, [clip], work, dict(env, DRENNET_FRAME_LOG=log))
    check(rc == 0, "an absolute path plays to its end and exits 0 (status %d, %s)" % (rc, err.strip()[-200:]))
    lines = open(log).read().split("\n") if os.path.exists(log) else []
    shown = [float(line.split()[0]) for line in lines if line.strip()]
    check(len(shown) == len(expected), "every frame shown (%d of %d)" % (len(shown), len(expected)))
    check(all(abs(s - e) < 0.0015 for s, e in zip(shown, expected)), "frames shown at ffprobe's times, in order")
    steady = [float(line.split()[1]) for line in lines if line.strip()]
    check(all(b >= a for a, b in zip(steady, steady[1:])), "frames shown one after another")

    rc, err = run(a.program, ["relativ.mp4"], work, env)
    check(rc == 0, "a relative path plays (status %d, %s)" % (rc, err.strip()[-200:]))

    for name in ["fehlt.mp4", "x.mp4"]:
        rc, err = run(a.program, [name], work, env)
        path = os.path.join(work, name)
        check(rc == 1, "%s ends with status 1 (got %d)" % (name, rc))
        check("Die Datei %s kann nicht abgespielt werden." % path in err, "%s is reported on stderr: %r" %
              (name, err.strip()[-300:]))

    shutil.rmtree(work, ignore_errors=True)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print(PASSED)
    return 0


if __name__ == "__main__":
    sys.exit(main())
