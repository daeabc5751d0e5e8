// The exchanger side builder's arguments as one record, shared by the side,
// its zone section and the two-stream exchanger's builder. Internal to the
// heat family.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "models/common/builder.h"

namespace kest::htxch {

struct SideArgs {
  int64_t& ivar;
  int64_t& iport;
  int64_t& ieq;
  int64_t& innz;
  char* abbrev;
  int64_t abbrev_len;
  const char* side_name;
  int64_t side_name_len;
  const char* out_name;
  int64_t out_name_len;
  // vapour, liquid, water, vapour-eq, liquid-eq, water-eq
  const char* phase_names[6];
  int64_t phase_names_len[6];
  const char* inlet_names;
  int64_t inlet_names_len;
  const char* heat_names;
  int64_t heat_names_len;
  const char* net_heat_name;
  int64_t net_heat_name_len;
  int64_t out_is_port;
  const char* sat_name;
  int64_t sat_name_len;
  // vapour, liquid, water
  const char* sat_phase_names[3];
  int64_t nss, ss_ids;
  const int64_t* ncomp;
  const int64_t* complist;
  const int64_t* in_ncomp;
  const int64_t* in_complist;
  int64_t maxcomp;
  int64_t* thermo;
  int64_t phase, free_water, chem_flag, chem_rec, vol_flag;
  const int64_t* options;
  int64_t short_names, sh_sc, dp_param, side_no, duty_basis, zone_opt, zones, flow_basis;
  double* lower;
  double* upper;
  double* aux;
  double* scale;
  int64_t* nz_var;
  int64_t* nz_eq;
  char* var_names;
  char* eq_names;
  char* class_letter;
  char* spec_letter;
  int64_t* port_code;
  char* qualifier;
  int64_t* phys_type;
  int64_t& ierr;
  // Writes the builders skipped (positions outside the block).
  int64_t skipped = 0;
};

// Whether each (code, class) pair keeps its port class (0 material, 1 heat,
// 2 plain); the first that does not writes one message and counts an error.
bool ports_in_class(const char* routine, std::initializer_list<std::pair<int64_t, int>> codes,
                    int64_t& errors);

// The side (steps 1-25), and its zone section.
void build_side(SideArgs& s);
void build_side_zones(SideArgs& s, int64_t zone_port);
// The exchanger's zones and regions from position ivar + 1; the writes
// skipped outside the block.
int64_t build_zones(int64_t& ivar, int64_t& ieq, int64_t& innz, int64_t flow_dir,
                    int64_t zone_rec, const build::Arrays& a, const build::Limits& lim);

}  // namespace kest::htxch
