// A plug-flow configuration of S segments of n intervals over the given
// components, with one reaction per component pair and the fired-tube and
// catalyst items, written to a scratch directory and prepared for naming.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/rxr_harness.h"
#include "support/temp_tree.h"

namespace kesttest::rxr {

// The configuration text: one name a COMPONENTS line when one line would
// pass 80 characters.
inline std::string plug_flow_config(int64_t segments, int64_t intervals,
                                    const std::vector<std::string>& comps) {
  std::string cfg =
      "MODEL 52\nHEAT MODE 43\nCATALYST 2\nBASIS 261\nKINETICS 1 1 0 0 0\nCOMPONENTS";
  for (const auto& c : comps) cfg += " " + c;
  cfg += "\n";
  for (size_t k = 0; k + 1 < comps.size(); ++k)
    cfg += "REACTION R" + std::to_string(k + 1) + " 0 0 1 2 1 1 0 : " + comps[k] + " > " +
           comps[k + 1] + "\n";
  cfg += "SEGMENTS";
  for (int64_t i = 0; i < segments; ++i) cfg += " " + std::to_string(intervals);
  cfg += "\n";
  std::string lines;
  size_t at = 0;
  while (at < cfg.size()) {
    const size_t end = cfg.find('\n', at);
    std::string line = cfg.substr(at, end - at);
    if (line.rfind("COMPONENTS", 0) == 0 && line.size() > 80) {
      for (const auto& c : comps) lines += "COMPONENTS " + c + "\n";
    } else {
      lines += line + "\n";
    }
    at = end + 1;
  }
  return lines;
}

struct PlugFlowCase {
  TempTree tree;
  NamingCase naming;

  bool prepare(int64_t segments, int64_t intervals, const std::vector<std::string>& comps,
               std::string* why) {
    tree.write("PF.CFG", plug_flow_config(segments, intervals, comps));
    return naming.prepare(tree.dir(), "PF", why);
  }
};

}  // namespace kesttest::rxr
