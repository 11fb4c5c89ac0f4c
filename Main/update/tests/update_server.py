#!/usr/bin/env python3
# Loopback HTTP server for the update tests: serves ROOT; under /nolength/ without
# Content-Length, under /truncated/ announcing the full length but sending half; a file
# NAME.redirect makes NAME answer 302 with the file's text as Location. Writes its port to
# PORTFILE once listening and appends every request's path to PORTFILE.requests. With CERT and
# KEY after PORTFILE it speaks https.
import http.server
import os
import ssl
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
        if file.startswith(root) and os.path.isfile(file + ".redirect"):
            self.send_response(302)
            self.send_header("Location", open(file + ".redirect").read().strip())
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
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
if len(sys.argv) > 4:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    server.socket = context.wrap_socket(server.socket, server_side=True)
with open(portfile + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + ".tmp", portfile)
server.serve_forever()
