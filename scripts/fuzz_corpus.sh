#!/usr/bin/env bash
# Lays out the fuzz targets' seeds and dictionary under a folder:
#   DIR/seeds/             every test fixture and example configuration file
#   DIR/seeds-block/       the same tagged for fuzz_block_create: each file
#                          behind a first byte naming its block type (the
#                          position in fuzz/block_types.h); an example goes
#                          with its folder's type (examples/types.txt), a
#                          fixture with every type read from a file; each
#                          host-code type gets a few byte patterns
#   DIR/seeds-by-type/T/   the tagged seeds of block type T alone (host
#                          types named host_FAMILY)
#   DIR/readers.dict       every reader's statement phrases and keywords: the
#                          upper-case texts the readers and the host's
#                          configuration services compare words with, and the
#                          statement phrases and values of the example files
# Usage: scripts/fuzz_corpus.sh DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: fuzz_corpus.sh DIR}"
mkdir -p "$out/seeds" "$out/seeds-block"

find "$root/tests" -path '*/fixtures/*' -type f -exec cp {} "$out/seeds/" \;
# Example files keep their folder in the name (two families may use one name).
for f in "$root"/examples/*/*; do
  [ -f "$f" ] || continue
  cp "$f" "$out/seeds/$(basename "$(dirname "$f")")_$(basename "$f")"
done

# The block types in the order of the table: the byte that picks each.
mapfile -t types < <(grep -oE '^\s*\{"[^"]+", FuzzMade::[A-Za-z]+\}' "$root/fuzz/block_types.h" |
  sed -E 's/^\s*\{"([^"]+)", FuzzMade::([A-Za-z]+)\}/\1 \2/')
type_dir() { echo "${1/:/_}"; }  # a type's folder name
type_byte() {  # name -> its position, or nothing
  local i
  for i in "${!types[@]}"; do
    [ "${types[$i]%% *}" = "$1" ] && { echo "$i"; return; }
  done
}
tagged() {  # byte file name: writes the tagged seed, also under its type
  local dir="$out/seeds-by-type/$(type_dir "${types[$1]%% *}")"
  mkdir -p "$dir"
  { printf "\\$(printf '%03o' "$1")"; cat "$2"; } > "$out/seeds-block/$3"
  cp "$out/seeds-block/$3" "$dir/"
}
while read -r folder type _; do
  case "$folder" in ''|'#'*) continue ;; esac
  byte="$(type_byte "$type")"
  [ -n "$byte" ] || { echo "fuzz_corpus.sh: $type (examples/$folder) is not in fuzz/block_types.h" >&2; exit 1; }
  for f in "$root/examples/$folder"/*; do
    [ -f "$f" ] && tagged "$byte" "$f" "${type}_${folder}_$(basename "$f")"
  done
done < "$root/examples/types.txt"
for i in "${!types[@]}"; do
  name="${types[$i]%% *}" made="${types[$i]#* }"
  if [ "$made" = FromFile ]; then
    while IFS= read -r f; do
      tagged "$i" "$f" "${name}_fixture_$(basename "$(dirname "$(dirname "$f")")")_$(basename "$f")"
    done < <(find "$root/tests" -path '*/fixtures/*' -type f)
  else
    # Host-code arguments are decoded byte by byte: all zeroes (the plain
    # defaults), a rising run and a falling one.
    tag="${name#host:}"
    head -c 96 /dev/zero > "$out/pattern0"
    awk 'BEGIN { for (i = 0; i < 96; ++i) printf "%c", i * 7 % 256 }' > "$out/pattern1"
    awk 'BEGIN { for (i = 0; i < 96; ++i) printf "%c", 255 - i * 5 % 256 }' > "$out/pattern2"
    for p in 0 1 2; do tagged "$i" "$out/pattern$p" "host_${tag}_$p"; done
    rm -f "$out"/pattern[012]
  fi
done

# The dictionary. Readers match statements on words and word prefixes given
# as upper-case literals; the examples show whole phrases and values.
{
  grep -rhoE '"[A-Z][A-Z0-9 ()/+*.-]{1,40}"' "$root/source/models" "$root"/host/config_*.cpp \
    "$root/host/rxr" --include='*.cpp' --include='*.h'
  for f in "$root"/examples/*/*.CFG "$root"/examples/*/*.cfg; do
    [ -f "$f" ] || continue
    # Statement phrases (left of '=') and values (right of it), trimmed.
    grep -E '^[^!]*=' "$f" | sed -E 's/^\s*([^=]*[^= ])\s*=.*/"\1"/' || true
    grep -E '^[^!]*=' "$f" | sed -E 's/^[^=]*=\s*([^ ].*[^ ]|[^ ])\s*$/"\1"/' || true
  done
  printf '%s\n' '" = "' '"\x0a"' '"!"' '","' '"("' '")"'
} | grep -E '^"[^"\\]*(\\x0a)?"$' | awk 'length($0) <= 66' | sort -u > "$out/readers.dict"
echo "fuzz_corpus.sh: $(ls "$out/seeds" | wc -l) seeds, $(ls "$out/seeds-block" | wc -l) typed seeds" \
  "for ${#types[@]} block types, $(wc -l < "$out/readers.dict") dictionary entries"
