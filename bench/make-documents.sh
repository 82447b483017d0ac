#!/usr/bin/env bash
# Usage: make-documents.sh FOLDER COUNT
# Writes COUNT small multi-page .docx documents into FOLDER (made from
# generated HTML by LibreOffice itself, with a private profile).
set -euo pipefail
folder=$1
count=${2:-40}
mkdir -p "$folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq -w 1 "$count"); do
  {
    echo "<html><body><h1>Document $i</h1>"
    for p in $(seq 1 40); do
      echo "<p>Paragraph $p of document $i. The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs.</p>"
    done
    echo "<table border=1><tr><td>cell a$i</td><td>cell b$i</td></tr></table></body></html>"
  } > "$work/doc$i.html"
done
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to docx:"MS Word 2007 XML" \
  --outdir "$folder" "$work"/*.html >/dev/null 2>&1
ls "$folder"/*.docx | wc -l
