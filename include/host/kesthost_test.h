// Controls and inspection of the reference host, for tests and the driver.
// Nothing in the model library includes this header: a real platform has none
// of it.
#pragma once
#include <cstdint>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/hostapi.h"
#include "host/quodms.h"

struct NuvDevice;
class orv_port;
class orv_std_complist;

namespace kesthost {

enum class Store { Int, Real, Char };

// Live allocations of one store (allocations made by its allocator and not
// yet released by its free routine).
KESTHOST_API int64_t store_live(Store store);
// Sum over the three stores.
KESTHOST_API int64_t store_live_total();
// Bytes of the live allocations of all three stores, as requested (8 per
// integer or real, 1 per character).
KESTHOST_API int64_t store_live_bytes();
// Highest position ever in use in the store (integers and reals share one):
// what the store has taken of its reservation.
KESTHOST_API int64_t store_high_water(Store store);
// Make the k-th allocation from now on (any store, counting from 1) return 0;
// 0 switches failure injection off.
KESTHOST_API void store_fail_nth(int64_t k);
// While above 0, a request that would take the bytes of the live
// allocations (store_live_bytes) past this many returns 0, as a host out of
// memory refuses it; 0 lifts the limit. A process that builds whatever its
// input asks for (a fuzz target) runs with one, so that a block too large
// for it is refused rather than stopping the process.
KESTHOST_API void store_limit_bytes(int64_t bytes);
// While on, released ranges are never handed out again: every allocation
// takes fresh positions, so a stale offset points at memory nobody owns (its
// whole pages read as zero). Switching it off makes what was released
// meanwhile reusable.
KESTHOST_API void store_never_reuse(bool on);
// Entries requested for the live allocation starting at offset, or -1 when no
// live allocation of that store starts there.
KESTHOST_API int64_t store_allocation_size(Store store, int64_t offset);
// Entries of the live allocation holding position p (offset + i - 1 for
// element i): its offset and size; false when p lies in none.
KESTHOST_API bool store_allocation_at(Store store, int64_t position, int64_t* offset,
                                      int64_t* size);
// True while nothing was ever written into the guard zones at the start of the
// word and character stores (where offset 0 would land).
KESTHOST_API bool store_guard_untouched();
// Positions below this are never handed out in either store.
KESTHOST_API int64_t store_guard_words();

// History device capture. Everything written to the history device is kept;
// with echo set it is also written to the stream.
KESTHOST_API std::string history_text();
KESTHOST_API void history_clear();
KESTHOST_API void history_echo(std::FILE* stream);

// Print devices of the caller's own (what a framework hands the plug-in
// entries). A device keeps what is written to it and, with a stream, echoes it.
KESTHOST_API NuvDevice* device_create(std::FILE* echo = nullptr);
KESTHOST_API std::string device_text(NuvDevice* device);
KESTHOST_API void device_clear(NuvDevice* device);
KESTHOST_API void device_destroy(NuvDevice* device);

// Configuration files: units open now; make the next SARQ_CLOSE report a
// failure (the file is closed all the same).
KESTHOST_API int64_t config_open_units();
// Calls of SARQ_OPEN since the library was loaded (successful or not).
KESTHOST_API int64_t config_open_calls();
KESTHOST_API void config_fail_next_close();
// The next SARQ_INQUIRE reports a failed inquiry (status 1; whether the
// file exists is answered all the same).
KESTHOST_API void config_fail_next_inquire();
// Boxes the host's configuration services wrote to the error channel.
KESTHOST_API std::string config_err_text();
KESTHOST_API void config_err_clear();

// Variable status words: what varSetSpec stored as spec code.
KESTHOST_API int varInqSpec(const int64_t* status);

// Calls of the equation-status utilities u3incr_c ('i') and u3rpmt_c ('r').
struct U3Call {
  char routine;
  const int64_t* status;
  int64_t flag;  // u3rpmt_c's second argument; 0 for u3incr_c
};
KESTHOST_API std::vector<U3Call> u3_calls();
KESTHOST_API void u3_calls_clear();

// The default solve scale the block-data library gives a physical type.
KESTHOST_API double default_solve_scale(int64_t type);

// Calls of the block library's recording services.
struct PatIniCall {
  int64_t block;
  int64_t first_nz;
};
KESTHOST_API std::vector<PatIniCall> pat_ini_calls();
KESTHOST_API void pat_ini_calls_clear();
KESTHOST_API std::vector<int64_t> typical_register_calls();
// Names nuvblk_base_isof_type was asked about, and its answer for any name
// but the host's own (0 by default).
KESTHOST_API std::vector<std::string> isof_type_names();
KESTHOST_API void set_isof_type_answer(int answer);
// Calls of the default entries of a new method table (slot, block).
struct MethodCall {
  int slot;
  int64_t block;
};
KESTHOST_API std::vector<MethodCall> method_stub_calls();
// New records get no method table (word 17 = 0) while set.
KESTHOST_API void set_method_table_absent(bool absent);
// Clears every record of the above and the configured answer.
KESTHOST_API void block_calls_clear();

// The simulation's component list. components_use makes the named table
// components (name or alias, any case) components 1, 2, ... in that order and
// sets word 1 of SARQ_CMPNAME to their number; an unknown or repeated name
// leaves everything as it was and gives false. components_use_all restores the
// default, the whole table in table order (test rows included). Tests may
// write SARQ_CMPNAME[1] themselves (0 or below included): lookups go by the
// list, not by that word.
KESTHOST_API bool components_use(const std::vector<std::string>& names);
KESTHOST_API void components_use_all();
// Test rows: n generated pseudo-components appended to the table and to the
// end of the list (so their ids follow the list's last). They form one
// series of paraffinic cuts, 4 per carbon number from C5 on (component k:
// carbon number 5 + (k - 1) / 4), with constants consistent with each other
// (vapour pressure of one atmosphere at the boiling point). They are named
// "PSEUDO<k>" with k in three or more digits, continuing after the rows
// already added; alias and abbreviation "PC<k>". Returns their names, in
// order. components_remove_pseudo drops them all from the table and the list.
KESTHOST_API std::vector<std::string> components_add_pseudo(int64_t n);
KESTHOST_API void components_remove_pseudo();
// A further test row: a copy of a table component (found by name or alias)
// under another name, which is also its alias, and another abbreviation,
// appended like the pseudo-components and dropped with them. False when the
// component is unknown or the name is taken.
KESTHOST_API bool components_add_copy(const std::string& of, const std::string& name,
                                      const std::string& abbreviation);

// Stream classes of SARQ_INQ_SSNAME. Built in: 0 and 1 {"MIXED"}, 2 {"MIXED",
// "CISOLID"}, 3 {"MIXED", "CONVENTIONAL_SOLIDS_PSD1"} (24 characters).
// stream_class_add appends a class with the given substream names and returns
// its number; stream_classes_reset drops the added ones.
KESTHOST_API int64_t stream_class_add(const std::vector<std::string>& substreams);
KESTHOST_API void stream_classes_reset();
// A substream set in the integer store for class strm_class (element 1 the
// number of substreams, element 2 the class, element 3 the stream kind: 0
// material, 1 heat, 2 work), as host code hands one to a block that takes it
// over and releases it with NUV_IFREE. SARQ_INQ_SSNAME answers for it as for
// the class while it is live; 0 for an unknown class or a failed allocation.
KESTHOST_API int64_t substream_set_create(int64_t strm_class, int64_t kind = 0);

// A two-stream exchanger's zone record, as host code hands one to the
// exchanger, which takes it over: per region its U pair (0 = the single U),
// first and last zone and the type of point it ends at (1, 2 hot, -1, -2
// cold); the point numbers of those ends, each side's dew and bubble point,
// and a real array of `reals` elements (element 10) that goes with it. 0 when
// the store refuses it.
struct HtxchRegion {
  int64_t pair = 0, first = 1, last = 1, type = 0;
};
struct HtxchZones {
  int64_t mode = 0, nz = 0, npts = 2;
  int64_t hot_end1 = 0, hot_end2 = 0, cold_end1 = 0, cold_end2 = 0;
  int64_t hot_dew = 0, hot_bub = 0, cold_dew = 0, cold_bub = 0;
  std::vector<HtxchRegion> regions;
  int64_t reals = 4;
};
KESTHOST_API int64_t htxch_zone_record_create(const HtxchZones& zones);
// Added to every non-zero count SARQ_HTXCHNMZ returns (a sizing that is off).
KESTHOST_API void htxch_nmz_offset(int64_t delta);
// Added to every non-zero count SARQ_MHEATXNMZ returns (a sizing that is off).
KESTHOST_API void mheatx_nmz_offset(int64_t delta);

// Calls of SARQ_FLASHVAR: the argument addresses and text lengths, and a copy
// of the byte codes (argument 14) from that address to the end of the
// character-store allocation holding it (empty, with in_store false, when no
// live allocation holds it; the caller frees the array right after the call).
struct FlashvarCall {
  void* args[18];
  int64_t lengths[10];
  std::string codes;
  bool in_store;
};
KESTHOST_API std::vector<FlashvarCall> flashvar_calls();
KESTHOST_API void flashvar_clear();

// Call log: host services append one entry per call (routine name and its
// arguments as text), so a test can see what was asked for and in which order.
struct Call {
  std::string name;
  std::string args;
};
KESTHOST_API std::vector<Call> call_log();
KESTHOST_API void call_log_clear();
KESTHOST_API void call_log_add(std::string name, std::string args);

// Output units: every line written to a unit is kept byte for byte, trailing
// blanks included, each followed by "\n"; with echo set it also goes to the
// stream.
KESTHOST_API std::string unit_text(int64_t unit);
KESTHOST_API void unit_clear(int64_t unit);
KESTHOST_API void units_clear();
KESTHOST_API void unit_echo(int64_t unit, std::FILE* stream);

// Output-option inquiries: bit 0 of the SARQ_GETSARQEXE flag (running inside
// the host's own executable).
KESTHOST_API void set_inside_host_exe(bool inside);

// Grouping and structure check: number of repeated (equation, variable) pairs
// the last SARQ_GROUP call saw; make SARQ_GROUP fail after it has reordered the
// lists; make SARQ_SPSCHK report status 1. SARQ_GROUP keeps its scratch
// indexes in 32 bits whenever the counts allow; group_wide_indexes(true) makes
// it use 64 bits whatever the counts.
KESTHOST_API int64_t group_duplicates();
KESTHOST_API void group_fail_after_reorder(bool fail);
KESTHOST_API void group_wide_indexes(bool wide);
KESTHOST_API void spschk_force_failure(bool fail);

// Derivative type recorded for a block by NUVBLK_SET_DERIV_TYPE_F; 0 when none.
KESTHOST_API int64_t deriv_type(int64_t block);

// Thermodynamic option services: the status SARQ_KESTINIT reports, and a
// switch that makes SARQ_THERMOP report failure.
KESTHOST_API void set_kestinit_status(int64_t status);
KESTHOST_API void thermop_force_failure(bool fail);
// The status SARQ_COMPLOAD adds for a name it does not know (1 unless set).
KESTHOST_API void compload_unknown_status(int64_t status);
// SARQ_THERMCFG also takes a TITLE statement (its line number into
// thermodynamic record word 74): shows which host reader a reader asks first.
KESTHOST_API void thermcfg_takes_title(bool on);
// Two components, TWINA and TWINB, whose abbreviations ("TWINCOMPONENT-A",
// "TWINCOMPONENT-B") agree in their first 12 characters, appended to the
// simulation's list like the pseudo-components (components_remove_pseudo
// drops them). Their identifiers, in that order.
KESTHOST_API std::vector<int64_t> components_add_twins();
// Added to the counts SARQ_TRADPNMZ returns (a sizing that is off).
KESTHOST_API void tradp_nmz_offset(int64_t vars, int64_t eqns, int64_t nz);
// Added to the counts SARQ_PACDPNMZ returns (a sizing that is off).
KESTHOST_API void pacdp_nmz_offset(int64_t vars, int64_t eqns, int64_t nz);
// Calls of SARQ_DPDUMP and SARQ_DPSTRUC: the routine and the flow and
// capacity parameters received.
struct DpGradientCall {
  std::string routine;
  double flow, capacity;
};
KESTHOST_API std::vector<DpGradientCall> dp_gradient_calls();
KESTHOST_API void dp_gradient_calls_clear();
// While on, both gradient correlations give this gradient.
KESTHOST_API void dp_gradient_force(bool on, double gradient = 0.0);
// The next SARQ_THERMO call reports status 1 and writes nothing.
KESTHOST_API void thermo_fail_next(bool fail = true);
// Calls of SARQ_XFLASH: the flash spec as received and the
// temperature and pressure it was given.
struct XflashCall {
  int64_t spec_code, spec_mode;
  double spec_value;
  double temp, pres;
};
KESTHOST_API std::vector<XflashCall> xflash_calls();
KESTHOST_API void xflash_calls_clear();
// While on, SARQ_XFLASH writes this temperature and pressure back after its
// flash, as a flash at a given vapour fraction writes the bubble or dew
// point it finds.
KESTHOST_API void xflash_write_back(bool on, double temp = 0.0, double pres = 0.0);
// SARQ_THERMO returns this vapour-pressure ratio (element 1 of its fifth
// array) instead of the computed one; thermo_ratio_free goes back.
KESTHOST_API void thermo_fix_ratio(double ratio);
KESTHOST_API void thermo_ratio_free();
// SARQ_THERMO gives this molar enthalpy (value 3 of its first two arrays)
// whatever the temperature: an enthalpy that does not move; thermo_enthalpy_free
// goes back.
KESTHOST_API void thermo_fix_enthalpy(double enthalpy);
KESTHOST_API void thermo_enthalpy_free();
// Calls of SARQ_DUPNAME: the count received and each duplicate found, as
// (first position, later position) from 1, in increasing order.
struct DupnameCall {
  int64_t count = 0;
  std::vector<std::pair<int64_t, int64_t>> pairs;
};
KESTHOST_API std::vector<DupnameCall> dupname_calls();
KESTHOST_API void dupname_clear();
// ---- evaluation recorder (SARQ_<T>RES/JAC/RPT) ---------------------------------
// One recorded call of a host evaluation routine: its name, its scalar
// arguments in order and the array handles it received.
struct EvalCall {
  std::string name;
  std::vector<int64_t> scalars;
  std::vector<const void*> arrays;
  int64_t written = 0;  // residuals, Jacobian values or report lines written
  std::vector<double> reals = {};  // real scalars, where a routine takes some
};
KESTHOST_API std::vector<EvalCall> eval_calls();
KESTHOST_API void eval_calls_clear();
// The same recorder for routines outside the host (the reference reactor
// library): record a call (false, status 1, when told to fail), record one
// without a status, note the values the last one wrote.
KESTHOST_API bool eval_record(EvalCall call, int64_t& status);
KESTHOST_API void eval_note(EvalCall call);
KESTHOST_API void eval_written(int64_t n);
// The next evaluation call fails (status 1) without writing anything.
KESTHOST_API void eval_fail_next(bool fail = true);
// The next SARQ_COLSPEC call adds 1 to the error count.
KESTHOST_API void colspec_fail_next(bool fail = true);
// A host set-up that flows by volume: a completion by SARQ_COLSETUP leaves
// this unit code in the volume-flow flag it is handed (0, the default,
// leaves the flag as it came).
KESTHOST_API void colsetup_volume_flow(int64_t unit_code);
// The global parameter table the host's locators reach (data area 3): entries
// of `length` words (at least 2), the parameter's number in word 2 and its
// physical type in the last word; the other words -1. Replaces a table set
// before; the clear releases it (it lives in the integer store).
struct GlobalParameter {
  int64_t number;
  int64_t type;
};
KESTHOST_API bool globalparam_table_set(int64_t length, const std::vector<GlobalParameter>& entries);
KESTHOST_API void globalparam_table_clear();
// Utilities VELLBLK_GET_BLOCK_BEAD_F finds by their two identifiers, for
// the utility inquiries: generation type, price type and consumer names in
// consumer order (a name may be blank, one is kept to 65 characters).
// utility_add gives the handle (a second add under the same identifiers
// replaces the first and keeps its handle); the clear releases them all.
// The tables live in the typed store: an integer record (the handle) and a
// character array of the names, counted live and refused by store_fail_nth
// (then utility_add gives 0 and keeps nothing new). Every inquiry is logged
// (call_log).
struct UtilityData {
  int64_t generation_type = 0;
  int64_t price_type = 0;
  std::vector<std::string> consumers;
};
KESTHOST_API int64_t utility_add(int64_t id1, int64_t id2, const UtilityData& data);
KESTHOST_API void utility_clear();
// Added to the non-zero count SARQ_UTILITYNMZ returns (a sizing that is off).
KESTHOST_API void utility_nmz_offset(int64_t delta);
// The next DMS_ALLOCR refuses (handle and offset 0); allocr_live counts what
// DMS_ALLOCR gave and DMS_ATFREE has not yet released.
KESTHOST_API void allocr_fail_next(bool fail = true);
KESTHOST_API int64_t allocr_live();
// Hierarchy names VELLHIER_GETNAME_F answers with, by identifier; the clear
// forgets them all.
KESTHOST_API void hier_name_set(int64_t id, const std::string& name);
KESTHOST_API void hier_names_clear();
// Added to every non-zero count SARQ_ANLZRNMZ returns (a sizing that is off).
KESTHOST_API void anlzr_nmz_offset(int64_t delta);
// Added to every non-zero count SARQ_MIXERNMZ returns (a sizing that is off).
KESTHOST_API void mixer_nmz_offset(int64_t delta);
// Added to every non-zero count SARQ_CSPLTNMZ returns (a sizing that is off).
KESTHOST_API void csplt_nmz_offset(int64_t delta);
// Added to every non-zero count SARQ_CMAPNMZ returns (a sizing that is off).
KESTHOST_API void cmap_nmz_offset(int64_t delta);
// Added to every non-zero count SARQ_PUMPNMZ returns.
KESTHOST_API void pump_nmz_offset(int64_t delta);
// Added to every non-zero count SARQ_REQUILNMZ returns.
KESTHOST_API void requil_nmz_offset(int64_t delta);
// Added to every non-zero count SARQ_COMPRNMZ returns.
KESTHOST_API void compr_nmz_offset(int64_t delta);
// Added to every non-zero count SARQ_CCOMPNMZ returns.
KESTHOST_API void ccomp_nmz_offset(int64_t delta);
// Calls of the centrifugal compressor's stage and power-loss routines, in
// call order: the stage, its speed value, where its values began and how
// many the routine took as the stage's range; the case, its form, the
// suction volume, the speed and the loss given back. The next call told to
// fail adds 1 to its error flag and writes nothing.
struct StageiniCall {
  int64_t stage;
  double speed;
  const double* values;
  int64_t length;
};
KESTHOST_API std::vector<StageiniCall> stagini_calls();
KESTHOST_API void stagini_fail_next(bool fail = true);
struct PlossCall {
  int64_t case_number, form;
  double volume, speed, loss;
};
KESTHOST_API std::vector<PlossCall> ploss_calls();
KESTHOST_API void ploss_fail_next(bool fail = true);
// Forgets both logs and both failure switches.
KESTHOST_API void ccomp_init_calls_clear();
// A curve data record as host code hands one to a compressor that takes it
// over: an integer record whose element 1 is the offset of a real array of
// `values` reals (at least one), element 2 the count; 0 when the store
// refuses either.
KESTHOST_API int64_t curve_data_create(int64_t values);
// Added to every non-zero count SARQ_CLCHNGNMZ returns.
KESTHOST_API void clchng_nmz_offset(int64_t delta);
// Added to every non-zero count SARQ_AMAXNMZ adds.
KESTHOST_API void amax_nmz_offset(int64_t delta);
// The same for SARQ_STRMNMZ.
KESTHOST_API void stream_nmz_offset(int64_t delta);
// Added to the equation and non-zero counts SARQ_MEASNMZ returns.
KESTHOST_API void meas_nmz_offset(int64_t eqns, int64_t nz);
// The same for SARQ_SPLITNMZ and SARQ_DUPLNMZ.
KESTHOST_API void split_nmz_offset(int64_t delta);
KESTHOST_API void dupl_nmz_offset(int64_t delta);
// The same for SARQ_FLNGNMZ.
KESTHOST_API void flange_nmz_offset(int64_t delta);
// The next call of a component-data routine (SARQ_COMPMW, SARQ_COMPSPGR,
// SARQ_COMPLMV, SARQ_COMPNBP) adds 1 to its error counter, whatever the ids.
KESTHOST_API void compdata_fail_next(bool fail = true);
// The k-th component-data call from now on fails (0: none).
KESTHOST_API void compdata_fail_at(int64_t k);
// SARQ_SPCIDX2 finds no component of this formula, not even in the
// simulation's list (a lookup by name follows); empty for none.
KESTHOST_API void spcidx2_hide_formula(const std::string& formula);
// ---- ports and component lists ----------------------------------------------

// Calls of SARQ_COMPINDX: the name as read and the flag.
struct CompindxCall {
  std::string name;
  int64_t flag;
};
KESTHOST_API std::vector<CompindxCall> compindx_calls();
KESTHOST_API void compindx_clear();

// Live component lists (created and not yet freed).
KESTHOST_API int64_t complists_live();
// Live ports (created and not yet freed with their block).
KESTHOST_API int64_t ports_live();

struct SubstreamView {
  std::string name;
  int value = 0;
  const orv_std_complist* list = nullptr;
  std::vector<int32_t> components;  // the list's component numbers
  std::vector<int> map;             // port position of component j; -1 = unmapped
};

struct PortView {
  std::string name;
  int type = 0, direction = 0, basis = 0;
  int64_t host_word = 0;
  std::vector<int64_t> vars;  // host index per position
  const orv_std_complist* list = nullptr;
  std::vector<int32_t> components;
  std::vector<int> map;
  std::vector<SubstreamView> substreams;
};

// Everything a port has recorded.
KESTHOST_API PortView port_view(const orv_port* port);
// The ports given the host word, in creation order; 0 gives the ports not
// given to any block yet.
KESTHOST_API std::vector<orv_port*> block_ports(int64_t host_word);
// "Put variable" fails for these host indexes from now on (empty: never).
KESTHOST_API void port_refuse_puts(std::vector<int64_t> host_indexes);
// Stream prefix of one port; null goes back to the default (the owning
// block's id).
KESTHOST_API void port_set_prefix(orv_port* port, const char* prefix);
// Free the ports given the host word, dropping their list references.
KESTHOST_API void release_block_ports(int64_t host_word);
// Lines describing the ports of a block, for the flowsheet dump.
KESTHOST_API std::string ports_dump(int64_t host_word);

}  // namespace kesthost

// ---- block records -----------------------------------------------------------
typedef void (*nuv_method_t)(void);
namespace kesthost {
// Block records made by nuvblk_base_create and not yet destroyed.
KESTHOST_API int64_t blocks_live();
KESTHOST_API bool block_is_live(int64_t block);
// What the host puts into slot `slot` of a new method table.
KESTHOST_API nuv_method_t block_method_default(int slot);
// The token the host puts into word 21 of a block's record (each block has
// its own; it names the block to the block's ports); 0 for no live block.
KESTHOST_API int64_t block_host_token(int64_t block);
}  // namespace kesthost

// ---- units -------------------------------------------------------------------
namespace kesthost {
// Back to the start: current set SI, default set English, property words
// from the current set with selector 1; unit_index_fail off.
KESTHOST_API void units_reset();
// While on, SARQ_EUCINDEX knows no unit: it adds 1 to the status it is
// given and leaves the code as it was.
KESTHOST_API void unit_index_fail(bool fail = true);
// Code of a unit name (0 when unknown), name of a code (null when unknown),
// class of a code (0 when unknown).
KESTHOST_API int64_t unit_code(const char* name);
KESTHOST_API const char* unit_name(int64_t code);
KESTHOST_API int64_t unit_class(int64_t code);
}  // namespace kesthost

// ---- model-equation library start-up -------------------------------------------
namespace kesthost {
// Calls of sarq_kestinit_c so far, and the flag of the last one (-1: none).
KESTHOST_API int64_t kestinit_calls();
KESTHOST_API int64_t kestinit_last_flag();
// Non-zeroes recorded through SARQ_NEXT_NZ and the submodel appenders, in
// call order. `index` is the counter after the call; `written` is false when
// the pair was not stored (outside the list).
struct NzLogEntry {
  std::string origin;  // "SARQ_NEXT_NZ" or the appender's name
  int64_t a1, a2, a3, a4;
  int64_t eqn;
  int64_t var;
  int64_t index;
  bool written;
};
KESTHOST_API std::vector<NzLogEntry> nz_log();
KESTHOST_API void nz_log_clear();
// Calls that advanced the counter without writing (since the last reset).
KESTHOST_API int64_t nz_overflow_count();
KESTHOST_API void nz_overflow_reset();

// One call of a submodel appender: every argument in order (its value, or the
// first element of an array, 0 for a null array) and its address, the
// counters before and after, and words 13 and 14 of the thermodynamic record
// when the call began (0 without a record).
struct SubmodelCall {
  std::string routine;
  std::vector<int64_t> args;
  std::vector<const void*> addresses;
  int64_t neqn_in, neqn_out;
  int64_t nnz_in, nnz_out;
  int64_t thermo13, thermo14;
};
KESTHOST_API std::vector<SubmodelCall> submodel_log();
KESTHOST_API void submodel_log_clear();

// Outlet streams of SARQ_FLASHENT_IDX: Auto builds them only when an
// entrainment option or the solids outlet is not 0; On and Off force them.
enum class FlashOutlets { Auto, On, Off };
KESTHOST_API void flash_outlets(FlashOutlets mode);
KESTHOST_API FlashOutlets flash_outlets();

// Electrolyte chemistries answered by SARQ_INQ_CHEMISTRY, each keyed by its
// id and built for one component count N = classes.size(). Reactions are
// numbered equilibrium first, then dissociation, then salt; a reaction's
// coefficient row has N entries (only exactly 0.0 counts as absent). Salt i is
// the salt reaction i, its component the reaction's key.
struct ChemReaction {
  int64_t key = 0;             // key component, 1..N
  std::vector<double> coef;    // N coefficients
};
struct Chemistry {
  std::vector<int64_t> classes;  // class code per component
  std::vector<ChemReaction> equilibrium, dissociation, salt;
};
// Registers (or replaces) a chemistry and allocates its four store arrays,
// which are kept until chemistry_clear. Rejected (false, nothing kept): id 0,
// the built-in's id, a coefficient row of another length, a key outside
// 1..N, more than 999 reactions, or a failed allocation.
KESTHOST_API bool chemistry_add(int64_t chem_id, const Chemistry& chemistry);
// Releases every registered chemistry (not the built-in).
KESTHOST_API void chemistry_clear();
// The built-in chemistry's id; the first call allocates its arrays, which
// are never released.
KESTHOST_API int64_t chemistry_builtin();
// The chemistry of an id (or of a live chemistry record) for N components;
// null for an unknown id or another component count.
KESTHOST_API const Chemistry* chemistry_find(int64_t chem_id, int64_t ncomp);
// A chemistry record in the integer store for a known chemistry id, as host
// code hands one to a block that takes it over and releases it with
// NUV_FREE_CHEMISTRY: element 1 a real array of its own (1 element), 2 the
// number of reactions, 3 the id, 4 the component count, 5 and 6 the number
// of salts. While it is live the record's offset stands for the chemistry
// wherever a chemistry id is asked for; 0 for an unknown id or a failed
// allocation.
KESTHOST_API int64_t chemistry_record_create(int64_t chem_id);

}  // namespace kesthost

// ---- calls by name -------------------------------------------------------------
namespace kesthost {
// Routines DMS_FPFNDC finds before any loaded library's (registering a name
// again replaces its routine).
KESTHOST_API void routine_register(const std::string& name, dms_routine_t routine);
KESTHOST_API void routine_unregister(const std::string& name);
// DMS_FPFNDC calls for a name (found or not) since the last clear.
KESTHOST_API int64_t routine_lookups(const std::string& name);
KESTHOST_API void routine_lookups_clear();
// Loads an external model library whose exported routines DMS_FPFNDC then
// finds, after the registered ones and those of libraries loaded earlier.
// False, with the reason in *error, when it cannot be opened. Loaded
// libraries are released when the process ends.
KESTHOST_API bool model_library_load(const std::string& path, std::string* error);
// Kinetic reactor naming services: SARQ_PAUSE calls since the last clear.
KESTHOST_API int64_t pause_calls();
KESTHOST_API void pause_calls_clear();
// Forgets what the recorders above kept of the calls made so far: the
// history, every output unit's text, the call, evaluation, non-zero,
// component-index, submodel, name-check, utility-routine, flash-variable,
// pressure-gradient and flash logs, the block library's recording services
// and the compressor's stage and pressure-loss init calls. A process that
// makes block after block (a benchmark, a fuzz target) calls it between
// blocks, or those records grow with every one. Tables, definitions,
// failure switches and configured answers stay.
KESTHOST_API void recorders_clear();
}  // namespace kesthost

// ---- user-property library stand-in ----------------------------------------
namespace kesthost {
// One property of the stand-in's table (found by id, its set by name).
struct UserProperty {
  int64_t id = 1;
  std::string set = "SETA";          // up to 8 characters
  int64_t groups = 1;                // groups of its points
  int64_t npoints = 1;               // N: points over all groups
  std::vector<int64_t> phases{2};    // list 3: phase code per group
  std::vector<int64_t> comps;        // list 4: component per point (empty: none)
  std::vector<double> points;        // list 7: value per point (empty: none)
  int64_t count9 = 0, count10 = 0;
  std::array<int64_t, 15> deps{};    // dependency words, every substream and group
};
KESTHOST_API void upp_define(const UserProperty& p);
KESTHOST_API void upp_clear();
// Two words holding a 4-character piece each in their first 4 bytes.
KESTHOST_API void upp_words(const std::string& text8, int64_t* two_words);
}  // namespace kesthost
