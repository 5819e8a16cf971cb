#!/usr/bin/env bash
# Runs clang-tidy (the naming convention of .clang-tidy and CONTRIBUTING.md)
# on the C++ files changed against origin/main, or against HEAD with --head:
# committed, staged, unstaged and new files alike. Untouched files are never
# checked. Not run by CI.
#
#   scripts/lint.sh [--head] [--build DIR] [-- extra clang-tidy arguments]
#
# The build tree (default: build) gives compile_commands.json; a header is
# checked through the files that include it (HeaderFilterRegex), a changed
# header alone through its .cpp of the same name when there is one.
# Exit status: 0 clean, 1 findings, 2 cannot run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
base=origin/main
build="$here/build"
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --head) base=HEAD ;;
    --build) build="$(cd "$2" && pwd)"; shift ;;
    --) shift; extra=("$@"); break ;;
    *) echo "lint.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
  shift
done

tidy="$(command -v clang-tidy || true)"
if [ -z "$tidy" ]; then
  echo "lint.sh: clang-tidy is not installed (apt-get install clang-tidy)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint.sh: no $build/compile_commands.json: configure that tree first (scripts/build.sh)" >&2
  exit 2
fi
cd "$here"
if ! git rev-parse --verify -q "$base" >/dev/null; then
  echo "lint.sh: $base does not exist here; using HEAD" >&2
  base=HEAD
fi

# Changed and new files under the source folders.
mapfile -t changed < <( { git diff --name-only --diff-filter=ACMR "$base" -- src tests fuzz bench;
                          git ls-files --others --exclude-standard -- src tests fuzz bench; } |
                        grep -E '\.(cpp|h)$' | sort -u)
units=()
for f in "${changed[@]}"; do
  [ -f "$f" ] || continue
  case "$f" in
    *.cpp) units+=("$f") ;;
    *.h) [ -f "${f%.h}.cpp" ] && units+=("${f%.h}.cpp") ;;
  esac
done
if [ ${#units[@]} -eq 0 ]; then
  echo "lint.sh: no changed C++ file against $base"
  exit 0
fi
mapfile -t units < <(printf '%s\n' "${units[@]}" | sort -u)

# Only the findings in changed files count (headers included by a checked
# file may be older).
pattern="$(printf '%s\n' "${changed[@]}" | sed 's/[.]/[.]/g' | paste -sd'|')"
findings=""
for u in "${units[@]}"; do
  out="$("$tidy" -p "$build" --quiet "${extra[@]}" "$here/$u" 2>/dev/null || true)"
  findings+="$(printf '%s\n' "$out" | grep -E "^$here/($pattern):[0-9]+:[0-9]+: (warning|error):" || true)"$'\n'
done
# A header's findings come once, however many checked files include it.
findings="$(printf '%s' "$findings" | grep -v '^$' | sort -u || true)"
if [ -n "$findings" ]; then
  printf '%s\n' "$findings"
  echo "lint.sh: $(printf '%s\n' "$findings" | wc -l) finding(s) in the files changed against $base" >&2
  exit 1
fi
echo "lint.sh: ${#units[@]} file(s) clean against $base"
