"""RGBA PNG writing for the picture scripts (no imaging library needed)."""
import struct
import zlib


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
