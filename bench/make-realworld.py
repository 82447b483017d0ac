#!/usr/bin/env python3
"""Assembles the 40 real-world documents of bench/realworld/ from documents
that Debian ships: the release notes of git 2.0.0 to 2.39.0 (package git,
/usr/share/doc/git/RelNotes) and LibreOffice's application icons (package
libreoffice-common). Each document holds several pages of one release's
notes, a table of its sections, a picture, footnotes and a comment; ten each
are saved as doc, docx, rtf and odt by LibreOffice itself.

Usage: make-realworld.py OUTPUT-FOLDER
"""
import base64
import gzip
import html
import os
import pathlib
import re
import subprocess
import sys
import tempfile

RELNOTES = pathlib.Path("/usr/share/doc/git/RelNotes")
ICONS = ["libreoffice-main", "libreoffice-writer", "libreoffice-calc", "libreoffice-draw", "libreoffice-impress",
         "libreoffice-math", "libreoffice-base", "libreoffice-startcenter"]
FORMATS = [("doc", "doc:MS Word 97"), ("docx", "docx:MS Word 2007 XML"), ("rtf", "rtf:Rich Text Format"),
           ("odt", "odt:writer8")]
ITEMS_PER_DOCUMENT = 50


def release_notes(version):
    """The items of a release's notes, each with the section it is listed under."""
    path = RELNOTES / f"{version}.txt"
    if not path.exists():
        path = RELNOTES / f"{version}.txt.gz"
        text = gzip.decompress(path.read_bytes()).decode("utf-8", errors="replace")
    else:
        text = path.read_text(encoding="utf-8", errors="replace")
    items, section, current = [], "Notes", []
    lines = text.splitlines()
    for index, line in enumerate(lines):
        stripped = line.strip()
        underlined = index + 1 < len(lines) and lines[index + 1].strip() and set(lines[index + 1].strip()) <= set("-=")
        if underlined or (stripped and set(stripped) <= set("-=")):
            if current:
                items.append((section, " ".join(current)))
                current = []
            if underlined:
                section = stripped.rstrip(":")
            continue
        if stripped.startswith("* ") or not stripped:
            if current:
                items.append((section, " ".join(current)))
            current = [stripped[2:]] if stripped.startswith("* ") else []
        else:
            current.append(stripped)
    if current:
        items.append((section, " ".join(current)))
    return items


def icon(name):
    path = pathlib.Path("/usr/share/icons/hicolor/48x48/apps", name + ".png")
    return base64.b64encode(path.read_bytes()).decode("ascii")


def body(version, items, picture):
    esc = lambda t: html.escape(t, quote=False)
    sections = []
    for section, _ in items:
        if section not in sections:
            sections.append(section)
    out = [f'<text:h text:outline-level="1">Git {esc(version)} release notes</text:h>',
           '<text:p text:style-name="Standard"><draw:frame draw:name="icon" text:anchor-type="as-char" '
           'svg:width="1.2cm" svg:height="1.2cm"><draw:image><office:binary-data>'
           f'{picture}</office:binary-data></draw:image></draw:frame>'
           '<office:annotation><dc:creator>Debian git package</dc:creator><text:p>Taken from '
           f'/usr/share/doc/git/RelNotes/{esc(version)}.txt</text:p></office:annotation>'
           f' What changed in git {esc(version)}, by section.</text:p>',
           '<table:table table:name="Sections"><table:table-column table:number-columns-repeated="3"/>']
    for row, section in enumerate(sections):
        count = sum(1 for s, _ in items if s == section)
        out.append('<table:table-row>' + ''.join(
            f'<table:table-cell office:value-type="string"><text:p>{esc(cell)}</text:p></table:table-cell>'
            for cell in (str(row + 1), section, f"{count} items")) + '</table:table-row>')
    out.append('</table:table>')
    section = None
    for index, (item_section, item) in enumerate(items):
        if item_section != section:
            section = item_section
            out.append(f'<text:h text:outline-level="2">{esc(section)}</text:h>')
        note = ''
        if index % 9 == 4:
            note = (f'<text:note text:note-class="footnote"><text:note-citation>{index}</text:note-citation>'
                    f'<text:note-body><text:p>Item {index + 1} of the {esc(version)} notes.</text:p>'
                    '</text:note-body></text:note>')
        out.append(f'<text:p text:style-name="Standard">{esc(item)}{note}</text:p>')
    return "\n".join(out)


def flat_odt(content):
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text>
{content}
</office:text></office:body></office:document>
'''


def main():
    output = pathlib.Path(sys.argv[1])
    output.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        sources = {extension: [] for extension, _ in FORMATS}
        for number in range(1, 41):
            version = f"2.{number - 1}.0"
            items = release_notes(version)[:ITEMS_PER_DOCUMENT]
            path = pathlib.Path(work, f"git-{version}.fodt")
            path.write_text(flat_odt(body(version, items, icon(ICONS[number % len(ICONS)]))), encoding="utf-8")
            sources[FORMATS[(number - 1) % len(FORMATS)][0]].append(str(path))
        for extension, filter_ in FORMATS:
            subprocess.run(["soffice", f"-env:UserInstallation=file://{work}/profile", "--headless",
                            "--convert-to", filter_, "--outdir", str(output)] + sources[extension],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print(len(os.listdir(output)))


if __name__ == "__main__":
    main()
