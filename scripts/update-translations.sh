#!/usr/bin/env bash
# Regenerates res/translations/pexa_ko.ts and pexa_zh_CN.ts from the code
# with Qt's lupdate (existing translations kept, texts no longer in the code
# dropped), then fills every unfinished text from the tables in
# res/translations/pending/ and removes the pending lines it used.
#   scripts/update-translations.sh           update the files
#   scripts/update-translations.sh --check   change nothing; fail when a text
#                                            in the code has no finished
#                                            translation in either language
# Running it twice changes nothing the second time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-update}
qtbin=/usr/lib/qt6/bin
lupdate=$(command -v "$qtbin/lupdate" || command -v lupdate-qt6 || command -v lupdate || true)
lconvert=$(command -v "$qtbin/lconvert" || command -v lconvert-qt6 || command -v lconvert || true)
if [ -z "$lupdate" ] || [ -z "$lconvert" ]; then
  echo "lupdate/lconvert not found (Debian package qt6-l10n-tools)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# lupdate does not know the core's marker; it reads a copy that spells it
# the way Qt does, in the context the Qt layer translates it with.
python3 "$root/scripts/translations.py" mark-copy "$root/app" "$work/src/app"

files=(pexa_ko.ts pexa_zh_CN.ts)
if [ "$mode" = "--check" ]; then
  mkdir "$work/ts"
  for f in "${files[@]}"; do cp "$root/res/translations/$f" "$work/ts/$f"; done
  target=$work/ts
else
  target=$root/res/translations
fi
ts=()
for f in "${files[@]}"; do ts+=("$target/$f"); done

"$lupdate" -silent -no-obsolete -locations none -extensions cpp,h -I "$work/src" "$work/src" -ts "${ts[@]}"

if [ "$mode" = "--check" ]; then
  exec python3 "$root/scripts/translations.py" check "${ts[@]}"
fi
python3 "$root/scripts/translations.py" fill "$root/res/translations/pending" "${ts[@]}"
# Back into the layout lupdate writes, so an unchanged file stays byte-equal.
for f in "${ts[@]}"; do "$lconvert" -i "$f" -o "$f"; done
python3 "$root/scripts/translations.py" check "${ts[@]}" || true
