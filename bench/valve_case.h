// A vapour-liquid control valve of d generated pseudo-components with a
// recovery table (outlet flash and vapour-pressure flash), made from a
// configuration file in a scratch directory through the factory path.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_case.h"
#include "kestlink/kestblk.h"

namespace kestbench {

class ValveCase {
 public:
  // `names`: the pseudo-components' names; the first `components` are used.
  ValveCase(int64_t components, const std::vector<std::string>& names) : d_(components) {
    char tmpl[] = "/tmp/kestvalve-XXXXXX";
    if (::mkdtemp(tmpl) != nullptr) dir_ = std::string(tmpl) + "/";
    std::ofstream f(dir_ + "VALVE.CFG");
    f << "MODEL TYPE = VALVE\nOUTLET PHASE = VL\n"
         "LIQUID PRESSURE RECOVERY FACTOR (FL) = 0.9 0 0.88 30 0.85 60 0.8 100\n"
         "STREAM COMPONENTS =";
    for (int64_t k = 1; k <= d_; ++k) {
      f << " " << (k <= static_cast<int64_t>(names.size()) ? names[k - 1] : std::string("?"));
      if (k % 5 == 0 && k < d_) f << " &\n";
    }
    f << "\n";
  }
  ~ValveCase() {
    if (dir_.empty()) return;
    ::unlink((dir_ + "VALVE.CFG").c_str());
    ::rmdir(dir_.c_str());
  }
  ValveCase(const ValveCase&) = delete;
  ValveCase& operator=(const ValveCase&) = delete;

  int64_t components() const { return d_; }
  // The block, 0 when it could not be made.
  int64_t create() const {
    char keyword[] = "eovalve";
    return KESTBLK_Create(keyword, "VALVE", dir_.c_str());
  }

 private:
  int64_t d_;
  std::string dir_;
};

}  // namespace kestbench
