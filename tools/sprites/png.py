"""What the picture scripts share: RGBA PNG writing (no imaging library needed) and material colours."""
import json
import struct
import zlib


def material_colour(path):
    """The (r, g, b) of a material file's "color" ("#RRGGBB" or [r, g, b] in 0..1); white when unreadable."""
    try:
        c = json.load(open(path, encoding="utf-8")).get("color", "#FFFFFF")
    except (OSError, ValueError):
        c = "#FFFFFF"
    if isinstance(c, list):
        return tuple(int(max(0, min(1, v)) * 255) for v in c[:3])
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def write_png(path, w, h, px):
    """px: w*h (r, g, b, a) tuples, rows from the top."""
    raw = b"".join(b"\0" + b"".join(struct.pack("4B", *px[y * w + x]) for x in range(w)) for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))
