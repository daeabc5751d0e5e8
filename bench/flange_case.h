// A flange of a chosen size made from a generated configuration file, as a
// factory makes it: D generated pseudo-components, a NUVAREL inlet of form
// FLOW with a vapour-liquid flash (mode 2) or of form FRACTION (mode -2).
// Shared by the benchmark and by the test that watches how the cost grows
// with the size.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_case.h"
#include "kestlink/kestblk.h"

namespace kestbench {

class FlangeCase {
 public:
  enum class Kind { FlowFlash, Fraction };
  FlangeCase(const PseudoComponents& pseudo, int64_t components, Kind kind)
      : d_(components),
        dir_(std::filesystem::temp_directory_path() /
             ("kest_flange_" + std::to_string(::getpid()) + "_" + std::to_string(components) +
              (kind == Kind::FlowFlash ? "_flow" : "_frac"))) {
    std::filesystem::create_directories(dir_);
    std::ofstream f(dir_ / "FLNGBENCH.CFG");
    f << "MODEL TYPE = NUVAREL\n";
    if (kind == Kind::FlowFlash)
      f << "NUVAREL STREAM TYPE = FLOW\nOUTLET PHASE = VL\n";
    else
      f << "NUVAREL STREAM TYPE = FRACTION\n";
    std::string line = "STREAM COMPONENTS =";
    for (int64_t k = 0; k < components; ++k) {
      const std::string& n = pseudo.names()[static_cast<std::size_t>(k)];
      if (line.size() + n.size() + 3 > 72) {
        f << line << " &\n";
        line = " ";
      }
      line += " " + n;
    }
    f << line << "\n";
  }
  ~FlangeCase() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  FlangeCase(const FlangeCase&) = delete;
  FlangeCase& operator=(const FlangeCase&) = delete;

  int64_t components() const { return d_; }
  // The block index, 0 when the creation failed.
  int64_t create() const {
    char keyword[] = "eoflange";
    const std::string dir = dir_.string() + "/";
    return KESTBLK_Create(keyword, "FLNGBENCH", dir.c_str());
  }

 private:
  int64_t d_;
  std::filesystem::path dir_;
};

}  // namespace kestbench
