// A relative-humidity block of a chosen size made from a generated
// configuration file, as a factory makes it: water and D generated
// pseudo-components. Shared by the benchmark and by the test that watches how
// the cost grows with the size.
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

// The file lives in a directory of its own for the lifetime of the object;
// create() makes a block from it (water and the D pseudo-components must be
// the list in force: PseudoComponents::use(D, {"WATER"})).
class HumidCase {
 public:
  HumidCase(const PseudoComponents& pseudo, int64_t components)
      : d_(components),
        dir_(std::filesystem::temp_directory_path() /
             ("kest_humid_" + std::to_string(::getpid()) + "_" + std::to_string(components))) {
    std::filesystem::create_directories(dir_);
    std::ofstream f(dir_ / "HUMIDBENCH.CFG");
    f << "MODEL TYPE = RELATIVE HUMIDITY\nPHASE = VAPOR\n";
    // The list over continuation lines, water first.
    std::vector<std::string> names = {"WATER"};
    names.insert(names.end(), pseudo.names().begin(), pseudo.names().begin() + components);
    std::string line = "STREAM COMPONENTS =";
    for (const std::string& n : names) {
      if (line.size() + n.size() + 3 > 72) {
        f << line << " &\n";
        line = " ";
      }
      line += " " + n;
    }
    f << line << "\n";
  }
  ~HumidCase() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  HumidCase(const HumidCase&) = delete;
  HumidCase& operator=(const HumidCase&) = delete;

  int64_t components() const { return d_; }
  // The block index, 0 when the creation failed.
  int64_t create() const {
    char keyword[] = "eohumid";
    const std::string dir = dir_.string() + "/";
    return KESTBLK_Create(keyword, "HUMIDBENCH", dir.c_str());
  }

 private:
  int64_t d_;
  std::filesystem::path dir_;
};

}  // namespace kestbench
