// An analyzer of a chosen size made by host code (NUV_ANLZR_BASE_CREATE) over
// the configuration of a generated file: D generated pseudo-components with
// SUM and RATIO groups, every property entry, TBP and D86 assays, the Reid
// vapour pressure and the flash point. Shared by the benchmark and by the
// test that watches how the cost grows with the size.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_case.h"
#include "host/tavsolv.h"
#include "kestlink/kestblk.h"
#include "models/analyzer/anlzr_loader.h"
#include "models/common/units.h"
#include "support/anlzr_block.h"

namespace kestbench {

class AnalyzerCase {
 public:
  AnalyzerCase(const PseudoComponents& pseudo, int64_t components)
      : d_(components),
        dir_(std::filesystem::temp_directory_path() /
             ("kest_anlzr_" + std::to_string(::getpid()) + "_" + std::to_string(components))) {
    std::filesystem::create_directories(dir_);
    std::ofstream f(dir_ / "ANLZRBENCH.CFG");
    const std::vector<std::string> names(pseudo.names().begin(),
                                         pseudo.names().begin() + components);
    const auto list = [&](std::string line, std::size_t from, std::size_t to) {
      for (std::size_t k = from; k < to; ++k) {
        if (line.size() + names[k].size() + 3 > 72) {
          f << line << " &\n";
          line = " ";
        }
        line += " " + names[k];
      }
      f << line << "\n";
    };
    f << "MODEL TYPE = ANALYZER\nPHASE = VL\nCOMPOSITION UNITS = MOLPCT\n"
         "SPECIFIC GRAVITY = YES\nAPI GRAVITY = YES\nDENSITY = YES\nHEATING VALUE = YES\n"
         "VAPOR VISCOSITY = YES\nLIQUID VISCOSITY = YES\nLIQUID SURFACE TENSION = YES\n"
         "VAPOR THERMAL CONDUCTIVITY = YES\nLIQUID THERMAL CONDUCTIVITY = YES\n"
         "VOLATILITY = YES\nREID VAPOR PRESSURE = YES\nFLASH POINT = TAG\n"
         "TBP ASSAY = YES\nTBP CUTPOINTS = 10 30 50 70 90\n"
         "ASTM D86 ASSAY = YES\nASTM D86 CUTPOINTS = 10 50 90\n";
    const std::size_t n = names.size();
    list("STREAM COMPONENTS =", 0, n);
    list("SUM LIGHT =", 0, n / 2);
    list("RATIO SPLIT (" + std::to_string(n / 4) + ") =", 0, n);
  }
  ~AnalyzerCase() {
    loader_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  AnalyzerCase(const AnalyzerCase&) = delete;
  AnalyzerCase& operator=(const AnalyzerCase&) = delete;

  int64_t components() const { return d_; }
  // Reads the file under the library's units (the components in force must
  // be the list the file names); false on a reader error.
  bool load() {
    const std::string dir = dir_.string() + "/";
    char d[48] = {}, m[32] = {};
    dir.copy(d, sizeof d - 1);
    std::string("ANLZRBENCH").copy(m, sizeof m - 1);
    int64_t errors = 0;
    KESTBLK_SETDEFAULTUNITS_F(1, errors);
    loader_ = std::make_unique<kest::anlzr::Loader>();
    const bool ok = loader_->load(d, m, SARQ_INT("std", 3), SARQ_INT("err", 3));
    KESTBLK_SETDEFAULTUNITS_F(2, errors);
    return ok;
  }
  // Releases what the read holds in the host's store.
  void unload() { loader_.reset(); }
  // The block index, 0 when the creation failed (or nothing was loaded).
  int64_t create() const { return loader_ ? anlzrtest::base_create(loader_->config()) : 0; }

 private:
  int64_t d_;
  std::filesystem::path dir_;
  std::unique_ptr<kest::anlzr::Loader> loader_;
};

}  // namespace kestbench
