#!/usr/bin/env bash
# Fails when a source file includes a layer above its own. The layers, lowest first: the platform
# (platform/text, platform/system, platform/dos, platform/console, platform/terminal); then sauce,
# the record's vocabulary (on code page 437 of the console); then trailer, pack, catalogue and art
# side by side (in art, the picture model and the table of formats, and art/decoders, which draw into
# that model and which the table names, are one layer; art/printers sit on the model); then
# assets; then the app: app/shared under app/screens and app/commands, app/browser over the
# screens, and at the top app/ itself, the program's entry.
# Only the terminal backend includes curses, only art/printers FreeType (the font rasteriser),
# and only platform/ includes POSIX headers.
set -euo pipefail
cd "$(dirname "$0")/.."

# Which project folders each layer may include.
platform="platform/text platform/system platform/dos"
console="$platform platform/console"
art="art art/decoders art/printers"
below_app="$console platform/terminal sauce trailer pack catalogue $art assets"
declare -A allowed=(
  [platform/text]="platform/text"
  [platform/system]="platform/text platform/system"
  [platform/dos]="$platform"
  [platform/console]="$console"
  [platform/terminal]="$console platform/terminal"
  [sauce]="$console sauce"
  [trailer]="$platform sauce trailer"
  [pack]="$console pack"
  [catalogue]="$console catalogue"
  [art]="$console sauce art art/decoders"
  [art/decoders]="$console sauce art art/decoders"
  [art/printers]="$console sauce art art/printers"
  [assets]="$console assets"
  [app/shared]="$below_app app/shared"
  [app/screens]="$below_app app/shared app/screens"
  [app/commands]="$below_app app/shared app/commands"
  [app/browser]="$below_app app/shared app/screens app/browser"
  [app]="$below_app app/shared app/screens app/commands app/browser app"
)
posix='<(unistd|fcntl|poll|signal|dirent|termios|pwd|grp)\.h>|<sys/'
curses='<(n?curses|term)\.h>|"platform/terminal/curses_api\.h"'
freetype='<ft2build\.h>|FT_[A-Z_]*_H'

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
  if [[ $layer != art/printers ]] && grep -qE "^#include ($freetype)" "$file"; then
    complain "$file" "includes FreeType outside art/printers"
  fi
done < <(git ls-files '*.cpp' '*.h')

# Every folder of the program's sources (the tests and benchmarks use every layer) has its own row
# in the map, and docs/ARCHITECTURE.md has a row for each folder of the map.
while IFS= read -r folder; do
  [[ $folder == tests || $folder == tests/* || $folder == bench || $folder == bench/* ]] && continue
  [[ -n ${allowed[$folder]:-} ]] || complain "$folder" "holds sources but has no place in the map"
done < <(git ls-files '*.cpp' '*.h' | sed -n 's|/[^/]*$||p' | sort -u)
for layer in "${!allowed[@]}"; do
  grep -qF "| \`$layer/\` |" docs/ARCHITECTURE.md ||
    complain docs/ARCHITECTURE.md "has no row for $layer/ of the layer map"
done

if ((failures > 0)); then
  echo "$failures problem(s) with the layering" >&2
  exit 1
fi
echo "layering: every include points down"
