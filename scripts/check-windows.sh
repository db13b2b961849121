#!/usr/bin/env bash
# Compiles every source of src/ with the Windows compiler (mingw-w64), syntax only, so that the
# Windows halves behind _WIN32 / Q_OS_WIN are compiled on every test run. Qt 6 for Windows is
# not packaged here, so the installed Qt 6 headers stand in for it: with the Windows compiler
# they take their Windows branches. zint's and libxlsxwriter's headers are handed in through a
# folder of links to exactly those headers, never the whole system include folder (whose C
# library headers would clash with mingw's own).
#
#   bash scripts/check-windows.sh [-j JOBS]
#
# Fails when any source has an error or a warning, naming the file with the compiler's lines.
# A source whose preprocessed text passed before is not compiled again (build/check-windows/).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    -j*) jobs="${1#-j}"; shift ;;
    *) echo "usage: $0 [-j JOBS]" >&2; exit 2 ;;
  esac
done

cxx=x86_64-w64-mingw32-g++-posix
if ! command -v "$cxx" >/dev/null; then
  echo "check-windows: $cxx is missing (scripts/install-deps.sh installs g++-mingw-w64-x86-64-posix)" >&2
  exit 1
fi
qt="$(pkg-config --variable=includedir Qt6Core 2>/dev/null || true)"
if [ -z "$qt" ] || [ ! -d "$qt/QtCore" ]; then
  echo "check-windows: the Qt 6 headers are missing (qt6-base-dev)" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cache="build/check-windows"
mkdir -p "$cache" "$work/include" "$work/logs"

# The two libraries' headers, found where their Debian packages put them.
find_header() {
  local dir
  for dir in "$(pkg-config --variable=includedir xlsxwriter 2>/dev/null || true)" /usr/include /usr/local/include; do
    if [ -n "$dir" ] && [ -e "$dir/$1" ]; then echo "$dir/$1"; return 0; fi
  done
  echo "check-windows: $1 not found (libzint-dev, libxlsxwriter-dev)" >&2
  return 1
}
for h in zint.h xlsxwriter.h xlsxwriter; do
  ln -s "$(find_header "$h")" "$work/include/$h"
done

# What a Windows build of Qt 6 defines for its users (Qt6::Platform and the modules used). The
# headers are system headers, so that only our own code is warned about.
flags=(
  -std=c++20 -Wall -Wextra
  -DUNICODE -D_UNICODE -DWIN32 -DWIN64 -DMINGW_HAS_SECURE_API=1
  -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB -DQT_PRINTSUPPORT_LIB -DQT_XML_LIB
  -Isrc
)
for dir in "$qt" "$qt/QtCore" "$qt/QtGui" "$qt/QtWidgets" "$qt/QtPrintSupport" "$qt/QtXml" "$work/include"; do
  flags+=(-isystem "$dir")
done
# The flags reach the parallel shells through a file, since arrays do not export.
printf '%s\n' "${flags[@]}" >"$work/flags"
{ "$cxx" --version | head -1; cat "$work/flags"; } | sed "s|$work|WORK|g" >"$work/salt"

# One log per source; a failed source leaves a marker beside its log. A passed source's key
# (its preprocessed text, the compiler and the flags) is kept in the cache.
compile() {
  local src="$1" log key
  local -a flags
  mapfile -t flags <"$work/flags"
  log="$work/logs/${src//\//_}.log"
  key="$({ cat "$work/salt"; "$cxx" "${flags[@]}" -E -P "$src" 2>/dev/null; } | sha1sum | cut -c1-40)"
  echo "$key" >"$log.key"
  [ -e "$cache/$key" ] && return 0
  if "$cxx" "${flags[@]}" -fsyntax-only "$src" >"$log" 2>&1 && [ ! -s "$log" ]; then
    touch "$cache/$key"
  else
    touch "$log.failed"
  fi
}
export -f compile
export cxx work cache

start=$SECONDS
mapfile -t sources < <(find src -name '*.cpp' | sort)
printf '%s\n' "${sources[@]}" | xargs -P "$jobs" -I{} bash -c 'compile "$1"' _ {}

failed=0
for src in "${sources[@]}"; do
  log="$work/logs/${src//\//_}.log"
  if [ -e "$log.failed" ]; then
    failed=$((failed + 1))
    echo "== $src" >&2
    grep -E 'error|warning' "$log" | head -20 >&2 || head -20 "$log" >&2
  fi
done

# Keep only the keys of this run's sources.
cat "$work"/logs/*.key 2>/dev/null | sort -u >"$work/used"
find "$cache" -type f -printf '%f\n' | sort | comm -23 - "$work/used" | sed "s|^|$cache/|" | xargs -r rm -f

echo "check-windows: ${#sources[@]} sources, $failed failed, $((SECONDS - start)) s on $jobs jobs"
[ "$failed" -eq 0 ]
