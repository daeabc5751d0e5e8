#!/usr/bin/env bash
# Lays out the fuzz targets' seeds and dictionary under a folder:
#   DIR/seeds/             every test fixture and example configuration file
#   DIR/seeds-by-type/T/   the same tagged for fuzz_block_create, one folder
#                          per block type T (host_FAMILY for a type made by
#                          host code): each file behind a first byte naming
#                          its type (the position in fuzz/block_types.h); an
#                          example goes with its folder's type
#                          (examples/types.txt), a fixture with every type
#                          read from a file; a host-code type gets all
#                          zeroes and the fixtures' bytes
#   DIR/readers.dict       every reader's statement phrases and keywords: the
#                          upper-case texts the readers and the host's
#                          configuration services compare words with, and the
#                          statement phrases and values of the example files
# Usage: scripts/fuzz_corpus.sh DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: fuzz_corpus.sh DIR}"
mkdir -p "$out/seeds"
# (Few processes: on a loaded machine each one started costs.)
mapfile -t fixtures < <(find "$root/tests" -path '*/fixtures/*' -type f)
cp "${fixtures[@]}" "$out/seeds/"
# Example files keep their folder in the name (two families may use one name).
for f in "$root"/examples/*/*; do
  [ -f "$f" ] || continue
  folder="${f%/*}"
  cat "$f" > "$out/seeds/${folder##*/}_${f##*/}"
done

# The block types in the order of the table: the byte that picks each.
mapfile -t types < <(grep -oE '^\s*\{"[^"]+", FuzzMade::[A-Za-z]+\}' "$root/fuzz/block_types.h" |
  sed -E 's/^\s*\{"([^"]+)", FuzzMade::([A-Za-z]+)\}/\1 \2/')
declare -A byte_of=()
dirs=()
for i in "${!types[@]}"; do
  name="${types[$i]%% *}"
  byte_of["$name"]=$i
  dirs+=("$out/seeds-by-type/${name/:/_}")
done
mkdir -p "${dirs[@]}"
tagged() {  # byte file name: writes the seed behind its type's byte
  local esc
  printf -v esc '\\%03o' "$1"
  { printf "$esc"; cat "$2"; } > "${dirs[$1]}/$3"
}
while read -r folder type _; do
  case "$folder" in ''|'#'*) continue ;; esac
  byte="${byte_of[$type]:-}"
  [ -n "$byte" ] || { echo "fuzz_corpus.sh: $type (examples/$folder) is not in fuzz/block_types.h" >&2; exit 1; }
  for f in "$root/examples/$folder"/*; do
    [ -f "$f" ] && tagged "$byte" "$f" "${type}_${folder}_${f##*/}"
  done
done < "$root/examples/types.txt"
printf '%s' "" > "$out/pattern0"
for ((k = 0; k < 96; ++k)); do printf '\0' >> "$out/pattern0"; done
# Every choice at its last value, and a ramp (each choice a different value).
printf '%s' "" > "$out/patternff"
printf '%s' "" > "$out/ramp"
for ((k = 0; k < 96; ++k)); do
  printf '\377' >> "$out/patternff"
  printf "\\$(printf '%03o' "$k")" >> "$out/ramp"
done
for i in "${!types[@]}"; do
  name="${types[$i]%% *}" made="${types[$i]#* }"
  if [ "$made" = FromFile ]; then
    for f in "${fixtures[@]}"; do
      family="${f%/fixtures/*}"
      tagged "$i" "$f" "${name}_fixture_${family##*/}_${f##*/}"
    done
  else
    # Host-code arguments are decoded byte by byte: all zeroes (the plain
    # defaults), all 0xFF, a ramp, and the fixtures' bytes taken as arguments.
    tag="${name#host:}"
    tagged "$i" "$out/pattern0" "host_${tag}_zeroes"
    tagged "$i" "$out/patternff" "host_${tag}_ones"
    tagged "$i" "$out/ramp" "host_${tag}_ramp"
    for f in "${fixtures[@]}"; do
      tagged "$i" "$f" "host_${tag}_${f##*/}"
    done
  fi
done
rm -f "$out/pattern0" "$out/patternff" "$out/ramp"

# The dictionary. Readers match statements on words and word prefixes given
# as upper-case literals; the examples show whole phrases and values.
{
  grep -rhoE '"[A-Z][A-Z0-9 ()/+*.-]{1,40}"' "$root/source/models" "$root/host/config" \
    "$root/host/rxr" --include='*.cpp' --include='*.h'
  for f in "$root"/examples/*/*.CFG "$root"/examples/*/*.cfg; do
    [ -f "$f" ] || continue
    # Statement phrases (left of '=') and values (right of it), trimmed.
    grep -E '^[^!]*=' "$f" | sed -E 's/^\s*([^=]*[^= ])\s*=.*/"\1"/' || true
    grep -E '^[^!]*=' "$f" | sed -E 's/^[^=]*=\s*([^ ].*[^ ]|[^ ])\s*$/"\1"/' || true
  done
  printf '%s\n' '" = "' '"\x0a"' '"!"' '","' '"("' '")"'
} | grep -E '^"[^"\\]*(\\x0a)?"$' | awk 'length($0) <= 66' | sort -u > "$out/readers.dict"
echo "fuzz_corpus.sh: $(ls "$out/seeds" | wc -l) seeds, $(find "$out/seeds-by-type" -type f | wc -l)" \
  "typed seeds for ${#types[@]} block types, $(wc -l < "$out/readers.dict") dictionary entries"
