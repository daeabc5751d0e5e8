// What the tests of the two pressure-drop families (trays and packing) share:
// a host test with four light components and creation from a file, the
// reader's common items, and the host's code of a unit name.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "support/block_vars.h"
#include "support/file_block.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace kesttest {

class DpHostTest : public kest::test::HostTest {
 protected:
  // `type` is the type keyword the blocks are created with.
  explicit DpHostTest(const char* type) : type_(type) {}
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "NBUTANE"}));
    kesthost::config_err_clear();
    kesthost::units_clear();
    kesthost::history_clear();
    kesthost::eval_calls_clear();
  }
  void TearDown() override {
    kesthost::thermcfg_takes_title(false);
    kesthost::eval_fail_next(false);
    kesthost::thermo_fail_next(false);
    kesthost::store_fail_nth(0);
    kesthost::components_remove_pseudo();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  int64_t create(const std::string& model, const std::string& text) {
    return create_from_file(tree_, type_, model, text);
  }
  static std::string err() { return kesthost::unit_text(SARQ_INT("err", 3)); }

  TempTree tree_;

 private:
  const char* type_;
};

// The items both readers have beside their own, and what a read needs.
struct DpItemsHead {
  char title[80];
  std::vector<char> names;
  int64_t count = 0;
  std::vector<int64_t> ids;
  int64_t max_comp = 0;
  int64_t thermo[75] = {};
  char option_text[8];
  int64_t options[100] = {};
  int64_t errors = 0;

  // The fixed-width directory and model, the component areas sized for the
  // host's list (ids at -7, so that a preset shows).
  struct Call {
    char dir[48], model[32];
    int64_t size = 100, std_unit = 0, err_unit = 0;
  };
  Call prepare(const std::string& dir, const std::string& model) {
    max_comp = SARQ_CMPNAME[1];
    names.assign(static_cast<std::size_t>(32 * max_comp), ' ');
    ids.assign(static_cast<std::size_t>(max_comp), -7);
    Call c;
    kest::text::put(c.dir, 48, dir);
    kest::text::put(c.model, 32, model);
    c.std_unit = SARQ_INT("std", 3);
    c.err_unit = SARQ_INT("err", 3);
    return c;
  }
};

// Arrays of their own for a family's builder, sized for nvar variables, neqn
// equations and nnz non-zeroes and filled with marks (-9, '?') that show what
// the builder leaves; the component names for n components.
struct BuiltArrays {
  int64_t nvar = 0, neqn = 0, nnz = 0, errors = 0;
  std::vector<double> init, lower, upper, aux;
  std::vector<int64_t> nz_vars, nz_eqns, ports, types;
  std::vector<char> var_names, eqn_names, cls, spec, quals, names;

  void size(int64_t n) {
    const auto v = static_cast<std::size_t>(nvar), e = static_cast<std::size_t>(neqn);
    init.assign(v, 0.0);
    lower.assign(v, 0.0);
    upper.assign(v, 0.0);
    aux.assign(v, 0.0);
    nz_vars.assign(static_cast<std::size_t>(nnz) + 1, 0);
    nz_eqns.assign(static_cast<std::size_t>(nnz) + 1, 0);
    ports.assign(v, -9);
    types.assign(v, -9);
    var_names.assign(65 * v, '?');
    eqn_names.assign(65 * e, '?');
    cls.assign(v, '?');
    spec.assign(v, '?');
    quals.assign(v, '?');
    names.assign(32 * static_cast<std::size_t>(std::max<int64_t>(n, 1)), ' ');
  }
  std::string var(int64_t k) const {
    return kest::text::str(var_names.data() + 65 * (k - 1), 65);
  }
  std::string eqn(int64_t k) const {
    return kest::text::str(eqn_names.data() + 65 * (k - 1), 65);
  }
  std::vector<std::string> eqns() const {
    std::vector<std::string> out;
    for (int64_t k = 1; k <= neqn; ++k) out.push_back(eqn(k));
    return out;
  }
};

// One variable of a pressure-drop layout as the builder must leave it.
struct DpVar {
  std::string name;
  int64_t type;
  char letter;
  int64_t port;
};

// The stream section and the fourteen property variables both pressure-drop
// layouts begin with, for the host components `ids` (named by the first 12
// characters of the host's abbreviations).
inline std::vector<DpVar> dp_head(const std::vector<int64_t>& ids) {
  const auto n = static_cast<int64_t>(ids.size());
  std::vector<char> abbr(32 * std::max<std::size_t>(ids.size(), 1), ' ');
  int64_t errors = 0;
  if (n > 0) SARQ_COMPABBR(n, ids.data(), abbr.data(), errors, 32);
  std::vector<DpVar> v;
  for (const auto& [prefix, port] : {std::pair<std::string, int64_t>{"VAP_", 101}, {"LIQ_", 102}}) {
    const char* totals[] = {"MOLES", "TEMP", "PRES", "ENTH", "MVOL"};
    const int64_t types[] = {11, 22, 20, 39, 43};
    for (int k = 0; k < 5; ++k) v.push_back({prefix + totals[k], types[k], 'N', port});
    for (int64_t i = 0; i < n; ++i) {
      std::string name = prefix + kest::text::str(abbr.data() + 32 * i, 12);
      std::replace(name.begin(), name.end(), ' ', '_');
      v.push_back({name, 85, 'N', port});
    }
  }
  const std::vector<std::pair<const char*, int64_t>> props = {
      {"DP_VAP_ENTH", 39},      {"DP_VAP_MVOL", 43},     {"DP_VAP_DENSITY", 38},
      {"DP_VAP_MOLE_WT", 44},   {"DP_LIQ_ENTH", 39},     {"DP_LIQ_MVOL", 43},
      {"DP_LIQ_DENSITY", 38},   {"DP_LIQ_MOLE_WT", 44},  {"DP_LIQ_VISCOSITY", 26},
      {"DP_LIQ_SURFACE_TENSION", 21}, {"DELTA_VAP_ENTH", 39}, {"DELTA_VAP_MVOL", 43},
      {"DELTA_LIQ_ENTH", 39},   {"DELTA_LIQ_MVOL", 43}};
  for (const auto& [name, type] : props) v.push_back({name, type, 'B', 0});
  return v;
}

// The builder's whole name, physical-type, spec-letter and port-code lists
// against a layout's.
inline void expect_layout(const BuiltArrays& b, const std::vector<DpVar>& want) {
  std::vector<std::string> names, want_names;
  std::vector<int64_t> types, want_types, ports, want_ports;
  std::string letters, want_letters;
  for (int64_t k = 1; k <= b.nvar; ++k) {
    names.push_back(b.var(k));
    types.push_back(b.types[static_cast<std::size_t>(k - 1)]);
    ports.push_back(b.ports[static_cast<std::size_t>(k - 1)]);
    letters += b.spec[static_cast<std::size_t>(k - 1)];
  }
  for (const DpVar& v : want) {
    want_names.push_back(v.name);
    want_types.push_back(v.type);
    want_ports.push_back(v.port);
    want_letters += v.letter;
  }
  EXPECT_EQ(names, want_names);
  EXPECT_EQ(types, want_types);
  EXPECT_EQ(ports, want_ports);
  EXPECT_EQ(letters, want_letters);
}

// The inlets of a two-component block at plain values: vapour 10 lbmol/h at
// 100 F, liquid 20 lbmol/h at 150 F, both at 50 psia, molar volume 1, equal
// fractions of methane and ethane.
inline void plain_inlets(BlockVars& x) {
  x["VAP_MOLES"] = 10;
  x["VAP_TEMP"] = 100;
  x["VAP_PRES"] = 50;
  x["VAP_MVOL"] = 1;
  x["LIQ_MOLES"] = 20;
  x["LIQ_TEMP"] = 150;
  x["LIQ_PRES"] = 50;
  x["LIQ_MVOL"] = 1;
  for (const char* c : {"VAP_CH4", "VAP_C2H6", "LIQ_CH4", "LIQ_C2H6"}) x[c] = 0.5;
}

// The sizing offsets the host is told to skew by (variables, equations,
// non-zeroes), and the count-check box a skewed creation writes: the
// variables as made twice, equations and non-zeroes as made and as sized.
struct SizingSkew {
  int64_t v, e, z;
};
inline constexpr SizingSkew kSizingSkews[] = {
    {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}};
inline std::string count_box(int64_t vars, int64_t eqns, int64_t eqns_sized, int64_t nz,
                             int64_t nz_sized) {
  const auto line = [](const char* label, int64_t made, int64_t expected) {
    return "     " + std::string(label) + kest::text::int_field(made, 7) + " should be " +
           kest::text::int_field(expected, 7) + "\n";
  };
  return "\n"
         "     +---------------------- ERROR ---------------------+\n"
         "\n"
         "       Sparsity generated does not match the calculated  \n"
         "       sizes:\n"
         "\n" +
         line("        Variables = ", vars, vars) + line("        Equations = ", eqns, eqns_sized) +
         line("        Nonzeros  = ", nz, nz_sized) +
         "\n"
         "       Action : Contact Morvane for assistance. \n"
         "\n"
         "     +--------------------------------------------------+\n"
         "\n"
         "\n";
}

// Calls of a block's evaluation entry with the record's structure arrays
// and value, residual and Jacobian arrays of the given sizes; the error
// word starts each call at 7, the flag once at -3.
using EntryRoutine = void (*)(int64_t&, int64_t&, int64_t&, int64_t&, double*, double*, double*,
                              int64_t*, int64_t*, int64_t&, int64_t*, double*, int64_t&, int64_t*,
                              int64_t&, int64_t*);
struct EntryCall {
  EntryCall(EntryRoutine routine, int64_t b, std::size_t nvalues, std::size_t nres,
            std::size_t njac)
      : fn(routine),
        block(b),
        nvar(kest::rec::word(b, 23)),
        neqn(kest::rec::word(b, 24)),
        nnz(kest::rec::word(b, 25)),
        values(nvalues, 1.0),
        res(nres, 0.0),
        jac(njac, 0.0),
        work(10, 0.0),
        ngroups(kest::rec::word(b, 41)),
        row_ptr(kest::rec::iarray(b, 38)),
        nz_var(kest::rec::iarray(b, 36)),
        groups(kest::rec::iarray(b, 42)) {}
  // The mode as the entry leaves it.
  int64_t operator()(int64_t mode) {
    error = 7;
    fn(block, nvar, neqn, nnz, values.data(), res.data(), jac.data(), row_ptr, nz_var, ngroups,
       groups, work.data(), work_size, &flag, mode, &error);
    return mode;
  }

  EntryRoutine fn;
  int64_t block, nvar, neqn, nnz;
  std::vector<double> values, res, jac, work;
  int64_t ngroups, work_size = 10, flag = -3, error = 0;
  int64_t* row_ptr;
  int64_t* nz_var;
  int64_t* groups;
};

// A mode the entry does not evaluate: the mode and error word kept, the flag
// from the fifth option, nothing called.
inline void expect_other_mode_calls_nothing(EntryCall& call) {
  EXPECT_EQ(call(10), 10);
  EXPECT_EQ(call.error, 7);
  EXPECT_EQ(call.flag, kest::rec::ielem(kest::rec::word(call.block, kest::rec::kOptions), 5));
  EXPECT_TRUE(kesthost::eval_calls().empty());
}

// A failing evaluation: mode -1, flag 1, nothing else called.
inline void expect_failures_reach_host(EntryCall& call) {
  kesthost::eval_calls_clear();
  kesthost::eval_fail_next();
  EXPECT_EQ(call(2), -1);
  EXPECT_EQ(call.error, 1);
  EXPECT_EQ(kesthost::eval_calls().size(), 1u);
  kesthost::eval_fail_next();
  EXPECT_EQ(call(7), -1);
  EXPECT_EQ(call.error, 1);
  kesthost::eval_fail_next();
  EXPECT_EQ(call(5), -1);
  EXPECT_EQ(call.error, 1);
}

inline int64_t unit_code(const char* name) {
  char field[16];
  kest::text::put(field, 16, name);
  int64_t code = 0, status = 0;
  SARQ_EUCINDEX(field, code, status, 16);
  return code;
}

// A geometric item of a pressure-drop block's model zone as a host keeping
// it in a unit of its own would hold it: the item's word, the word of its
// conversion factor, its internal unit, the host's unit, and whether it is a
// quantity per length.
struct HostUnit {
  int item, factor;
  const char* internal;
  const char* unit;
  bool per_length = false;
};

// The item converted by the host's table and the factor the reader makes for
// that unit (the codes of the internal unit and the host's, powers -1 and 1;
// for a quantity per length its reciprocal, and the value converted as one
// over a length).
inline void to_host_unit(const HostUnit& u, double& value, double& factor) {
  const int64_t codes[2] = {unit_code(u.internal), unit_code(u.unit)};
  const int64_t powers[2] = {0, 1};
  int64_t work = 0, errors = 0, status = 0;
  SARQ_EUCCONV(codes, powers, 2, factor, work, SARQ_INT("std", 3), SARQ_INT("err", 3), errors);
  EXPECT_EQ(errors, 0) << u.unit;
  double result = value;
  if (!u.per_length) {
    SARQ_EUCX(codes[0], codes[1], value, result, status);
  } else {
    factor = 1.0 / factor;
    if (value != 0.0) {
      SARQ_EUCX(codes[0], codes[1], 1.0 / value, result, status);
      result = 1.0 / result;
    }
  }
  EXPECT_EQ(status, 0) << u.unit;
  value = result;
}

// A configured item given in a file: its statement, its variable, its zone
// word and its value.
struct GivenItem {
  const char* statement;
  const char* var;
  int word;
  double value;
};

// A family's starting-value tests: the block under test, its values by name,
// the init entry and the model zone's reals.
template <class Family, void (*Init)(int64_t&, int64_t&, int64_t&),
          void (*Destroy)(int64_t&)>
class DpInitTest : public Family {
 protected:
  // The block's values by name, the inlets at their plain values.
  void plain_values() {
    vars_ = std::make_unique<BlockVars>(block_, kest::rec::darray(block_, kest::rec::kInit));
    plain_inlets(*vars_);
  }
  // The init entry's status.
  int64_t init() {
    int64_t mode = 2, status = -5;
    Init(block_, mode, status);
    return status;
  }
  void drop() {
    Destroy(block_);
    block_ = 0;
  }
  double& zone(int k) { return kest::rec::delem(kest::rec::word(block_, k), 1); }
  // The zone's geometry as a host keeping it in these units holds it.
  void to_host_units(const std::vector<HostUnit>& units) {
    for (const HostUnit& u : units) to_host_unit(u, zone(u.item), zone(u.factor));
  }
  std::map<std::string, double> values_by_name() {
    std::map<std::string, double> out;
    for (int64_t k = 1; k <= x().count(); ++k) out[x().name(k)] = x().data()[k - 1];
    return out;
  }
  // Every value against `internal`'s, once multiplied by the factor in the
  // zone word `times` names for it, or divided by the one `per` names (a
  // quantity per unit of a configured length).
  void expect_same_physical(const std::map<std::string, double>& internal,
                            const std::map<std::string, int>& times,
                            const std::map<std::string, int>& per) {
    for (int64_t k = 1; k <= x().count(); ++k) {
      const std::string& name = x().name(k);
      double value = x().data()[k - 1];
      if (const auto f = times.find(name); f != times.end()) value *= zone(f->second);
      if (const auto f = per.find(name); f != per.end()) value /= zone(f->second);
      const double want = internal.at(name);
      EXPECT_NEAR(value, want, 1e-9 * std::fabs(want) + 1e-12) << name;
    }
  }
  BlockVars& x() { return *vars_; }
  void TearDown() override {
    if (block_ != 0) drop();
    Family::TearDown();
  }
  // Without a value array: status 1 and nothing written.
  void expect_no_value_array_writes_nothing() {
    const std::vector<double> before = x().snapshot();
    const int64_t saved = kest::rec::word(block_, kest::rec::kInit);
    kest::rec::word(block_, kest::rec::kInit) = 0;
    EXPECT_EQ(init(), 1);
    kest::rec::word(block_, kest::rec::kInit) = saved;
    EXPECT_TRUE(x().changed(before).empty());
  }

  int64_t block_ = 0;
  std::unique_ptr<BlockVars> vars_;
};

}  // namespace kesttest
