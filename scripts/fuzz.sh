#!/usr/bin/env bash
# Builds the fuzzers of the readers of outside files with clang (libFuzzer, AddressSanitizer,
# UBSan) in build-fuzz/ and runs each for its share of a fixed time on a freshly generated seed
# corpus: the table-file reader (fuzz_dbf_reader), the ranking-list reader (fuzz_ranking_list),
# the participant download's reader (fuzz_participant_download), the bracket exchange file
# (fuzz_bracket_file), another laptop's participants and disciplines (fuzz_laptop_tables), the
# doubles registration list (fuzz_doubles_list), the scanned slip (fuzz_scanned_code) and the
# restore's check of a backup's table (fuzz_backup_check).
#
#   scripts/fuzz.sh [TOTAL_SECONDS] [extra libFuzzer flags...]
#
# The total (default 240 seconds) is shared equally by the targets, at least 5 seconds each, so
# that adding a target keeps the run's length.
#
# Environment: FUZZ_JOBS=N runs N fuzzing processes in parallel (default 1);
# FUZZ_CORPUS=DIR keeps the grown corpora in DIR/<target> instead of a temporary folder;
# FUZZ_TARGETS="dbf_reader ranking_list ..." chooses the targets (default all).
# Exits non-zero when the build fails or a fuzzer reports a crash, a leak, a timeout or a
# sanitizer finding; the offending input is left in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

total=${1:-240}
shift || true
case "$total" in
  ''|*[!0-9]*) echo "usage: $0 [TOTAL_SECONDS] [libFuzzer flags...]" >&2; exit 2 ;;
esac
jobs=${FUZZ_JOBS:-1}
targets=${FUZZ_TARGETS:-dbf_reader ranking_list participant_download bracket_file laptop_tables doubles_list scanned_code backup_check}
count=$(wc -w <<<"$targets")
seconds=$(( total / count ))
if [ "$seconds" -lt 5 ]; then seconds=5; fi

build="$root/build-fuzz"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKO_FUZZ=ON \
  -DKO_BUILD_APP=OFF -DKO_BUILD_TESTS=OFF -DKO_BUILD_BENCH=OFF >/dev/null
for t in $targets; do
  cmake --build "$build" --target "fuzz_$t" -j "$(nproc)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"

# Tokens of the table file format, to reach the field-list parser quicker.
cat >"$work/dbf_reader.dict" <<'DICT'
"\x0D"
"\x1A"
"\x30"
"\x03"
"\x83"
"\xF5"
"\x00\x00\x00\x40"
"C"
"N"
"L"
"D"
"T"
"W"
"M"
"G"
"I"
"B"
"Y"
"F"
"0"
"_NULLFLAGS"
"\x00\x02"
"\x00\x40"
DICT

# The ranking list's separators, quotes, line ends, byte order marks and header names.
cat >"$work/ranking_list.dict" <<'DICT'
";"
"\""
"\"\""
"\x0D\x0A"
"\x0A"
"\x0D"
"\xEF\xBB\xBF"
"\xFF\xFE"
"\xC3\xBC"
"\xDF"
"-"
"Vorname"
"Nachname"
"Geburtsjahr"
"TTR"
"TTRWert"
"Q-TTR"
"InterneNr"
"Verein"
"VereinName"
"Geschlecht"
"Bezirk"
"Region"
"Verband"
DICT

# The download's markup, element and attribute names, references and encodings.
cat >"$work/participant_download.dict" <<'DICT'
"<"
">"
"/>"
"</"
"=\""
"='"
"<!--"
"-->"
"<![CDATA["
"]]>"
"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
"<!DOCTYPE tournament SYSTEM \"t.dtd\">"
"<!ENTITY"
"&amp;"
"&lt;"
"&quot;"
"&#233;"
"&#x20AC;"
"\xEF\xBB\xBF"
"\xC3\xBC"
"\xC3\x9F"
"tournament"
"competition"
"players"
"player"
"person"
"matches>"
" name="
" tournament-id="
" start-date="
" age-group="
" type="
" ttr-remarks="
" licence-nr="
" lastname="
" firstname="
" club-name="
" internal-nr="
" ttr="
"\"Einzel\""
"\"Doppel\""
"\"Mixed\""
"\"double\""
"\"single\""
DICT

# The tables from outside (bracket files, another laptop's, doubles lists, backups) share the
# table format's tokens.
for t in bracket_file laptop_tables doubles_list backup_check; do cp "$work/dbf_reader.dict" "$work/$t.dict"; done

# The slip's letters, its hyphen and what VYK's slips carry.
cat >"$work/scanned_code.dict" <<'DICT'
"-"
"/O"
"/"
"+"
"A"
"J"
"Z"
" "
DICT

# Every sanitizer finding ends the run with a non-zero status; nothing of ours is suppressed.
# Leak checking stays on (Qt's own caches are reachable through statics, so they are no leaks).
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:symbolize=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:report_error_type=1:${UBSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
export LC_ALL=${LC_ALL:-C.UTF-8}

for t in $targets; do
  fuzzer="$build/fuzz_$t"
  # Qt 6 from Debian is built with g++ against libstdc++; the fuzzer must use the same runtime.
  libs=$(ldd "$fuzzer")  # captured first: grep -q would cut the pipe under pipefail
  if ! grep -q 'libQt6Core' <<<"$libs"; then
    echo "fuzz.sh: $fuzzer does not link Qt6Core" >&2; exit 1
  fi
  if grep -q 'libc++\.so' <<<"$libs"; then
    echo "fuzz.sh: $fuzzer links libc++, but Qt uses libstdc++" >&2; exit 1
  fi
  if ! grep -q 'libstdc++' <<<"$libs"; then
    echo "fuzz.sh: $fuzzer does not link libstdc++" >&2; exit 1
  fi

  seeds="$work/$t/seeds"
  corpus=${FUZZ_CORPUS:+$FUZZ_CORPUS/$t}
  corpus=${corpus:-$work/$t/corpus}
  mkdir -p "$corpus" "$seeds"
  "$fuzzer" --seed="$seeds" >/dev/null

  flags=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=25 -max_len=16384
         -dict="$work/$t.dict" -artifact_prefix="$build/artifacts/$t-" -print_final_stats=1)
  if [ "$jobs" -gt 1 ]; then
    flags+=(-fork="$jobs" -ignore_crashes=0)
  fi

  echo "fuzz.sh: running $fuzzer for ${seconds}s on $(ls "$seeds" | wc -l) seeds"
  set +e
  "$fuzzer" "${flags[@]}" "$@" "$corpus" "$seeds" 2>&1 | tee "$work/$t.log" | grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)'
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -ne 0 ] || grep -q -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|FUZZ_CHECK failed' "$work/$t.log"; then
    echo "fuzz.sh: fuzz_$t found a problem (status $status); input in $build/artifacts/" >&2
    cp "$work/$t.log" "$build/artifacts/$t-last-run.log"
    exit 1
  fi
  echo "fuzz.sh: fuzz_$t: no findings in ${seconds}s"
done
