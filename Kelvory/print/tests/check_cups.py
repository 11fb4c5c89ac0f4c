#!/usr/bin/env python3
"""Prints a cover through a real spooler: starts a private cupsd (its own configuration,
spool and socket in the work folder) with a cups-pdf queue, prints with `kelvory-tool print
--printer`, and checks the spooled PDF with poppler as the direct PDF is checked: the same page
size and positions, for the default record and for the Avery preset. Then a default printer with
Letter paper decides the paper of the application's record.

cups-pdf writes into the job owner's PDF folder as /etc/cups/cups-pdf.conf says ("Out"); the
test finds its files there by their unique title and removes them.
"""
import argparse
import glob
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_print as cp  # noqa: E402

PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"


def output_folder():
    out = "${HOME}/PDF"
    try:
        for line in open("/etc/cups/cups-pdf.conf"):
            if line.startswith("Out "):
                out = line.split(None, 1)[1].strip()
    except OSError:
        pass
    user = pwd.getpwuid(os.getuid())
    return out.replace("${HOME}", user.pw_dir).replace("${USER}", user.pw_name)


def start_cupsd(root):
    for d in ("spool", "spool/tmp", "cache", "state", "log", "ppd"):
        os.makedirs(os.path.join(root, d), exist_ok=True)
    os.chmod(root, 0o755)
    sock = os.path.join(root, "cups.sock")
    with open(os.path.join(root, "cupsd.conf"), "w") as f:
        f.write("""Listen %s
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
""" % sock)
    with open(os.path.join(root, "cups-files.conf"), "w") as f:
        f.write("""ServerRoot %(r)s
RequestRoot %(r)s/spool
TempDir %(r)s/spool/tmp
CacheDir %(r)s/cache
StateDir %(r)s/state
ErrorLog %(r)s/log/error_log
AccessLog %(r)s/log/access_log
PageLog %(r)s/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
FileDevice No
""" % {"r": root})
    proc = subprocess.Popen(["cupsd", "-f", "-c", os.path.join(root, "cupsd.conf"),
                             "-s", os.path.join(root, "cups-files.conf")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    for _ in range(100):
        if os.path.exists(sock):
            break
        if proc.poll() is not None:
            raise RuntimeError("cupsd ended: " + proc.stderr.read().decode(errors="replace"))
        time.sleep(0.1)
    return proc, sock


def wait_for_file(folder, title, seconds=60):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = [p for p in glob.glob(os.path.join(folder, "*.pdf")) if title in os.path.basename(p)]
        if found:
            size = os.path.getsize(found[0])
            time.sleep(0.3)
            if size > 0 and os.path.getsize(found[0]) == size:
                return found[0]
        time.sleep(0.2)
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    for needed in ("cupsd", "lpadmin", "pdfinfo"):
        if not shutil.which(needed) and not os.path.exists("/usr/sbin/" + needed):
            print("missing " + needed + " (scripts/install-deps)")
            return 1
    if not os.path.exists(PPD) or not os.path.exists("/usr/lib/cups/backend/cups-pdf"):
        print("printer-driver-cups-pdf is not installed (scripts/install-deps)")
        return 1
    if os.getuid() != 0:
        # cups-pdf runs as root only (mode 0700) and a private cupsd needs root to start it
        print("skipped: the private cupsd with its cups-pdf backend needs root")
        return 77
    work = os.path.abspath(a.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    os.chmod(work, 0o755)
    proc, sock = start_cupsd(os.path.join(work, "cups"))
    spooled = []
    try:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=work, CUPS_SERVER=sock)
        subprocess.run(["lpadmin", "-h", sock, "-p", "KelvoryPDF", "-v", "cups-pdf:/", "-P", PPD, "-E",
                        "-o", "PageSize=A4"], check=True, env=env)
        cp.setup(os.path.abspath(a.tool), work, env)
        tag = "kelvorytest%d" % os.getpid()
        src = cp.cover(tag, cp.LAYOUT_COVER)
        folder = output_folder()
        cases = [("default", [], {"inlay": (25, 150), "disc": True}),
                 ("avery", ["--preset", "Avery J8434 - Inserciones de CD"],
                  {"inlay": (36, 155), "front": (59.5, 24), "disc": False})]
        for name, extra, layout in cases:
            # the job's title is the cover's path: give each job its own file name
            job = os.path.join(work, "%s-%s.cover" % (tag, name))
            shutil.copy(src, job)
            p = cp.tool("print", job, "--printer", "KelvoryPDF", *extra)
            if p.returncode != 0:
                continue
            pdf = wait_for_file(folder, "%s-%s" % (tag, name))
            if not cp.check(pdf is not None, "%s: no spooled PDF in %s (see %s/cups/log)" % (name, folder, work)):
                continue
            spooled.append(pdf)
            local = os.path.join(work, "spooled-%s.pdf" % name)
            shutil.copy(pdf, local)
            # the queue's A4 is 595 x 842 pt (its PPD's whole points); its text is glyph drawings
            cp.check_page(local, layout, "spooled " + name, size_tolerance=0.5, text_layer=False)
            direct = cp.print_pdf(src, "direct-" + name, *extra)
            cp.same_positions(direct, local, "spooled " + name)
        # A default printer decides the record's paper: a Letter queue makes the PDF Letter.
        subprocess.run(["lpadmin", "-h", sock, "-p", "KelvoryLetter", "-v", "cups-pdf:/", "-P", PPD, "-E",
                        "-o", "PageSize=Letter"], check=True, env=env, stderr=subprocess.DEVNULL)
        subprocess.run(["lpadmin", "-h", sock, "-d", "KelvoryLetter"], check=True, env=env)
        letter = cp.print_pdf(src, "letter")
        pages, w, h = cp.page_size(letter)
        cp.check((round(w), round(h)) == (612, 792), "default Letter printer: page %.2f x %.2f pt" % (w, h))
        box = cp.word(letter, "Inlay")
        if box:
            cp.near(box[0], 35 * cp.PT, 1.5, "default Letter printer: inlay text x")
        p = cp.tool("print", src, "--printer", "NoSuchQueue", ok=False)
        cp.check(p.returncode == 1 and p.stderr, "an unknown queue is refused")
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
        for pdf in spooled:
            os.remove(pdf)
    return cp.finish(work, "spooled PDF checks passed")


if __name__ == "__main__":
    sys.exit(main())
