// Access to the reactor library (declared in host/wirxr.h). The plug-in does
// not link against it: the library is opened on first use, from beside the
// object that holds this code and then through the loader's own search, and
// every routine is found by name once into a table kept for the process. A
// library that cannot be opened, or a routine it lacks, is reported to the
// caller and never called through.
#pragma once
#include <cstdint>
#include <string>

#include "host/wirxr.h"

namespace kest::rxr::lib {

inline constexpr char kLibraryName[] = "libkestrxr.so";

struct Table {
  decltype(&DMX_KINCFG) kincfg = nullptr;
  decltype(&DMX_KINCHK) kinchk = nullptr;
  decltype(&DUIDX) duidx = nullptr;
  decltype(&DU_INI) du_ini = nullptr;
  decltype(&SARQ_ITOA) itoa = nullptr;
  decltype(&PFRVIDX) pfrvidx = nullptr;
  decltype(&TBRVIDX) tbrvidx = nullptr;
  decltype(&BFBVIDX) bfbvidx = nullptr;
  decltype(&CSTRVIDX) cstrvidx = nullptr;
  decltype(&PFRASDR) pfrasdr = nullptr;
  decltype(&TBRASDR) tbrasdr = nullptr;
  decltype(&BFBASDR) bfbasdr = nullptr;
  decltype(&CSTRNMAS) cstrnmas = nullptr;
  decltype(&PROCUSER) procuser = nullptr;
  decltype(&RXR_SET_MECHID) set_mechid = nullptr;
  decltype(&RXR_SET_THERMO) set_thermo = nullptr;
  decltype(&RXR_SET_GENOPT) set_genopt = nullptr;
  decltype(&RXR_SET_COMP_ID) set_comp_id = nullptr;
  decltype(&PFRINI) pfrini = nullptr;
  decltype(&TBRINI) tbrini = nullptr;
  decltype(&BFBINI) bfbini = nullptr;
  decltype(&CSTRINI) cstrini = nullptr;
  decltype(&KML_RXRDTOB) rxrdtob = nullptr;
  decltype(&RXR_INTERFACE) rxr_interface = nullptr;
};

// The table, opening the library on the first call; null when the library
// could not be opened. Routines the library lacks stay null in the table.
const Table* table();

// Why the library or a routine is missing ("" when nothing is): the path
// tried and the loader's message, or the names of the missing routines.
std::string problem();

// Whether an open has been tried, and how many opens have been made.
bool tried();
int64_t opens();

// The integer k as the library writes it (one character); false when the
// library or its routine is missing.
bool itoa(int64_t k, char& c);

// For tests: the path to open instead of the usual search, and forgetting
// the table so that the next use opens again.
void set_path(const std::string& path);
void reset();

}  // namespace kest::rxr::lib
