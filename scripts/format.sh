#!/usr/bin/env bash
# Formats the C++ sources of src/, tests/unit/, bench/ and tools/ with the repository's
# .clang-format; with --check it changes nothing and fails, naming them, when any file would
# change (CI). Lines between "// clang-format off" and "// clang-format on" stay as written
# (the control table of the preferences). The rules are those of clang-format 14, Debian 12's:
# other versions lay some lines out differently, so they are refused.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

check=0
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    *) echo "usage: $0 [--check]" >&2; exit 2 ;;
  esac
done

find_format() {
  local candidate
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null &&
      [[ "$("$candidate" --version)" =~ version\ 14\. ]]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}
format=$(find_format) || { bash scripts/deps.sh --format && format=$(find_format); } || {
  echo "clang-format 14 is needed (found: $(clang-format --version 2>/dev/null || echo none))" >&2
  exit 1
}

mapfile -t files < <(find src tests/unit bench tools -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) | sort)
if [ "$check" -eq 0 ]; then
  "$format" -i --style=file "${files[@]}"
  exit 0
fi

unformatted=()
for file in "${files[@]}"; do
  "$format" --style=file "$file" | cmp -s - "$file" || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "clang-format would change ${#unformatted[@]} of ${#files[@]} files" \
    "(bash scripts/format.sh formats them):"
  for file in "${unformatted[@]}"; do
    echo "  $file"
    "$format" --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" \
      "$file" - | sed -n '3,12s/^/    /p' || true
  done
  exit 1
fi
echo "all ${#files[@]} files are formatted"
