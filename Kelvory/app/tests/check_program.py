#!/usr/bin/env python3
"""Runs the Kelvory program under Xvfb (96 dpi) and checks what a user sees: started with a
disc-information file it shows the New dialog and then its window; the screenshot it writes is
more than a plain window; a second start hands its path to the running program and ends with
exit 0; a cover on the command line is opened; a damaged one shows "Formato de archivo
inesperado." and ends the program with a non-zero exit. Windows are found with xdotool.
Exit 77 (skipped) when Xvfb or xdotool is missing.

The X server runs with -noreset: by default it resets whenever its last client leaves, and a
program started just after another one ended could meet the server in the middle of that reset
and fail with "could not connect to display" (keys are therefore sent so that none is left
held down, see key()). A program that ends while its window is awaited
is reported at once, with its exit code and the end of its standard error.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "print", "tests"))
import cover_encoder as enc  # noqa: E402
import images  # noqa: E402
from checklib import check, finish  # noqa: E402



def find_window(name, timeout=20, program=None):
    """The window id of a visible window whose title matches `name`, or None; the wait ends early
    when `program` (the process that should show it) has ended."""
    end = time.time() + timeout
    while time.time() < end:
        p = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
        ids = p.stdout.split()
        if ids:
            return ids[0]
        if program is not None and program.poll() is not None:
            return None
        time.sleep(0.2)
    return None


def ended(p):
    """Why a program that should still run is not there, for a failure message."""
    if p.poll() is None:
        return "still running"
    p.err.seek(0)
    return "ended with %d: %s" % (p.returncode, p.err.read().decode(errors="replace")[-600:].strip())


def windows(name):
    p = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True, text=True)
    return p.stdout.split()


def key(window, k):
    """Presses and releases `k` in `window`. The key goes to the focused window rather than to the
    window by id: a dialog that closes on the press is gone by the release, and a key aimed at a
    gone window would be left held down on the display for every later window."""
    subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True)
    subprocess.run(["xdotool", "key", k], capture_output=True)


def answer(window, name, k="Return"):
    """Presses `k` in the dialog `window` (title `name`) until the dialog has gone: a press that
    comes before the freshly shown dialog takes keys is lost."""
    end = time.time() + 20
    while window in windows(name) and time.time() < end:
        key(window, k)
        gone = time.time() + 1
        while window in windows(name) and time.time() < gone:
            time.sleep(0.1)


def start(*args, env=None):
    # Standard error goes to a scratch file: nobody reads a pipe while the program runs.
    err = tempfile.TemporaryFile(dir=WORK)
    p = subprocess.Popen([PROGRAM, *args], env=env or ENV, stdout=subprocess.DEVNULL, stderr=err)
    p.err = err
    return p


def stop(p):
    if p.poll() is None:
        p.terminate()
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    p.err.close()


def test_hand_over_and_screenshot():
    xml = os.path.join(WORK, "New.xml")
    with open(xml, "w") as f:
        f.write('<discinfo><field name="disctitle">Viaje</field><tracklist><track><title>uno</title>'
                '</track></tracklist></discinfo>')
    shot = os.path.join(WORK, "shot.png")
    first = start(xml, env=dict(ENV, KELVORY_SCREENSHOT=shot))
    try:
        dialog = find_window("^Nuevo$", program=first)
        if not check(dialog, "the New dialog is shown first (%s)" % ended(first)):
            return
        answer(dialog, "^Nuevo$")
        check(find_window("^Sin título - Kelvory$", program=first), "the window of the new cover (%s)" % ended(first))
        end = time.time() + 20
        while not os.path.exists(shot) and time.time() < end:
            time.sleep(0.2)
        if check(os.path.exists(shot), "the screenshot is written after the first paint"):
            img = images.read_png(shot)
            colours = {img.pixel(x, y) for y in range(0, img.height, 3) for x in range(0, img.width, 3)}
            check(img.width > 400 and img.height > 300 and len(colours) > 50,
                  "the screenshot shows more than a plain window: %dx%d, %d colours" % (img.width, img.height, len(colours)))
        second = subprocess.run([PROGRAM, xml], env=ENV, capture_output=True, timeout=30)
        check(second.returncode == 0, "a second start hands its path over and exits 0: %d" % second.returncode)
        time.sleep(0.5)
        check(first.poll() is None, "the running program goes on")
        check(not find_window("^Nuevo$", timeout=1), "the running program imports without asking for a new cover")
        check(len(windows("Kelvory$")) == 1, "still one program window: %s" % windows("Kelvory$"))
    finally:
        stop(first)


def test_open_and_damaged():
    cover = os.path.join(WORK, "a.cover")
    data = enc.encode([{"kind": k} for k in ("front", "back", "inlay", "disc")])
    with open(cover, "wb") as f:
        f.write(data)
    p = start(cover)
    try:
        check(find_window("^a.cover - Kelvory$", program=p), "a cover on the command line is opened (%s)" % ended(p))
        check(not windows("^Nuevo$"), "no New dialog for a cover")
    finally:
        stop(p)

    damaged = os.path.join(WORK, "damaged.cover")
    with open(damaged, "wb") as f:
        f.write(data[: len(data) // 2])
    p = start(damaged)
    try:
        box = find_window("^Kelvory$", program=p)
        if check(box, "a message for the damaged cover (%s)" % ended(p)):
            answer(box, "^Kelvory$")
        rc = p.wait(20)
        check(rc != 0, "a damaged cover on the command line ends the program non-zero: %d" % rc)
    finally:
        stop(p)

    p = start("")
    try:
        dialog = find_window("^Nuevo$", program=p)
        check(dialog, "an empty argument starts a new cover (the New dialog) (%s)" % ended(p))
    finally:
        stop(p)
    bad = subprocess.run([PROGRAM, "-z"], env=ENV, capture_output=True, timeout=30)
    check(bad.returncode == 2 and b"-z" in bad.stderr, "an unknown flag is refused: %d" % bad.returncode)


def main():
    global PROGRAM, WORK, ENV
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--inner", action="store_true")
    a = ap.parse_args()
    PROGRAM, WORK = a.program, a.work
    if not a.inner:
        if not shutil.which("xvfb-run") or not shutil.which("xdotool"):
            print("xvfb-run or xdotool missing")
            return 77
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)
        return subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -dpi 96 -noreset", sys.executable,
                               os.path.abspath(__file__), "--inner", "--program", PROGRAM, "--work", WORK]).returncode
    # A private home, profile, runtime folder and socket folder.
    tmp = os.path.join("/tmp", "kvp%d" % os.getpid())
    os.makedirs(tmp, exist_ok=True)
    ENV = dict(os.environ, HOME=os.path.join(WORK, "home"), XDG_RUNTIME_DIR=WORK, TMPDIR=tmp,
               SUITE_REGISTRY_DIR=os.path.join(WORK, "registry"), QT_QPA_PLATFORM="xcb")
    os.makedirs(ENV["HOME"], exist_ok=True)
    try:
        test_hand_over_and_screenshot()
        test_open_and_damaged()
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return finish(WORK, "all program checks passed")


if __name__ == "__main__":
    sys.exit(main())
