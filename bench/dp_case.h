// Pressure-drop blocks of a chosen size, made the way a factory makes them:
// from a configuration file generated in a scratch directory, with D
// generated pseudo-components. The tray block on valve trays with the
// downcomer and hydraulic gradient groups; the packed block on dumped or
// structured packing. Shared by the benchmark and by the test that watches
// how the cost grows with the size.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_case.h"
#include "file_case.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"

namespace kestbench {

class TrayCase {
 public:
  explicit TrayCase(int64_t components) : d_(components) {
    dir_ = std::filesystem::temp_directory_path() /
           ("kest_dp_" + std::to_string(::getpid()) + "_" + std::to_string(components));
    std::filesystem::create_directories(dir_);
  }
  ~TrayCase() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TrayCase(const TrayCase&) = delete;
  TrayCase& operator=(const TrayCase&) = delete;

  int64_t components() const { return d_; }

  // The block index, 0 when the creation failed. The components 1..D must be
  // the list in force (PseudoComponents::use); the file is written once,
  // from their names.
  int64_t create() {
    if (!written_) write();
    std::string type = "eotraydp";
    return KESTBLK_Create(type.data(), "TRAYBENCH", (dir_.string() + "/").c_str());
  }

 private:
  void write() {
    std::vector<int64_t> ids(static_cast<std::size_t>(d_));
    for (int64_t i = 0; i < d_; ++i) ids[static_cast<std::size_t>(i)] = i + 1;
    std::vector<char> names(static_cast<std::size_t>(32 * d_), ' ');
    int64_t status = 0;
    SARQ_COMPNAME(d_, ids.data(), names.data(), status, 32);
    std::ofstream f(dir_ / "TRAYBENCH.CFG");
    f << "MODEL TYPE = TRAY DP\nTRAY TYPE = VALVE\nTRAY DIAMETER = 6\n"
         "DOWNCOMER CALC = YES\nDOWNCOMER DEPTH = 0.5\nDOWNCOMER AREA = 2\n"
         "HYDRAULIC GRADIENT CALC = YES\nSTREAM COMPONENTS = &\n";
    // Five names a line: statement lines hold 80 characters.
    for (int64_t i = 0; i < d_; ++i) {
      f << ' ' << kest::text::str(names.data() + 32 * i, 32);
      if (i % 5 == 4 && i + 1 < d_) f << " &\n";
    }
    f << "\n";
    written_ = true;
  }

  int64_t d_;
  std::filesystem::path dir_;
  bool written_ = false;
};

class PackedCase : public FileCase {
 public:
  // `names`: the pseudo-components' names; the first `components` are used.
  PackedCase(int64_t components, const std::vector<std::string>& names, bool structured)
      : FileCase("eopackdp", "PACKBENCH",
                 std::string("MODEL TYPE = PACKED DP\nPACKING TYPE = ") +
                     (structured ? "STRUCTURED\n" : "DUMPED\n") +
                     "COLUMN DIAMETER (M) = 1.5\nPACKED DEPTH (M) = 6\n" +
                     component_statement(components, names),
                 components) {}
};

}  // namespace kestbench
