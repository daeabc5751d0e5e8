// The block types the creation fuzz target builds from every input, by the
// type keyword the bridge creates them under. A family adds its own line.
#pragma once

inline constexpr const char* kFuzzBlockTypes[] = {
    "eomixer",
    "eostrm",
    "eomotor",
    "eohumid",
    "eotraydp",
    "eolyx",
    "eovalve",
    "eoturbin",
    "eomsrc",
    "eotier",
    "eocalc",
    "eomeas",
    "eouamtd",
    "eosplit",
    "eoflange",
    "eocsplit",
    "eopackdp",
    "eoxntrxn",
    "eocmap",
    "eocompr",
    "eoanlzr",
};
