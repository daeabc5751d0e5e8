// Calculator creation from a configuration file, and release.
#include <algorithm>
#include <cstring>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/cfg_frame.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"
#include "models/economics/math.h"

// Method registration, handed to create::run.
KEST_EXPORT void NUV_MATH_REG_MTHDS_F(const int64_t& block);

namespace kest::math {
namespace {

using rec::word;

// The model zone in the family's order, then the record: destroy and failed
// creation alike.
void release(int64_t block) {
  using create::Store;
  // Frees each listed zone word according to its storage type, then destroys the base record.
  create::release_zone(block, {{kInstructions, Store::Int},
                               {kOpCodes, Store::Int},
                               {kConnections, Store::Int},
                               {kOperandCounts, Store::Int},
                               {kTitleCopy, Store::Char},
                               {kGeneralText, Store::Char},
                               {kOperandDescs, Store::Char},
                               {kResultDescs, Store::Char},
                               {kOpDescs, Store::Char}});
  KESTBLK_BASE_DESTROY_F(block);
}

// The reader's output and the work areas it was read into.
struct Config {
  // The reader writes into these fields. The capacities start at 1 for pass 1, where the arrays
  // are scratch.
  char title[cfg::kTitleWidth];
  char general_text[cfg::kGeneralTextWidth];
  int64_t options[kOptionWords] = {};
  int64_t nops = 0, nconn = 0, ninstr = 0;
  int64_t nopcap = 1, maxvars = 1, conncap = 1, instrcap = 1;
  // Work-area offsets: operand counts, connections, codes, instructions
  // (integers); operand, result and operation descriptions (characters).
  int64_t nv = 0, conns = 0, opt = 0, instr = 0, vdesc = 0, rdesc = 0, odesc = 0;

  bool allocate() {
    // Sized from the pass 1 counts. vdesc holds nopcap*maxvars slots, which matches the layout
    // vdesc_of uses.
    nv = NUV_IMALLOC(nopcap);
    conns = NUV_IMALLOC(3 * conncap);
    opt = NUV_IMALLOC(nopcap);
    instr = NUV_IMALLOC(3 * instrcap);
    vdesc = NUV_CMALLOC(kVarDescWidth * nopcap * maxvars);
    rdesc = NUV_CMALLOC(kResultDescWidth * nopcap);
    odesc = NUV_CMALLOC(kOpDescWidth * nopcap);
    // Any failed allocation gives false. The areas that did succeed stay recorded for
    // release_areas.
    return nv != 0 && conns != 0 && opt != 0 && instr != 0 && vdesc != 0 && rdesc != 0 &&
           odesc != 0;
  }
  void release_areas() {
    // Frees only areas that were allocated, then zeroes every offset, so a second call does
    // nothing.
    for (int64_t* w : {&nv, &conns, &opt, &instr})
      if (*w != 0) NUV_IFREE(*w);
    for (int64_t* w : {&vdesc, &rdesc, &odesc})
      if (*w != 0) NUV_CFREE(*w);
    nv = conns = opt = instr = vdesc = rdesc = odesc = 0;
  }
};

bool store_zone(int64_t block, const Config& c) {
  // ok turns false if any copy returns 0. The counts are written even when a copy has failed.
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  keep(kTitleCopy, KEST_COPY_CVECTOR(c.title, cfg::kTitleWidth, cfg::kTitleWidth));
  word(block, kOpCount) = c.nops;
  keep(kOperandCounts, KEST_COPY_IVECTOR(&ib0[c.nv], c.nops));
  word(block, kConnCount) = c.nconn;
  keep(kOpCodes, KEST_COPY_IVECTOR(&ib0[c.opt], c.nops));
  // The whole three columns are copied, because the column offsets depend on the instrcap stored
  // below.
  keep(kInstructions, KEST_COPY_IVECTOR(&ib0[c.instr], 3 * c.instrcap));
  word(block, kInstrCount) = c.ninstr;
  keep(kGeneralText,
       KEST_COPY_CVECTOR(c.general_text, cfg::kGeneralTextWidth, cfg::kGeneralTextWidth));
  word(block, kInstrCapacity) = c.instrcap;
  word(block, kOpCapacity) = c.nopcap;
  word(block, kConnCapacity) = c.conncap;
  word(block, kOperandCapacity) = c.maxvars;
  // Descriptions are copied at full capacity, so the stored layout still matches the slot
  // arithmetic of vdesc_of.
  keep(kOperandDescs, KEST_COPY_CVECTOR(&cb0[c.vdesc], kVarDescWidth * c.nopcap * c.maxvars,
                                        kVarDescWidth));
  keep(kResultDescs,
       KEST_COPY_CVECTOR(&cb0[c.rdesc], kResultDescWidth * c.nopcap, kResultDescWidth));
  keep(kOpDescs, KEST_COPY_CVECTOR(&cb0[c.odesc], kOpDescWidth * c.nopcap, kOpDescWidth));
  return ok;
}

void build_structure(int64_t block, const Config& c, const char* dir, const char* model,
                     int64_t std_unit, int64_t err_unit, int64_t& errors) {
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  char scratch[cfg::kTitleWidth];
  // nuv_math_build gets a blank scratch title in place of c.title.
  std::memset(scratch, ' ', sizeof scratch);
  nuv_math_build(dir, model, scratch, c.nops, &ib0[c.nv], &ib0[c.opt], c.nconn, &ib0[c.conns],
                 &cb0[c.vdesc], &cb0[c.rdesc], &cb0[c.odesc], c.nopcap, c.options, l.vars,
                 l.eqns, l.nz, a.init, a.lower, a.upper, a.aux, a.nz_vars, a.nz_eqns,
                 a.var_names, a.eqn_names, a.class_letters, a.spec_letters, a.port_codes,
                 a.spec_quals, a.var_types, std_unit, err_unit, errors, cfg::kDirWidth,
                 cfg::kModelWidth, cfg::kTitleWidth, kVarDescWidth, kResultDescWidth,
                 kOpDescWidth);
}

}  // namespace
}  // namespace kest::math

using namespace kest;
using namespace kest::math;

extern "C" void nuv_math_create_cfg(char* dir, char* model, int64_t&, int64_t& block, int64_t,
                                    int64_t) {
  // The directory and model name are read as 48 and 32 characters whatever
  // lengths come with them.
  block = 0;
  int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1;
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  // Any error count left by setting the default units is discarded.
  errors = 0;

  Config c;
  std::memset(c.title, ' ', sizeof c.title);
  std::memset(c.general_text, ' ', sizeof c.general_text);
  const auto read = [&](int64_t pass, int64_t* nv, int64_t* opt, int64_t* conns, char* vdesc,
                        char* rdesc, char* odesc, int64_t* instr) {
    nuv_math_read_cfg(dir, model, c.title, pass, c.nops, nv, opt, c.nconn, conns, vdesc, rdesc,
                      odesc, instr, c.ninstr, c.nopcap, c.maxvars, c.conncap, c.instrcap,
                      c.general_text, c.options, kOptionWords, std_unit, err_unit, errors,
                      cfg::kDirWidth, cfg::kModelWidth, cfg::kTitleWidth, kVarDescWidth,
                      kResultDescWidth, kOpDescWidth, cfg::kGeneralTextWidth);
  };
  // Pass 1 counts; its arrays are scratch of one element each.
  {
    // Pass 1 only counts, so one element of each array is enough.
    int64_t nv[1], opt[1], conns[3], instr[3];
    char vdesc[kVarDescWidth], rdesc[kResultDescWidth], odesc[kOpDescWidth];
    read(1, nv, opt, conns, vdesc, rdesc, odesc, instr);
  }
  // The capacities come from the pass 1 counts, floored at 1. For example, a file with no
  // connections still gets conncap 1.
  c.nopcap = std::max<int64_t>(1, c.nops);
  c.conncap = std::max<int64_t>(1, c.nconn);
  c.instrcap = std::max<int64_t>(1, c.ninstr);
  c.maxvars = std::max<int64_t>(1, c.maxvars);
  // Without its work areas the file cannot be read: a failed read.
  if (!c.allocate())
    errors += 1;
  else
    read(2, &ib0[c.nv], &ib0[c.opt], &ib0[c.conns], &cb0[c.vdesc], &cb0[c.rdesc],
         &cb0[c.odesc], &ib0[c.instr]);
  // On failure the areas are freed and the file route is ended with block 0.
  if (errors != 0) {
    cfg::report_read_failure("nuv_math_create_cfg");
    c.release_areas();
    create::end_file_route(0, dir, cfg::kDirWidth);
    return;
  }
  std_unit = out::unit_of("STD");
  err_unit = out::unit_of("ERR");

  // Variable, equation and nonzero counts come from the pass 2 operand counts.
  const Sizes s = sizes(c.nops, &ib0[c.nv], c.nconn);
  const create::Record r{.words = kRecordWords,
                         .model = model,
                         .model_len = cfg::kModelWidth,
                         .nvar = s.nvar,
                         .neqn = s.neq,
                         .nnz = s.nnz,
                         .title = c.title,
                         .title_len = cfg::kTitleWidth,
                         .directory = dir,
                         .dir_len = cfg::kDirWidth,
                         .options = c.options};
  const create::Steps steps{
      .routine = "nuv_math_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, c); },
      .register_methods = NUV_MATH_REG_MTHDS_F,
      .build =
          [&](int64_t b, int64_t& e) {
            build_structure(b, c, dir, model, std_unit, err_unit, e);
          },
      .release = release,
      // The converted connections, kept once the pattern is grouped.
      .after_grouping =
          [&](int64_t b) {
            // The full 3*conncap connection triples are copied into the block.
            word(b, kConnections) = KEST_COPY_IVECTOR(&ib0[c.conns], 3 * c.conncap);
            return word(b, kConnections) != 0;
          },
      .grouping_failure = nullptr,
  };
  // The creation's own error count starts afresh.
  int64_t second = 0;
  // The areas are freed whether or not creation succeeded.
  block = create::run(r, {}, steps, second);
  c.release_areas();
  create::end_file_route(block, dir, cfg::kDirWidth);
}

extern "C" void nuv_math_destroy(int64_t& block) {
  // A zero block means there is nothing to release.
  if (block == 0) return;
  release(block);
}
