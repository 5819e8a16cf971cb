#!/bin/sh
# Runs every libFuzzer target once: 10^6 runs or 600 s, whichever comes first,
# starting from its seed corpus. Needs clang; builds the fuzzing tree first.
#
#   scripts/fuzz-all.sh [build-folder] [work-folder]
#
# Each target's corpus grows in work-folder/<target>; a line per target is
# added to work-folder/summary.txt ("<target> rc=<exit> secs=<wall> Done <n> runs").
# Extra flags for one target: FUZZ_FLAGS_<target>="..." in the environment;
# FUZZ_TARGETS="A B" runs only those targets. Each call builds the tree
# first: start a second call beside a running one only once that one fuzzes.
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-fuzz}
work=${2:-${TMPDIR:-/tmp}/vexlor-fuzz}
runs=${FUZZ_RUNS:-1000000}
seconds=${FUZZ_SECONDS:-600}

if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++ CC=clang cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXLOR_FUZZ=ON
fi
cmake --build "$build"

# The media probe opens the libraries' decoders for every input (about 1,700
# runs a second on one core): its inputs are kept to 1 KB (every container
# header of the seeds still fits) and it runs in two processes (-fork=2), one
# per core, which is what lets it reach 10^6 runs in the time allowed.
: "${FUZZ_FLAGS_InProcessProbeFuzz:=-max_len=1024 -fork=2}"
# The progress reader's seeds include a line over the 10 KB line limit, so its
# inputs stay that long (about 1,200 runs a second on one core): two processes.
: "${FUZZ_FLAGS_ProgressScanFuzz:=-fork=2}"
# The language file loads its 450 texts per run: two processes as well.
: "${FUZZ_FLAGS_LangFileFuzz:=-fork=2}"
# The settings file is read, written and read again per run: two processes.
: "${FUZZ_FLAGS_SettingsFileFuzz:=-fork=2}"
# No allocation stacks and a smaller quarantine: recording where every block
# was allocated and freed took up to half of the parsers' targets' time (a
# finding still reports the stack of the bad access, and a rerun of the saved
# input with the default options gives the allocation stacks).
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0:quarantine_size_mb=64}"

mkdir -p "$work"
failed=0
targets=${FUZZ_TARGETS:-$(for f in "$src"/fuzz/*Fuzz.cpp; do basename "$f" .cpp; done)}
for t in $targets; do
  mkdir -p "$work/$t"
  cp -n "$src/fuzz/corpus/$t"/* "$work/$t/" 2>/dev/null || true
  eval "extra=\${FUZZ_FLAGS_$t:-}"
  start=$(date +%s)
  set +e
  # shellcheck disable=SC2086
  "$build/fuzz/$t" -runs="$runs" -max_total_time="$seconds" -rss_limit_mb=2048 $extra "$work/$t" \
    > "$work/$t.log" 2>&1
  rc=$?
  set -e
  end=$(date +%s)
  done_line=$(grep -o "Done [0-9]* runs" "$work/$t.log" | tail -1)
  # A forked run reports its total as "#N: cov: ..." lines.
  [ -n "$done_line" ] || done_line=$(grep -o "^#[0-9]*: " "$work/$t.log" | tail -1 | tr -d '#: ' | sed 's/.*/Done & runs (forked)/')
  echo "$t rc=$rc secs=$((end - start)) $done_line" | tee -a "$work/summary.txt"
  [ "$rc" -eq 0 ] || failed=1
done
exit "$failed"
