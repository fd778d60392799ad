#!/usr/bin/env python3
"""Course-server stand-in: serves files from a folder under /files/, records
every request and plays scripted replies (see standin.py).

Graph pictures: a POST of a GIF file to /graphs/upload is stored and
answered "OK", a line break and the name it was stored under
("graph1.gif", ...); GET /graphs/<name> gives it back. A body that is not a
GIF file is answered "ERROR: not a GIF picture".

  course_server.py [--root DIR] [--tls CERT_AND_KEY.pem]
"""
import argparse
import os
import threading
import standin

GRAPHS = {}
GRAPHS_LOCK = threading.Lock()


class CourseHandler(standin.StandInHandler):
    root = None

    def default_reply(self, entry):
        path = entry["path"]
        if path == "/graphs/upload" and entry["method"] == "POST":
            return self.store_graph(entry)
        if path.startswith("/graphs/") and entry["method"] == "GET":
            with GRAPHS_LOCK:
                data = GRAPHS.get(path[len("/graphs/"):])
            if data is not None:
                return {"status": 200, "headers": [["Content-Type", "image/gif"]], "body_bytes": data}
        if self.root and path.startswith("/files/"):
            rel = path[len("/files/"):]
            full = os.path.realpath(os.path.join(self.root, rel))
            if full.startswith(os.path.realpath(self.root) + os.sep) and os.path.isfile(full):
                with open(full, "rb") as f:
                    data = f.read()
                return {"status": 200, "headers": [["Content-Type", "application/octet-stream"]],
                        "body_bytes": data}
        return super().default_reply(entry)

    def store_graph(self, entry):
        import base64
        data = base64.b64decode(entry["body_b64"])
        if not (data.startswith(b"GIF87a") or data.startswith(b"GIF89a")):
            return {"status": 200, "headers": [["Content-Type", "text/plain"]], "body": "ERROR: not a GIF picture"}
        with GRAPHS_LOCK:
            name = "graph%d.gif" % (len(GRAPHS) + 1)
            GRAPHS[name] = data
        return {"status": 200, "headers": [["Content-Type", "text/plain"]], "body": "OK\r\n" + name}


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--root")
    ap.add_argument("--tls")
    args = ap.parse_args()
    CourseHandler.root = args.root
    standin.serve(CourseHandler, certfile=args.tls)
