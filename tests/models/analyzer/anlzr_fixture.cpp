#include "anlzr_fixture.h"

#include <cstring>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "models/common/units.h"

namespace anlzrtest {

std::string box(const std::string& model, const std::vector<std::string>& reasons, int indent) {
  std::string s = "\n     +---------------------- ERROR ---------------------+\n\n     " +
                  std::string(static_cast<std::size_t>(indent), ' ') + "Reading \"" + model +
                  "\" configuration file.\n\n";
  for (const std::string& r : reasons) s += r.empty() ? "\n" : "     " + r + "\n";
  return s + "\n     +--------------------------------------------------+\n";
}

std::string boxes(const std::string& model,
                  const std::vector<std::vector<std::string>>& reasons) {
  std::string s;
  for (const auto& r : reasons) s += box(model, r);
  return s;
}

int64_t comp_id(const char* name) {
  int64_t id = 0, status = 0;
  SARQ_COMPLOAD(name, id, status, static_cast<int64_t>(std::strlen(name)));
  return id;
}

int64_t unit_code(const char* name) {
  int64_t code = 0, status = 0;
  SARQ_EUCINDEX(name, code, status, static_cast<int64_t>(std::strlen(name)));
  return code;
}

void AnalyzerTest::SetUp() {
  HostTest::SetUp();
  ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "WATER", "NITROGEN",
                                        "OXYGEN", "CO2", "H2S", "H2", "CO", "ARGON",
                                        "NBUTANE"}));
  kesthost::config_err_clear();
  kesthost::units_clear();
}

void AnalyzerTest::TearDown() {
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
  const std::vector<int64_t> before(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF));
  char dir[48] = {}, name[32] = {};
  std::strncpy(dir, tree_.dir().c_str(), sizeof dir - 1);
  std::strncpy(name, model.c_str(), sizeof name - 1);
  int64_t e = 0;
  KESTBLK_SETDEFAULTUNITS_F(1, e);
  auto loader = std::make_unique<kest::anlzr::Loader>();
  loader->load(dir, name, SARQ_INT("std", 3), SARQ_INT("err", 3));
  KESTBLK_SETDEFAULTUNITS_F(2, e);
  EXPECT_EQ(std::vector<int64_t>(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF)), before)
      << "units not restored";
  EXPECT_EQ(kesthost::config_open_units(), 0);
  return loader;
}

std::string AnalyzerTest::err() { return kesthost::config_err_text(); }

}  // namespace anlzrtest
