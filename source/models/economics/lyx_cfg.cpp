// The gain model's configuration file on the common reading frame: the MV and
// CV labels; every other statement goes to the host's generic reader.
#include <algorithm>
#include <cstring>

#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/economics/lyx.h"

namespace kest::lyx {
namespace {

using cfg::Reader;

// One label list of the reader call.
struct List {
  int64_t& count;
  char* labels;        // capacity labels of 12 characters (pass 2)
  int64_t capacity;
};

struct Items {
  List mv, cv;
};

Items& items(Reader& r) { return r.items<Items>(); }

// Pass 1 counts; a repeated statement keeps the largest count, so that pass 2,
// where the last statement decides, never finds more labels than room.
void on_labels(Reader& r, List& list) {
  if (r.pass() == 1) {
    int64_t n = 0;
    r.count_names(n);
    list.count = std::max(list.count, n);
    return;
  }
  r.names(list.labels, list.count, list.capacity, kLabelWidth);
}

void on_mv(Reader& r) { on_labels(r, items(r).mv); }
void on_cv(Reader& r) { on_labels(r, items(r).cv); }

void presets(Reader& r) {
  Items& c = items(r);
  for (List* l : {&c.mv, &c.cv}) {
    if (r.pass() == 2) {
      l->capacity = std::max<int64_t>(l->count, 0);
      if (l->capacity > 0) std::memset(l->labels, ' ', static_cast<std::size_t>(l->capacity * kLabelWidth));
    }
    l->count = 0;
  }
}

// Both passes: a file without labels reports twice.
void after_file(Reader& r) {
  if (items(r).mv.count < 1) r.error({"  Must specify at least 1 MV label"});
  if (items(r).cv.count < 1) r.error({"  Must specify at least 1 CV label"});
}

constexpr cfg::Row kRows[] = {
    {{"MV", "LABE"}, 2, cfg::kBothPasses, on_mv},
    {{"CV", "LABE"}, 2, cfg::kBothPasses, on_cv},
};

const cfg::Description& description() {
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "LYX";
    x.type_prefixes = {"LYX "};
    x.word_count = 5;
    x.two_pass = true;
    x.unknown_in_pass1 = true;
    x.rows = kRows;
    x.presets = presets;
    x.after_file = after_file;
    return x;
  }();
  return d;
}

}  // namespace
}  // namespace kest::lyx

using namespace kest;

extern "C" void nuv_lyx_read_cfg(const char* directory, const char* model, char* title,
                                 const int64_t& pass, int64_t& nmv, int64_t& ncv,
                                 char* mv_labels, char* cv_labels, char* general_text,
                                 int64_t* options, const int64_t&, const int64_t& std_unit,
                                 const int64_t& err_unit, int64_t& errors, int64_t, int64_t,
                                 int64_t, int64_t, int64_t, int64_t) {
  lyx::Items it{{nmv, mv_labels, 0}, {ncv, cv_labels, 0}};
  cfg::Args a;
  a.directory = directory;
  a.model = model;
  a.title = title;
  a.pass = pass == 1 ? 1 : 2;
  a.general_text = general_text;
  a.options = options;
  a.std_unit = std_unit;
  a.err_unit = err_unit;
  a.errors = &errors;
  cfg::read(lyx::description(), a, &it);
}
