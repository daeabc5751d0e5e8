// Names of an embedded flash whose variables the host laid out, and the
// one-byte flash-variable codes of the host's flash-variable set-up.
//
// All arguments by reference; fixed-width texts by their first character,
// their lengths last, by value, in the order of the texts.
#pragma once
#include <cstdint>

extern "C" {

// Spec letters, port codes, names and physical types of the flash variables
// at the layout's positions (only when the vapour fraction position is 1 or
// more; port codes only when port_counter is 0 or more), and the names of the
// flash equations after neqn (only when neqn is 0 or more): 4 nc + 13 of
// them, 9 more with free water (water_comp 1 or more). Word tables (quantity
// and equation words) are stepped through by their passed lengths; the sixth
// entry of each is not read.
void nuv_flash_names(
    const int64_t& unused1, const int64_t& nc, const int64_t& phase, const int64_t& water_comp,
    const int64_t& murphree, int64_t& port_counter, int64_t& neqn, const char* abbreviations,
    const char* quantity_words, const char* equation_words, const char* flash_name,
    const char* liquid_name, const char* vapour_name, const char* water_name,
    int64_t* port_codes, const int64_t& outlet, char* spec_letters, char* var_names,
    char* eqn_names, const int64_t& var_vap_frac, const int64_t& var_murphree,
    int64_t* var_types, const int64_t& vap_moles, const int64_t& vap_temp,
    const int64_t& vap_pres, const int64_t& vap_enth, const int64_t& vap_mvol,
    const int64_t& vap_first_frac, const int64_t& vap_sum, const int64_t& vap_first_fug,
    const int64_t& liq_moles, const int64_t& liq_temp, const int64_t& liq_pres,
    const int64_t& liq_enth, const int64_t& liq_mvol, const int64_t& liq_first_frac,
    const int64_t& liq_sum, const int64_t& liq_first_fug, const int64_t& wat_moles,
    const int64_t& wat_temp, const int64_t& wat_pres, const int64_t& wat_enth,
    const int64_t& wat_mvol, const int64_t& wat_frac, const int64_t& var_water_frac,
    const int64_t& var_water_vp, const int64_t& var_hc_vap_frac, int64_t abbreviations_len,
    int64_t quantity_words_len, int64_t equation_words_len, int64_t flash_name_len,
    int64_t liquid_name_len, int64_t vapour_name_len, int64_t water_name_len,
    int64_t spec_letters_len, int64_t var_names_len, int64_t eqn_names_len);

// Turns the n per-variable codes into one byte each (|c| above 200: |c| + 56
// modulo 256; 101 to 200: |c| - 100; else |c|) in a character-store array and
// hands it, with the other arguments, to the host's SARQ_FLASHVAR; the array
// is freed afterwards.
void nuv_flashvar(const int64_t& n, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7,
                  void* a8, void* a9, void* a10, void* a11, void* a12, void* a13, void* a14,
                  const int64_t* codes, void* a16, void* a17, void* a18, void* a19,
                  int64_t len1, int64_t len2, int64_t len3, int64_t len4, int64_t len5,
                  int64_t len6, int64_t len7, int64_t len8, int64_t len9);

}  // extern "C"
