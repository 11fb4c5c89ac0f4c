#!/usr/bin/env python3
# Loopback server of the online video tests: ROOT/feed.xml at /feeds/api/videos, ROOT/watch-N.html
# at /watch/N, ROOT/thumb-N.* at /thumb/N, ROOT/video.mp4 at /get_video with range requests,
# ETag "v1" and If-Range. "@BASE@" in a served text becomes the server's address. ROOT/fault
# holds faults: "break" closes the first video answer that spans the file's middle there,
# "etag" (with break) serves ETag "v2" after the break, "404" answers 404 for the video,
# "delay=MS" delays every thumbnail. Writes its port to PORTFILE once listening and one JSON line
# per request (path, query, range, if-range) to PORTFILE.requests.
import http.server
import json
import os
import sys
import threading
import time
import urllib.parse

root, portfile = sys.argv[1], sys.argv[2]
lock = threading.Lock()
state = {"broken": False}


def faults():
    try:
        return open(os.path.join(root, "fault")).read().split()
    except OSError:
        return []


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def send_body(self, status, data, headers=()):
        self.send_response(status)
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def text(self, name):
        path = os.path.join(root, name)
        if not os.path.isfile(path):
            return None
        base = "http://127.0.0.1:%d" % self.server.server_address[1]
        return open(path, "rb").read().replace(b"@BASE@", base.encode())

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        with lock, open(portfile + ".requests", "a") as log:
            log.write(json.dumps({"path": url.path, "query": query, "range": self.headers.get("Range"),
                                  "if-range": self.headers.get("If-Range")}) + "\n")
        fault = faults()
        if url.path == "/feeds/api/videos":
            data = self.text("feed.xml")
        elif url.path.startswith("/watch/"):
            data = self.text("watch-" + os.path.basename(url.path) + ".html")
        elif url.path.startswith("/thumb/"):
            for f in fault:
                if f.startswith("delay="):
                    time.sleep(int(f[6:]) / 1000.0)
            name = [n for n in os.listdir(root) if n.startswith("thumb-" + os.path.basename(url.path) + ".")]
            data = open(os.path.join(root, name[0]), "rb").read() if name else None
        elif url.path == "/get_video" and "404" not in fault:
            return self.video(fault)
        else:
            data = None
        if data is None:
            self.send_body(404, b"not found")
        else:
            self.send_body(200, data)

    def video(self, fault):
        data = open(os.path.join(root, "video.mp4"), "rb").read()
        etag = '"v2"' if "etag" in fault and state["broken"] else '"v1"'
        rng = self.headers.get("Range")
        if_range = self.headers.get("If-Range")
        start, end = 0, len(data) - 1
        partial = False
        if rng and rng.startswith("bytes=") and (if_range is None or if_range == etag):
            a, _, b = rng[6:].partition("-")
            start = int(a)
            end = min(int(b), len(data) - 1) if b else len(data) - 1
            partial = True
        body = data[start:end + 1]
        self.send_response(206 if partial else 200)
        self.send_header("ETag", etag)
        self.send_header("Accept-Ranges", "bytes")
        if partial:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, end, len(data)))
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        middle = len(data) // 2
        with lock:
            cut = "break" in fault and not state["broken"] and start < middle <= end
            if cut:
                state["broken"] = True
        if cut:
            self.wfile.write(body[: middle - start])
            self.wfile.flush()
            self.connection.shutdown(2)
            return
        self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 64  # many thumbnails are asked for at once
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
with open(portfile + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + ".tmp", portfile)
server.serve_forever()
