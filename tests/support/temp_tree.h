// A scratch directory tree for tests that read files; removed with the object.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kesttest {

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The root as a directory text ending in a separator.
  std::string dir() const { return root_.string() + "/"; }
  // Write a file (creating its directories) below the root; returns its path.
  std::filesystem::path write(std::string_view relative, std::string_view content) const;

 private:
  std::filesystem::path root_;
};

}  // namespace kesttest
