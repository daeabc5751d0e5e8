// The block types the creation fuzz target builds from every input, by the
// type keyword the bridge creates them under. A family adds its own line.
// The kinetic reactor (eorxr) is handed the configuration file's path, whose
// first 32 characters it reads: the scratch directory and the name fit.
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
    "eorxr",
};
