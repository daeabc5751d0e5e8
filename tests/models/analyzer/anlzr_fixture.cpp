/*
 * Helpers shared by the analyzer tests. They build the expected error-box text for a model,
 * resolve component ids and unit codes through the host lookups, and run one pass of the CFG
 * reader over a Config. AnalyzerTest limits the host to a fixed component list for each test and
 * resets every host switch at teardown. load writes the model's file into the test tree and runs a
 * Loader between two default-unit calls, checking that the unit table and open-file count are left
 * as they were.
 */
#include "anlzr_fixture.h"

#include <cstring>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "models/common/units.h"

namespace anlzrtest {

std::string box(const std::string& model, const std::vector<std::string>& reasons, int indent) {
  // The header line, the indent extra spaces, then the model name; each empty reason gives a blank
  // line, and every other reason is indented five spaces.
  std::string s = "\n     +---------------------- ERROR ---------------------+\n\n     " +
                  std::string(static_cast<std::size_t>(indent), ' ') + "Reading \"" + model +
                  "\" configuration file.\n\n";
  for (const std::string& r : reasons) s += r.empty() ? "\n" : "     " + r + "\n";
  return s + "\n     +--------------------------------------------------+\n";
}

std::string boxes(const std::string& model,
                  const std::vector<std::vector<std::string>>& reasons) {
  std::string s;
  // Each reason list becomes its own box, with the default indent, joined in order.
  for (const auto& r : reasons) s += box(model, r);
  return s;
}

int64_t comp_id(const char* name) {
  int64_t id = 0, status = 0;
  // The status is not checked: a name the lookup does not set leaves the id at 0.
  SARQ_COMPLOAD(name, id, status, static_cast<int64_t>(std::strlen(name)));
  return id;
}

int64_t unit_code(const char* name) {
  int64_t code = 0, status = 0;
  SARQ_EUCINDEX(name, code, status, static_cast<int64_t>(std::strlen(name)));
  return code;
}

void read_pass(kest::anlzr::Config& c, int64_t pass) {
  c.pass = pass;
  // The last two length arguments are 16 on pass 1 and 1 on any other pass. The trailing 48 and 32
  // match the directory and model buffers that load builds.
  const int64_t one = 1, group = pass == 1 ? 16 : 1;
  nuv_anlzr_read_cfg(
      c.directory, c.model, c.title, c.pass, c.comp_names, c.sub_ncomp, c.comp_idx, c.comp_order,
      c.nmax, c.thermo_len, c.thermo_opts, c.phase, c.free_water, c.thermchk_flag, c.ext_flash,
      c.comp_units, c.comp_units_text, c.mass_flow_unit, c.vol_flow_unit, c.density_unit,
      c.hv_unit, c.volat_type, c.mass_flow_factor, c.vol_flow_factor, c.density_factor,
      c.hv_factor, c.comp_units_factor, c.thermo_text, c.gen_text, c.comp_mw, c.comp_sg,
      c.comp_lmv, c.comp_nbp, c.spgr_sw, c.api_sw, c.density_sw, c.hhv_sw, c.lhv_sw, c.volat_sw,
      c.rvp_sw, c.rvp_ncomp, c.rvp_list_a, c.rvp_list_b, c.nair, c.air_idx, c.air_frac,
      c.flashpt_sw, c.flashpt_class, c.nsum, c.sum_ptr, c.sum_comps, c.sum_names, c.sum_cap,
      c.sum_ncomp_cap, c.nratio, c.ratio_ptr, c.ratio_split, c.ratio_comps, c.ratio_names,
      c.ratio_cap, c.ratio_ncomp_cap, c.tbp_sw, c.d2887_sw, c.d86_sw, c.d1160_sw, c.d86_cracking,
      c.tbp_unit, c.d2887_unit, c.d86_unit, c.d1160_unit, c.rvp_unit, c.water_idx, c.cut_cap,
      c.tbp_cuts, c.tbp_ncut, c.d2887_cuts, c.d2887_ncut, c.d86_cuts, c.d86_ncut, c.d86_method,
      c.d1160_cuts, c.d1160_ncut, c.assay_opt, c.end_points, c.bp_tol, c.assay_method,
      c.interp_order, c.interp_window, c.visc_sw, c.visc_units, c.surf_sw, c.surf_units,
      c.tcond_sw, c.tcond_units, c.real_opt, c.options, c.options_len, c.std_unit, c.err_unit,
      c.errors, 48, 32, 80, one, 16, 80, 8, group, group);
}

void AnalyzerTest::SetUp() {
  HostTest::SetUp();
  // Only these twelve components are available during each test; TearDown restores the full set.
  ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "WATER", "NITROGEN",
                                        "OXYGEN", "CO2", "H2S", "H2", "CO", "ARGON",
                                        "NBUTANE"}));
  kesthost::config_err_clear();
  kesthost::units_clear();
}

void AnalyzerTest::TearDown() {
  // Each host failure and status switch that a test may set is put back, so that no setting
  // carries into the next test.
  kesthost::spcidx2_hide_formula("");
  kesthost::compload_unknown_status(1);
  kesthost::set_kestinit_status(0);
  kesthost::compdata_fail_next(false);
  kesthost::components_use_all();
  HostTest::TearDown();
}

std::unique_ptr<kest::anlzr::Loader> AnalyzerTest::load(const std::string& model,
                                                        const std::string& text) {
  tree_.write(model + ".CFG", text);
  // A copy of the default-unit table, compared after loading to prove that the second
  // KESTBLK_SETDEFAULTUNITS_F call restored what the first one changed.
  const std::vector<int64_t> before(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF));
  char dir[48] = {}, name[32] = {};
  // Copies at most size - 1 characters into zeroed buffers, so long names are cut and always end
  // in a null.
  std::strncpy(dir, tree_.dir().c_str(), sizeof dir - 1);
  std::strncpy(name, model.c_str(), sizeof name - 1);
  int64_t e = 0;
  KESTBLK_SETDEFAULTUNITS_F(1, e);
  auto loader = std::make_unique<kest::anlzr::Loader>();
  loader->load(dir, name, SARQ_INT("std", 3), SARQ_INT("err", 3));
  KESTBLK_SETDEFAULTUNITS_F(2, e);
  EXPECT_EQ(std::vector<int64_t>(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF)), before)
      << "units not restored";
  // The loader must close every configuration file it opened.
  EXPECT_EQ(kesthost::config_open_units(), 0);
  return loader;
}

std::string AnalyzerTest::err() { return kesthost::config_err_text(); }

}  // namespace anlzrtest
