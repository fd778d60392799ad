"""Common part of the loopback HTTP stand-ins the tests start.

A stand-in listens on 127.0.0.1 (port chosen by the system), prints
"PORT <n>" on its standard output, and then takes commands from its standard
input, one JSON object per line, answering each with one JSON line:

  {"cmd": "script", "path": "/p", ...reply}   play this reply for /p (until reset)
  {"cmd": "log"}                              every request so far
  {"cmd": "reset"}                            forget scripts and the log

A scripted reply may hold: "status" (200), "headers" ([[name, value], ...]),
"body" (text) or "body_b64", "size" (generate that many bytes, sent in 64 KiB
chunks), "delay" (seconds before replying), "drop": "before" (close without a
reply) or "after_headers" (close after the headers and part of the body).

Each logged request has method, path, query (raw text), headers
([[name, value]...]), cookies ([name=value...], one per cookie sent), and
body_b64. Python standard library only.
"""
import base64
import json
import socket
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.scripts = {}
        self.log = []


STATE = State()


class StandInHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # keep test output quiet
        pass

    def __getattr__(self, name):
        # Any verb, also custom ones, ends up in handle_any.
        if name.startswith("do_"):
            return self.handle_any
        raise AttributeError(name)

    def record(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        parts = urlsplit(self.path)
        cookies = []
        for value in self.headers.get_all("Cookie") or []:
            for item in value.split(";"):
                item = item.strip()
                if item:
                    cookies.append(item)
        entry = {
            "method": self.command,
            "path": parts.path,
            "query": parts.query,
            "headers": [[k, v] for k, v in self.headers.items()],
            "cookies": cookies,
            "body_b64": base64.b64encode(body).decode("ascii"),
        }
        with STATE.lock:
            STATE.log.append(entry)
        return entry

    def handle_any(self):
        entry = self.record()
        with STATE.lock:
            script = STATE.scripts.get(entry["path"])
        if script is None:
            script = self.default_reply(entry)
        self.play(script)

    def default_reply(self, entry):
        return {"status": 404, "headers": [["Content-Type", "text/plain"]], "body": "not found"}

    def play(self, script):
        delay = float(script.get("delay", 0))
        if delay > 0:
            time.sleep(delay)
        drop = script.get("drop")
        if drop == "before":
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        if "body_b64" in script:
            body = base64.b64decode(script["body_b64"])
        elif "body_bytes" in script:
            body = script["body_bytes"]
        else:
            body = script.get("body", "").encode("utf-8")
        size = script.get("size")
        length = int(size) if size is not None else len(body)
        self.send_response(int(script.get("status", 200)))
        for name, value in script.get("headers", []):
            self.send_header(name, value)
        self.send_header("Content-Length", str(length))
        self.end_headers()
        if drop == "after_headers":
            self.wfile.write(body[: len(body) // 2] if size is None else b"x" * min(length // 2, 1024))
            self.wfile.flush()
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        if self.command == "HEAD":
            return
        if size is None:
            self.wfile.write(body)
        else:
            chunk = b"0123456789abcdef" * 4096
            left = length
            try:
                while left > 0:
                    n = min(left, len(chunk))
                    self.wfile.write(chunk[:n])
                    left -= n
            except (BrokenPipeError, ConnectionResetError):
                pass


def serve(handler_class, certfile=None):
    server = ThreadingHTTPServer(("127.0.0.1", 0), handler_class)
    server.daemon_threads = True
    if certfile:
        import ssl
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(certfile)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    print("PORT %d" % server.server_address[1], flush=True)
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            cmd = json.loads(line)
            kind = cmd.get("cmd")
            if kind == "script":
                with STATE.lock:
                    STATE.scripts[cmd["path"]] = cmd
                answer = {"ok": True}
            elif kind == "log":
                with STATE.lock:
                    answer = {"ok": True, "log": list(STATE.log)}
            elif kind == "reset":
                with STATE.lock:
                    STATE.scripts.clear()
                    STATE.log.clear()
                answer = {"ok": True}
            else:
                answer = {"ok": False, "error": "unknown command"}
        except Exception as exc:  # a bad command must not end the server
            answer = {"ok": False, "error": str(exc)}
        print(json.dumps(answer), flush=True)
    server.shutdown()
