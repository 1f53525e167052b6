#!/usr/bin/env bash
# Builds the demo library into a temporary folder and checks it: the number and shape
# of the catalogue records, the readers, the menus, every key of the workstation
# profile, the files the settings name, and the code page of the files the server
# serves. The catalogue must not depend on the date it is built.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

today=20261212
"$source_dir/data/demo/tools/build_demo.sh" --today "$today" "$work/library" 2>"$work/build.log" ||
  { cat "$work/build.log" >&2; exit 1; }
python3 "$here/check_demo_library.py" "$work/library" "$today"

python3 "$source_dir/data/demo/tools/generate_catalogue.py" --out "$work/again" --today 20300101 2>/dev/null
for records in CAT NEW; do
  if ! cmp -s "$work/library/import/$records.txt" "$work/again/$records.txt"; then
    echo "FAIL: $records differs between two builds" >&2
    exit 1
  fi
done
echo "demo library: all checks passed"
