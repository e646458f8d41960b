#!/usr/bin/env python3
"""Writes the font of the browser build: only the glyphs of the characters that occur in the game's content
and sources (plus printable ASCII and common punctuation), which cuts megabytes off the page's download.
usage: font_subset.py FONT OUT FOLDER..."""
import json
import pathlib
import sys
import tempfile

from fontTools import subset

EXTENSIONS = {".json", ".cpp", ".h", ".txt"}
EXTRA = "".join(chr(c) for c in range(0x20, 0x7F)) + "，。、：；！？（）《》「」『』“”‘’…—·％＋－×÷０１２３４５６７８９"


def json_strings(text):
    """The characters of a JSON file's strings, \\u escapes decoded; nothing for a file that does not parse."""
    try:
        stack = [json.loads(text)]
    except ValueError:
        return ""
    out = []
    while stack:
        v = stack.pop()
        if isinstance(v, str):
            out.append(v)
        elif isinstance(v, dict):
            stack.extend(v.keys())
            stack.extend(v.values())
        elif isinstance(v, list):
            stack.extend(v)
    return "".join(out)


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    font, out, folders = argv[1], argv[2], argv[3:]
    chars = set(EXTRA)
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.suffix in EXTENSIONS and path.is_file():
                try:
                    text = path.read_text(encoding="utf-8")
                except UnicodeDecodeError as e:
                    print(f"font_subset: {path}: not UTF-8 ({e}); its characters are left out", file=sys.stderr)
                    continue
                chars.update(text)
                if path.suffix == ".json":
                    chars.update(json_strings(text))
    chars = {c for c in chars if c.isprintable()}
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        f.write("".join(sorted(chars)))
        text_file = f.name
    subset.main([font, "--font-number=0", "--drop-tables+=FFTM", f"--text-file={text_file}", f"--output-file={out}"])
    pathlib.Path(text_file).unlink()
    print(f"font_subset: {len(chars)} characters -> {out} ({pathlib.Path(out).stat().st_size // 1024} KB)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
