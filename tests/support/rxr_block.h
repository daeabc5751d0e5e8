// Kinetic reactor blocks created as the bridge creates them: from a
// configuration path (the directory and the configuration name in one text,
// read over 32 characters). Framework-free, for tests and the benchmark.
#pragma once
#include <cstdint>
#include <string>

namespace kesttest::rxr {

// nuv_rxr_create_cfg on `path` with block name `block_name`: the block, or 0.
int64_t create_block(const std::string& path, const std::string& block_name = "RX1");

}  // namespace kesttest::rxr
