#!/usr/bin/env python3
"""Course-server stand-in: serves files from a folder under /files/, records
every request and plays scripted replies (see standin.py).

  course_server.py [--root DIR] [--tls CERT_AND_KEY.pem]
"""
import argparse
import os
import standin


class CourseHandler(standin.StandInHandler):
    root = None

    def default_reply(self, entry):
        path = entry["path"]
        if self.root and path.startswith("/files/"):
            rel = path[len("/files/"):]
            full = os.path.realpath(os.path.join(self.root, rel))
            if full.startswith(os.path.realpath(self.root) + os.sep) and os.path.isfile(full):
                with open(full, "rb") as f:
                    data = f.read()
                return {"status": 200, "headers": [["Content-Type", "application/octet-stream"]],
                        "body_bytes": data}
        return super().default_reply(entry)


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--root")
    ap.add_argument("--tls")
    args = ap.parse_args()
    CourseHandler.root = args.root
    standin.serve(CourseHandler, certfile=args.tls)
