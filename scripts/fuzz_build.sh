# Sourced by scripts/fuzz.sh and scripts/fuzz_long.sh (root set by the caller).
# fuzz_targets: the names of the targets of fuzz/.
fuzz_targets=()
for src in "$root"/fuzz/*.cpp; do
  fuzz_targets+=("$(basename "$src" .cpp)")
done

# fuzz_build DIR: builds the targets alone in DIR. A folder already
# configured for fuzzing (as CI's sanitizer build is) is built as it is;
# any other is configured for fuzzing with clang first (optimised, line
# tables only: enough for the sanitizers' reports). Fails, saying so, when
# clang is missing.
fuzz_build() {
  if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ not found; fuzzing skipped" >&2
    return 1
  fi
  if ! grep -qs '^KEST_FUZZ:BOOL=ON$' "$1/CMakeCache.txt"; then
    cmake -S "$root" -B "$1" -G Ninja -DKEST_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
      -DKEST_TESTS=OFF -DKEST_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" >/dev/null
  fi
  cmake --build "$1" --target "${fuzz_targets[@]}"
}

# fuzz_seeds CORPUS NAME: the seed folders of a target (one a line) within the
# folder that scripts/fuzz_corpus.sh laid out.
fuzz_seeds() {
  if [ "$2" = fuzz_block_create ]; then
    printf '%s\n' "$1"/seeds-by-type/*
  else
    echo "$1/seeds"
  fi
}
