#!/usr/bin/env python3
# Loopback HTTP server for the update tests: serves ROOT; under /nolength/ without
# Content-Length, under /truncated/ announcing the full length but sending half; writes its port
# to PORTFILE once listening and appends every request's path to PORTFILE.requests.
import http.server
import os
import sys

root, portfile = sys.argv[1], sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.path.split("?")[0]
        with open(portfile + ".requests", "a") as log:
            log.write(path + "\n")
        mode = ""
        for prefix in ("/nolength/", "/truncated/"):
            if path.startswith(prefix):
                mode = prefix.strip("/")
                path = "/" + path[len(prefix):]
        file = os.path.normpath(os.path.join(root, path.lstrip("/")))
        if not file.startswith(root) or not os.path.isfile(file):
            self.send_response(404)
            self.send_header("Content-Length", "9")
            self.end_headers()
            self.wfile.write(b"not found")
            return
        data = open(file, "rb").read()
        self.send_response(200)
        if mode != "nolength":
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data[: len(data) // 2] if mode == "truncated" else data)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(portfile + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + ".tmp", portfile)
server.serve_forever()
