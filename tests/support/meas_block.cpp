/*
 * Creates measurement blocks from a file through create_from_file and runs one pass of
 * nuv_meas_read_cfg, then unpacks what it returns into a MeasRead. The reader writes the scalar
 * results straight into the MeasRead by reference. It writes the four text tables into packed
 * 16-character strings, which are split per element afterwards.
 */
#include "support/meas_block.h"

#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"
#include "models/economics/meas.h"
#include "support/file_block.h"

namespace kesttest {

int64_t MeasHostTest::make(const std::string& model, const std::string& text) {
  return create_from_file(tree_, "eomeas", model, text);
}

MeasRead meas_read(const std::string& dir, const std::string& model, int64_t pass,
                   int64_t capacity) {
  namespace t = kest::text;
  // Tables get at least one element even for a capacity of zero or below, so no buffer handed over
  // is empty; capacity itself still goes to the reader unchanged, e.g. capacity 0 gives d 1.
  const auto d = static_cast<std::size_t>(capacity < 1 ? 1 : capacity);
  char directory[48], name[32], title[80], general[8];
  t::put(directory, 48, dir);
  t::put(name, 32, model);
  int64_t options[100] = {};
  // Text tables start as '?' and number tables as -1, so any element the reader leaves alone is
  // plain to see in a test.
  std::string pu(16 * d, '?'), mu(16 * d, '?'), de(16 * d, '?'), tg(16 * d, '?');
  std::vector<int64_t> pi(d, -1), mi(d, -1), ki(d, -1);
  std::vector<double> fa(d, -1.0), fb(d, -1.0);
  MeasRead r;
  const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
  // The trailing values are the text widths: 48, 32 and 80 for directory, name and title, 16 for
  // each of the four tables, 8 for general.
  nuv_meas_read_cfg(directory, name, title, pass, capacity, r.total, r.count, r.sources,
                    pu.data(), mu.data(), pi.data(), mi.data(), fa.data(), fb.data(), de.data(),
                    tg.data(), r.multiplier, r.plant_calc, ki.data(), general, options, 100,
                    std_unit, err_unit, r.errors, 48, 32, 80, 16, 16, 16, 16, 8);
  for (std::size_t i = 0; i < d; ++i) {
    // Element i is the 16-character slice at offset 16 * i, e.g. element 2 starts at 32.
    r.plant_units.push_back(t::str(pu.data() + 16 * i, 16));
    r.model_units.push_back(t::str(mu.data() + 16 * i, 16));
    r.descriptions.push_back(t::str(de.data() + 16 * i, 16));
    r.tagnames.push_back(t::str(tg.data() + 16 * i, 16));
  }
  r.plant_index = pi;
  r.model_index = mi;
  r.kinds = ki;
  r.factor_a = fa;
  r.factor_b = fb;
  return r;
}

}  // namespace kesttest
