// The UA-times-MTD block's configuration file on the common reading frame:
// MODEL TYPE, FLOW, LMTD METHOD and HEAT TRANSFER METHOD; every other
// statement goes to the host's kettle-bundle reader and then to its generic
// reader. The block has no thermodynamic section, so nothing reaches the
// thermodynamic reader.
#include <algorithm>
#include <string>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/heat/uamtd.h"

namespace kest::uamtd {
namespace {

using cfg::Reader;

// The caller's storage for one reader call: the handlers write straight into
// it.
struct ReaderItems {
  int64_t& flow_dir;
  int64_t& ht_method;
  int64_t& bundle_flag;
  int64_t& area_mode;
  int64_t& bundle_opt;
  int64_t& dim_kind;
  int64_t& nlevels;
  double& ua_factor;
  double& rad_factor;
};

ReaderItems& items(Reader& r) { return r.items<ReaderItems>(); }

// The statement line as written, quoted, without a full stop.
std::string field(const Reader& r) { return "  in field \"" + r.statement() + "\""; }

void on_flow(Reader& r) {
  const std::string v = r.keyword_value(4);
  if (v == "COUN") {
    items(r).flow_dir = 1;
  } else if (v == "COCU") {
    items(r).flow_dir = 2;
  } else {
    r.error({"  Invalid FLOW direction specified" + r.on_line(), field(r), "",
             "  Valid flows are COUNTERCURRENT and COCURRENT."});
  }
}

// Both method statements set the one item; the later statement wins.
void method(Reader& r, const std::string& statement) {
  const std::string v = r.keyword_value(4);
  if (v == "APPR") {
    items(r).ht_method = kApproximate;
  } else if (v == "RIGO") {
    items(r).ht_method = kRigorous;
  } else if (v == "RADI") {
    items(r).ht_method = kRadiant;
  } else {
    r.error({"  Invalid " + statement + " specified" + r.on_line(), field(r), "",
             "  Valid methods are RIGOROUS LMTD,     ",
             "                    APPROXIMATE LMTD,  ", "                    RADIANT "});
  }
}
void on_lmtd_method(Reader& r) { method(r, "LMTD METHOD"); }
void on_heat_method(Reader& r) { method(r, "HEAT TRANSFER METHOD"); }

void after_setup(Reader& r) {
  ReaderItems& c = items(r);
  c.flow_dir = 1;
  c.ht_method = kRigorous;
  SARQ_AMAXINIT(c.bundle_flag, c.bundle_opt, c.area_mode, c.dim_kind, c.nlevels);
}

// The kettle-bundle statements belong to the host's sub-model.
bool bundle_reader(Reader& r) {
  ReaderItems& c = items(r);
  int64_t handled = 0;
  const int64_t value_first = r.value_first(), value_last = r.value_last();
  const int64_t line_no = r.line_no(), line_length = r.line_length();
  const int64_t paren_first = r.paren_first(), paren_last = r.paren_last();
  SARQ_AMAXCFG(r.args().model, r.model_length(), handled, r.line(), line_length, line_no,
               paren_first, paren_last, value_first, value_last, r.keyword_words(),
               c.bundle_flag, c.area_mode, c.dim_kind, c.nlevels, c.bundle_opt,
               r.args().std_unit, r.args().err_unit, r.errors(), cfg::kModelWidth,
               cfg::kLineWidth, cfg::kWordWidth);
  return (handled & 1) != 0;
}

// The two conversion factors of the block's initial values, in the default
// unit set the creation reads under.
void after_file(Reader& r) {
  if (r.pass() != 2) return;
  ReaderItems& c = items(r);
  char work[cfg::kUnitTextWidth];
  int64_t work_word = 0;
  const auto def = [&](std::string_view name, int64_t& code) {
    SARQ_EUCDEF(name.data(), work, code, r.errors(), static_cast<int64_t>(name.size()),
                cfg::kUnitTextWidth);
  };
  const int64_t four = 4;

  // Coefficient x area x temperature difference into duty.
  int64_t ua_codes[4] = {0, 0, 0, 0};
  def("MM BTU/H", ua_codes[0]);
  def("BTU/H FT2 R", ua_codes[1]);
  def("FT2", ua_codes[2]);
  def("R", ua_codes[3]);
  const int64_t ua_exponents[4] = {0, 1, 1, 1};
  SARQ_EUCCONV(ua_codes, ua_exponents, four, c.ua_factor, work_word, r.args().std_unit,
               r.args().err_unit, r.errors());

  // The radiant term: W/M2 over an area in FT2, into duty.
  c.rad_factor = 0.0;
  int64_t rad_codes[4] = {0, 0, 0, 0};
  def("MM BTU/H", rad_codes[0]);
  SARQ_EUCINDEX("W", rad_codes[1], r.errors(), 1);
  SARQ_EUCINDEX("M2", rad_codes[2], r.errors(), 2);
  def("FT2", rad_codes[3]);
  const int64_t rad_exponents[4] = {0, 1, -1, 1};
  SARQ_EUCCONV(rad_codes, rad_exponents, four, c.rad_factor, work_word, r.args().std_unit,
               r.args().err_unit, r.errors());
}

using cfg::kPass2;

constexpr cfg::Row kRows[] = {
    {{"FLOW", "", ""}, 3, kPass2, on_flow},
    {{"LMTD", "METH", ""}, 3, kPass2, on_lmtd_method},
    {{"HEAT", "TRAN", "METH"}, 3, kPass2, on_heat_method},
};

}  // namespace
}  // namespace kest::uamtd

using namespace kest;

extern "C" void nuv_uamtd_read_cfg(const char* directory, const char* model, char* title,
                                   const int64_t& pass, int64_t& flow_dir, int64_t& ht_method,
                                   int64_t& bundle_flag, int64_t& area_mode, int64_t& bundle_opt,
                                   int64_t& dim_kind, int64_t& nlevels, char* general_text,
                                   double& ua_factor, double& rad_factor, int64_t* options,
                                   const int64_t&, const int64_t& std_unit,
                                   const int64_t& err_unit, int64_t& errors,
                                   int64_t directory_len, int64_t model_len, int64_t,
                                   int64_t) {
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "UAMTD";
    x.type_prefixes = {"UAMT"};
    x.word_count = 4;
    x.two_pass = false;
    x.kestinit = cfg::KestInit::First;
    x.rows = uamtd::kRows;
    x.after_setup = uamtd::after_setup;
    x.after_file = uamtd::after_file;
    x.family_reader = uamtd::bundle_reader;
    return x;
  }();
  // The frame reads the directory and model name at their full widths.
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  uamtd::ReaderItems items{flow_dir,  ht_method, bundle_flag, area_mode, bundle_opt,
                           dim_kind,  nlevels,   ua_factor,   rad_factor};
  cfg::Args a;
  a.directory = dir;
  a.model = name;
  a.title = title;
  a.pass = pass;
  a.general_text = general_text;
  a.options = options;
  a.std_unit = std_unit;
  a.err_unit = err_unit;
  a.errors = &errors;
  cfg::read(d, a, &items);
}
