/*
 * Makes a uniquely named directory under the system temp path, writes files below it, and removes
 * the whole tree when the object is destroyed.
 */
#include "support/temp_tree.h"

#include <fstream>
#include <random>

namespace kesttest {

TempTree::TempTree() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  // Random names are drawn until one is found that does not already exist.
  do {
    root_ = base / ("kesttest-" + std::to_string(rd()));
  } while (std::filesystem::exists(root_));
  std::filesystem::create_directories(root_);
}

TempTree::~TempTree() {
  std::error_code ec;
  // The error_code overload reports removal failures through ec rather than throwing from the
  // destructor.
  std::filesystem::remove_all(root_, ec);
}

std::filesystem::path TempTree::write(std::string_view relative, std::string_view content) const {
  const auto p = root_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return p;
}

}  // namespace kesttest
