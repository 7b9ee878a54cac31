#!/usr/bin/env python3
"""Helpers of scripts/update-translations.sh.

  mark-copy SRC DEST      copy the C++ sources under SRC to DEST with the
                          core's PEXA_TEXT("...") spelled QT_TRANSLATE_NOOP("Pexa", "...")
  fill PENDING TS...      fill unfinished texts of the .ts files from the
                          tables in PENDING and drop the lines used
  check TS...             exit 1 when a text has no finished translation

A pending table holds lines "context<TAB>English<TAB>Korean<TAB>Chinese";
texts are written as in the C++ source (\\n, \\t, \\" and \\\\ escapes).
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

# The Qt layer looks the core's texts up in this context (app/main.cpp).
CORE_CONTEXT = "Pexa"
MARKER = re.compile(r"\bPEXA_TEXT\(")
# Column of each language in a pending line, by the .ts file's language.
LANGUAGE_COLUMN = {"ko": 2, "zh": 3}


def mark_copy(src, dest):
    src, dest = pathlib.Path(src), pathlib.Path(dest)
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".h") or path.name == "TextMarker.h":
            continue
        text = path.read_text(encoding="utf-8")
        target = dest / path.relative_to(src)
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(MARKER.sub(f'QT_TRANSLATE_NOOP("{CORE_CONTEXT}", ', text), encoding="utf-8")


def unescape(text):
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}
    return re.sub(r'\\([nt"\\r])', lambda m: escapes[m.group(1)], text)


def language_column(ts_path, root):
    language = (root.get("language") or "").lower()
    for prefix, column in LANGUAGE_COLUMN.items():
        if language.startswith(prefix):
            return column
    sys.exit(f"{ts_path}: unknown language {language!r}")


def finished(message):
    translation = message.find("translation")
    return (translation is not None and translation.get("type") is None
            and bool((translation.text or "").strip()))


def messages(root):
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message.findtext("source") or "", message


def read_pending(folder):
    """{path: [(line, key or None)]} with key = (context, English, Korean, Chinese)."""
    tables = {}
    for path in sorted(pathlib.Path(folder).glob("*.tsv")):
        rows = []
        for line in path.read_text(encoding="utf-8").splitlines():
            fields = line.split("\t")
            if len(fields) != 4 or not line.strip():
                if line.strip():
                    print(f"{path.name}: not four tab-separated columns: {line!r}", file=sys.stderr)
                rows.append((line, None))
                continue
            rows.append((line, tuple(unescape(f) for f in fields)))
        tables[path] = rows
    return tables


def fill(pending_folder, ts_paths):
    tables = read_pending(pending_folder)
    wanted = {}
    for rows in tables.values():
        for _, key in rows:
            if key:
                wanted[(key[0], key[1])] = key
    done = None  # (context, English) finished in every file
    for ts_path in ts_paths:
        tree = ET.parse(ts_path)
        root = tree.getroot()
        column = language_column(ts_path, root)
        finished_here = set()
        for context, source, message in messages(root):
            row = wanted.get((context, source))
            if not finished(message) and row and row[column].strip():
                translation = message.find("translation")
                translation.text = row[column]
                translation.attrib.pop("type", None)
            if finished(message):
                finished_here.add((context, source))
        done = finished_here if done is None else done & finished_here
        ET.indent(tree, space="    ")
        tree.write(ts_path, encoding="utf-8", xml_declaration=True)
    done = done or set()
    for path, rows in tables.items():
        kept = []
        for line, key in rows:
            if key and (key[0], key[1]) in done:
                continue
            if key:
                print(f"{path.name}: not in the code (yet): {key[0]}: {key[1]!r}")
            kept.append(line)
        if any(line.strip() for line in kept):
            path.write_text("\n".join(kept) + "\n", encoding="utf-8")
        else:
            path.unlink()


def check(ts_paths):
    missing = []
    for ts_path in ts_paths:
        root = ET.parse(ts_path).getroot()
        for context, source, message in messages(root):
            if not finished(message):
                missing.append(f"{pathlib.Path(ts_path).name}: {context}: {source!r}")
    for line in missing:
        print("no translation:", line)
    if missing:
        print(f"{len(missing)} texts lack a translation: add them to res/translations/pending/"
              "<branch>.tsv and run scripts/update-translations.sh")
        return 1
    print("every marked text is translated")
    return 0


def main(argv):
    if len(argv) >= 3 and argv[0] == "mark-copy":
        mark_copy(argv[1], argv[2])
        return 0
    if len(argv) >= 3 and argv[0] == "fill":
        fill(argv[1], argv[2:])
        return 0
    if len(argv) >= 2 and argv[0] == "check":
        return check(argv[1:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
