// The tier-rate block's configuration file on the common reading frame: the
// number of tier rates and the smoothing; every other statement goes to the
// host's generic reader.
#include "models/common/cfg_frame.h"
#include "models/economics/tier.h"

namespace kest::tier {
namespace {

using cfg::Reader;

// The fields are references to nuv_tier_read_cfg's output arguments, so each handler writes
// straight through to the caller. rates_given records whether a TIER RATES statement was seen.
struct Items {
  int64_t& limits;
  int64_t& smoothed;
  double& factor;
  bool rates_given = false;
};

// Returns the Items handed to cfg::read as its last argument.
Items& items(Reader& r) { return r.items<Items>(); }

void on_rates(Reader& r) {
  Items& c = items(r);
  const int64_t rates = r.integer();
  // The limit count is stored even when the number of rates is refused; TIER RATES 4 gives 3
  // limits.
  c.limits = rates - 1;
  c.rates_given = true;
  // Only 2 to 98 rates are accepted.
  if (rates <= 1)
    r.error({"  The number of TIER RATES specified must be ", "  greater than 1. "});
  else if (rates >= kTierRatesLimit)
    r.error({"  The number of TIER RATES specified must be ", "  less than 99. "});
}

void on_smoothed(Reader& r) {
  // The current value seeds yes_no, so the setting stays as it was unless the statement changes
  // it.
  bool yes = items(r).smoothed == 1;
  r.yes_no(yes, "SMOOTHED TIER");
  items(r).smoothed = yes ? 1 : 0;
}

// Pass 1 reads the value too but does not judge it.
void on_factor(Reader& r) {
  double value = items(r).factor;
  int64_t count = 0, status = 0;
  r.reals(&value, count, 1, status);
  // The factor is replaced only when a value was actually read.
  if (count >= 1) items(r).factor = value;
  if (r.pass() == 2 && status != 0)
    r.error({"  Invalid SMOOTHED FACTOR value" + r.on_line(), r.field(),
             "  Please enter a value real number."});
}

// Runs on every call, so a count or setting from an earlier file does not carry over.
void presets(Reader& r) {
  Items& c = items(r);
  c.limits = 0;
  c.smoothed = 0;
  c.factor = kDefaultFactor;
  c.rates_given = false;
}

// TIER RATES is read only in pass 2, so its absence can only be judged there.
void after_file(Reader& r) {
  if (r.pass() == 2 && !items(r).rates_given)
    r.error({"  The number of TIER RATES specified must be ", "  greater than 1. "});
}

constexpr cfg::Row kRows[] = {
    {{"TIER", "RATE", ""}, 3, cfg::kPass2, on_rates},
    {{"SMOO", "TIER", ""}, 3, cfg::kBothPasses, on_smoothed},
    {{"SMOO", "FACT", ""}, 3, cfg::kBothPasses, on_factor},
};

const cfg::Description& description() {
  // Built once on first use and shared by every later read.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "TIER";
    x.type_prefixes = {"TIER"};
    x.word_count = 3;
    x.rows = kRows;
    x.presets = presets;
    x.after_file = after_file;
    return x;
  }();
  return d;
}

}  // namespace
}  // namespace kest::tier

using namespace kest;

extern "C" void nuv_tier_read_cfg(const char* directory, const char* model, char* title,
                                  const int64_t& pass, int64_t& limits, int64_t& smoothed,
                                  double& factor, char* general_text, int64_t* options,
                                  const int64_t&, const int64_t& std_unit,
                                  const int64_t& err_unit, int64_t& errors, int64_t, int64_t,
                                  int64_t, int64_t) {
  tier::Items it{limits, smoothed, factor};
  cfg::Args a;
  a.directory = directory;
  a.model = model;
  a.title = title;
  // Any pass other than 1 is read as pass 2.
  a.pass = pass == 1 ? 1 : 2;
  a.general_text = general_text;
  a.options = options;
  a.std_unit = std_unit;
  a.err_unit = err_unit;
  a.errors = &errors;
  cfg::read(tier::description(), a, &it);
}
