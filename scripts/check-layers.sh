#!/usr/bin/env bash
# Fails when a source file includes a layer above its own. The layers, lowest first: platform/dos,
# platform/console, platform/terminal; then sauce, the record's vocabulary (on code page 437 of the
# console); then trailer, catalogue, art and pack side by side; then app.
# Only the terminal backend includes curses, and only platform/ includes POSIX headers.
set -euo pipefail
cd "$(dirname "$0")/.."

# Which project folders each layer may include.
declare -A allowed=(
  [platform/dos]="platform/dos"
  [platform/console]="platform/dos platform/console"
  [platform/terminal]="platform/dos platform/console platform/terminal"
  [sauce]="platform/dos platform/console sauce"
  [trailer]="platform/dos sauce trailer"
  [catalogue]="platform/dos platform/console catalogue"
  [art]="platform/dos platform/console sauce art"
  [pack]="platform/dos pack"
  [app]="platform/dos platform/console platform/terminal sauce trailer catalogue art pack assets app app/modes"
  [assets]="platform/dos platform/console assets"
)
posix='<(unistd|fcntl|poll|signal|dirent|termios|pwd|grp)\.h>|<sys/'
curses='<(n?curses|term)\.h>|"platform/terminal/curses_api\.h"'

failures=0
complain() {
  echo "$1: $2" >&2
  failures=$((failures + 1))
}

while IFS= read -r file; do
  layer=""
  for candidate in "${!allowed[@]}"; do
    if [[ $file == "$candidate"/* && ${#candidate} -gt ${#layer} ]]; then layer=$candidate; fi
  done
  [[ -n $layer ]] || continue
  while IFS= read -r included; do
    folder=${included%/*}
    ok=no
    for permitted in ${allowed[$layer]}; do [[ $folder == "$permitted" ]] && ok=yes; done
    [[ $ok == yes ]] || complain "$file" "includes $included, above or beside its layer ($layer)"
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  if [[ $layer != platform/* ]] && grep -qE "^#include $posix" "$file"; then
    complain "$file" "includes a POSIX header outside platform/"
  fi
  if [[ $layer != platform/terminal ]] && grep -qE "^#include ($curses)" "$file"; then
    complain "$file" "includes curses outside the terminal backend"
  fi
done < <(git ls-files '*.cpp' '*.h')

if ((failures > 0)); then
  echo "$failures include(s) break the layering" >&2
  exit 1
fi
echo "layering: every include points down"
