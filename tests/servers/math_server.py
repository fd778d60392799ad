#!/usr/bin/env python3
"""Math-server stand-in on /mathserver/MathServ (see standin.py for the
command protocol). Without a script for the path it answers the query
protocol itself:

  form=input            text/plain: the scripted text for the expression
                        ({"cmd": "script", "path": "text:<expr>", "body": ...})
                        or, without one, the expression as sent
  otherwise (expr/plot) image/gif: a 4x3 picture, white with a black middle
                        row (white becomes transparent in the player)
"""
import standin
from urllib.parse import parse_qs


def gif_bytes(width, height, pixels):
    """A two-colour GIF (index 0 white, 1 black) written without compression:
    a clear code before every pixel keeps the code width at 3 bits."""
    out = bytearray(b"GIF89a")
    out += width.to_bytes(2, "little") + height.to_bytes(2, "little")
    out += bytes([0x80, 0, 0])  # global table of 2 colours
    out += bytes([255, 255, 255, 0, 0, 0])
    out += b"," + bytes(4) + width.to_bytes(2, "little") + height.to_bytes(2, "little") + b"\x00"
    min_code = 2
    clear, end = 4, 5
    codes = []
    for p in pixels:
        codes += [clear, p]
    codes.append(end)
    bits, nbits, data = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += 3
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    out.append(min_code)
    for i in range(0, len(data), 255):
        block = data[i:i + 255]
        out.append(len(block))
        out += block
    out += b"\x00;"
    return bytes(out)


PICTURE = gif_bytes(4, 3, [0] * 4 + [1] * 4 + [0] * 4)


class MathHandler(standin.StandInHandler):
    def default_reply(self, entry):
        if entry["path"] != "/mathserver/MathServ":
            return super().default_reply(entry)
        query = parse_qs(entry["query"], keep_blank_values=True)
        if query.get("form") == ["input"]:
            expr = query.get("expr", [""])[0]
            with standin.STATE.lock:
                canned = standin.STATE.scripts.get("text:" + expr)
            text = canned["body"] if canned else expr
            return {"status": 200, "headers": [["Content-Type", "text/plain"]], "body": text}
        return {"status": 200, "headers": [["Content-Type", "image/gif"]], "body_bytes": PICTURE}


if __name__ == "__main__":
    standin.serve(MathHandler)
