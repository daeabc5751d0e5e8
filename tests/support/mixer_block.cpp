#include "support/mixer_block.h"

#include <algorithm>
#include <cstring>

#include "host/wikest.h"
#include "kestlink/fixed_text.h"
#include "kestlink/record.h"

extern "C" void NUV_MIXER_BASE_CREATE(
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const char*, const int64_t*,
    const int64_t*, const int64_t&, const int64_t&, const int64_t&, const int64_t&, int64_t*,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const char*, const char*, const int64_t&,
    const int64_t&, const double&, const double&, const double&, const int64_t*,
    const int64_t&, const char*, const char*, const char*, const char*, const char*,
    const char*, const char*, const char*, const char*, const char*, const int64_t&, int64_t&,
    const int64_t&, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t);

namespace kesttest {

namespace rec = kest::rec;

namespace {
// Blank-padded texts of `width` characters each, at least one of them.
std::vector<char> padded(const std::vector<std::string>& texts, std::size_t width) {
  std::vector<char> out(std::max<std::size_t>(texts.size(), 1) * width, ' ');
  for (std::size_t i = 0; i < texts.size(); ++i)
    std::memcpy(out.data() + i * width, texts[i].data(), std::min(texts[i].size(), width));
  return out;
}
}  // namespace

MixerArgs::MixerArgs() { std::fill(std::begin(thermo), std::end(thermo), -1); }

void MixerArgs::lists(const std::vector<std::vector<int64_t>>& inlet_ids,
                      const std::vector<int64_t>& outlet_ids) {
  const int64_t m = max_stream > 0 ? max_stream : inlets;
  const int64_t per = nsub + 1;
  counts.assign(static_cast<std::size_t>(per * (m + 1)), 0);
  ids.assign(static_cast<std::size_t>(limit * per * (m + 1)), 0);
  const auto put = [&](int64_t slot, const std::vector<int64_t>& list) {
    counts[static_cast<std::size_t>(per * (slot - 1))] = static_cast<int64_t>(list.size());
    std::copy(list.begin(), list.end(), ids.begin() + limit * per * (slot - 1));
  };
  for (std::size_t k = 0; k < inlet_ids.size(); ++k) put(static_cast<int64_t>(k) + 1, inlet_ids[k]);
  put(m + 1, outlet_ids);
}

int64_t MixerArgs::create() {
  const int64_t m = max_stream > 0 ? max_stream : inlets;
  const std::vector<char> comp_names(static_cast<std::size_t>(std::max<int64_t>(limit, 1)) * 32, ' ');
  const std::vector<std::string> phases =
      phase_names.empty() ? std::vector<std::string>(3) : phase_names;
  std::vector<std::vector<char>> phase_texts;
  for (std::size_t i = 0; i < 3; ++i) phase_texts.push_back(padded({i < phases.size() ? phases[i] : ""}, 32));
  const auto inl = padded(inlet_names, 32), out = padded({outlet_name}, 32),
             heat = padded(heat_names, 32), oheat = padded({outlet_heat_name}, 32),
             thermo_text = padded({""}, 80), general_text = padded({""}, 8),
             name = padded({model}, 32), dir = padded({directory}, 48), ttl = padded({title}, 80);
  const int64_t zero = 0;
  int64_t block = 0;
  NUV_MIXER_BASE_CREATE(words, nsub, subset, inlets, comp_names.data(), counts.data(), ids.data(),
                        limit, m, sign, strm_class, thermo, zero, phase, free_water, chem_flag,
                        chem_rec, thermo_check, extended, flash_option, thermo_text.data(),
                        general_text.data(), mass_unit, volume_unit, mass_factor, volume_factor,
                        duty_factor, options, zero, inl.data(), out.data(), phase_texts[0].data(),
                        phase_texts[1].data(), phase_texts[2].data(), heat.data(), oheat.data(),
                        name.data(), dir.data(), ttl.data(), zero, block, zero, 80, 8, 32, 32, 32,
                        32, 32, 32, 32, static_cast<int64_t>(model.size()),
                        static_cast<int64_t>(directory.size()), 80);
  return block;
}

std::string BlockView::var_name(int64_t v) const {
  return kest::text::str(rec::carray(block, rec::kVarNames) + 65 * (v - 1), 65);
}
std::string BlockView::eqn_name(int64_t e) const {
  return kest::text::str(rec::carray(block, rec::kEqnNames) + 65 * (e - 1), 65);
}
int64_t BlockView::var(const std::string& name) const {
  for (int64_t v = 1; v <= rec::word(block, rec::kNumVars); ++v)
    if (var_name(v) == name) return v;
  return 0;
}
int64_t BlockView::eqn(const std::string& name) const {
  for (int64_t e = 1; e <= rec::word(block, rec::kNumEqns); ++e)
    if (eqn_name(e) == name) return e;
  return 0;
}
int64_t BlockView::port(int64_t v) const { return rec::ielem(rec::word(block, rec::kPort), v); }
char BlockView::spec(int64_t v) const { return rec::celem(rec::word(block, rec::kSpec), v); }
int64_t BlockView::type(int64_t v) const {
  return rec::ielem(rec::word(block, rec::kPhysType), v);
}
std::vector<std::string> BlockView::eqn_names() const {
  std::vector<std::string> out;
  for (int64_t e = 1; e <= rec::word(block, rec::kNumEqns); ++e) out.push_back(eqn_name(e));
  return out;
}
std::vector<int64_t> BlockView::nz_of(int64_t e) const {
  std::vector<int64_t> out;
  for (int64_t k = 1; k <= rec::word(block, rec::kNumNz); ++k)
    if (rec::ielem(rec::word(block, rec::kNzEqn), k) == e)
      out.push_back(rec::ielem(rec::word(block, rec::kNzVar), k));
  return out;
}

int64_t comp_id(const char* name) {
  int64_t id = 0, status = 0;
  SARQ_COMPLOAD(name, id, status, static_cast<int64_t>(std::strlen(name)));
  return id;
}

}  // namespace kesttest

#include "host/nuvblk.h"
#include "kestlink/kestblk.h"

namespace kesttest {
void destroy_block(int64_t block) {
  auto* table = kest::rec::pointer_word<nuv_method_t>(block, kest::rec::kMethods);
  reinterpret_cast<kest_destroy_callback_t>(table[NUV_SLOT_DESTROY])(block);
}
}  // namespace kesttest

#include "host/kesthost_test.h"

namespace kesttest {

namespace {
std::vector<int64_t> unit_words() { return {std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF)}; }
}  // namespace

void MixerHostTest::SetUp() {
  HostTest::SetUp();
  ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "NBUTANE", "WATER"}));
  kesthost::config_err_clear();
  kesthost::units_clear();
  live_ = kesthost::store_live_total();
  blocks_ = kesthost::blocks_live();
}

void MixerHostTest::TearDown() {
  kesthost::mixer_nmz_offset(0);
  kesthost::compload_unknown_status(1);
  kesthost::group_fail_after_reorder(false);
  kesthost::set_method_table_absent(false);
  kesthost::eval_fail_next(false);
  kesthost::components_use_all();
  HostTest::TearDown();
}

MixerArgs MixerHostTest::two_inlets() {
  MixerArgs a;
  const int64_t c1 = comp_id("METHANE"), c2 = comp_id("ETHANE"), c3 = comp_id("PROPANE");
  a.lists({{c1, c2}, {c2, c3}}, {c1, c2, c3});
  return a;
}

int64_t MixerHostTest::from_file(const std::string& model, const std::string& text) {
  tree_.write(model + ".CFG", text);
  const std::vector<int64_t> before = unit_words();
  char keyword[] = "eomixer";
  const int64_t b = KESTBLK_Create(keyword, model.c_str(), tree_.dir().c_str());
  EXPECT_EQ(unit_words(), before) << "units not restored";
  return b;
}

}  // namespace kesttest
