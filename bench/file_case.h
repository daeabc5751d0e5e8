// A block made through the factory path from <model>.CFG, written into a
// scratch directory of its own, and the component statement such files use.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "kestlink/kestblk.h"

namespace kestbench {

// "STREAM COMPONENTS =" with the first d of `names`, five to a line.
inline std::string component_statement(int64_t d, const std::vector<std::string>& names) {
  std::string s = "STREAM COMPONENTS =";
  for (int64_t k = 1; k <= d; ++k) {
    s += " " + (k <= static_cast<int64_t>(names.size()) ? names[k - 1] : std::string("?"));
    if (k % 5 == 0 && k < d) s += " &\n";
  }
  return s + "\n";
}

class FileCase {
 public:
  FileCase(std::string keyword, std::string model, const std::string& text, int64_t components)
      : keyword_(std::move(keyword)), model_(std::move(model)), d_(components) {
    char tmpl[] = "/tmp/kestcase-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) return;
    dir_ = std::string(tmpl) + "/";
    std::ofstream(dir_ + model_ + ".CFG") << text;
  }
  ~FileCase() {
    if (dir_.empty()) return;
    ::unlink((dir_ + model_ + ".CFG").c_str());
    ::rmdir(dir_.c_str());
  }
  FileCase(const FileCase&) = delete;
  FileCase& operator=(const FileCase&) = delete;

  int64_t components() const { return d_; }
  // The block, 0 when it could not be made.
  int64_t create() const {
    if (dir_.empty()) return 0;
    std::string keyword = keyword_;
    return KESTBLK_Create(keyword.data(), model_.c_str(), dir_.c_str());
  }

 private:
  std::string keyword_, model_, dir_;
  int64_t d_;
};

}  // namespace kestbench
