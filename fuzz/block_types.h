// The block types of the creation fuzz target. An input's first byte picks
// one entry (modulo the table's length, so no byte can name a type outside
// it); the rest is that type's configuration file or, for a type that host
// code creates, the bytes its arguments are decoded from. A family adds its
// own line. scripts/fuzz_corpus.sh reads the quoted names in this order to
// tag the seeds with their type byte, so each entry keeps its name on one
// line and the order is the byte's meaning.
// The kinetic reactor (eorxr) is handed the configuration file's path, whose
// first 32 characters it reads: the scratch directory and the name fit.
#pragma once

enum class FuzzMade {
  FromFile,    // KESTBLK_Create of the keyword over the input written as a file
  ByHostCode,  // the family's host-code creation over arguments decoded from it
};

struct FuzzBlockType {
  const char* name;  // the bridge's type keyword, or host:<family> for host code
  FuzzMade made;
};

inline constexpr FuzzBlockType kFuzzBlockTypes[] = {
    {"eomixer", FuzzMade::FromFile},
    {"eostrm", FuzzMade::FromFile},
    {"eomotor", FuzzMade::FromFile},
    {"eohumid", FuzzMade::FromFile},
    {"eotraydp", FuzzMade::FromFile},
    {"eolyx", FuzzMade::FromFile},
    {"eovalve", FuzzMade::FromFile},
    {"eoturbin", FuzzMade::FromFile},
    {"eomsrc", FuzzMade::FromFile},
    {"eotier", FuzzMade::FromFile},
    {"eocalc", FuzzMade::FromFile},
    {"eomeas", FuzzMade::FromFile},
    {"eouamtd", FuzzMade::FromFile},
    {"eosplit", FuzzMade::FromFile},
    {"eoflange", FuzzMade::FromFile},
    {"eocsplit", FuzzMade::FromFile},
    {"eopackdp", FuzzMade::FromFile},
    {"eoxntrxn", FuzzMade::FromFile},
    {"eocmap", FuzzMade::FromFile},
    {"eocompr", FuzzMade::FromFile},
    {"eoanlzr", FuzzMade::FromFile},
    {"eorxr", FuzzMade::FromFile},
    {"host:compr", FuzzMade::ByHostCode},
    {"host:pump", FuzzMade::ByHostCode},
    {"host:mixer", FuzzMade::ByHostCode},
    {"host:stream", FuzzMade::ByHostCode},
    {"host:split", FuzzMade::ByHostCode},
    {"host:dupl", FuzzMade::ByHostCode},
    {"host:msrc", FuzzMade::ByHostCode},
    {"host:clchng", FuzzMade::ByHostCode},
    {"host:htxch", FuzzMade::ByHostCode},
    {"host:mheatx", FuzzMade::ByHostCode},
    {"host:xnt", FuzzMade::ByHostCode},
    {"host:requil", FuzzMade::ByHostCode},
    {"host:csplt", FuzzMade::ByHostCode},
    {"host:cmap", FuzzMade::ByHostCode},
    {"host:globalparam", FuzzMade::ByHostCode},
    {"host:streamprice", FuzzMade::ByHostCode},
    {"host:utility", FuzzMade::ByHostCode},
    {"host:col", FuzzMade::ByHostCode},
    {"host:llex", FuzzMade::ByHostCode},
};

inline constexpr int kFuzzBlockTypeCount =
    static_cast<int>(sizeof kFuzzBlockTypes / sizeof kFuzzBlockTypes[0]);
