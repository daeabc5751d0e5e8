/*
 * Derives the component lists of material ports from the positions and host names of their
 * variables, and keeps no state between calls. own_list works out where a port's components start
 * and how many there are, then collect turns each variable into a component number through the
 * ComponentIndex callback. It stops at the first variable it cannot resolve and keeps that
 * message. substream_names picks substream names out of the mole-flow totals, and substream_range
 * finds where each one sits. substream_list then builds a substream's list the same way. Callers
 * find the names first, then each range, then each list.
 */
#include "kestlink/kestblk_complist.h"

#include <algorithm>
#include <array>

namespace kest::ports {

namespace {

constexpr std::string_view kMoles = "_MOLES";
constexpr std::size_t kWindow = 33;          // last character and 32 before it
constexpr std::size_t kMaxComponentText = 32;

// Stream and phase totals: never substreams.
constexpr std::array<std::string_view, 8> kTotals = {
    "BLK.FEED_MOLES", "BLK.INLET_MOLES", "BLK.LIQ_MOLES",  "BLK.OUTLET_MOLES",
    "BLK.PROD_MOLES", "BLK.SOL_MOLES",   "BLK.TRUE_MOLES", "BLK.VAP_MOLES",
};

bool has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The messages of the port's own list and, indented, of a substream's.
std::string cannot_extract(bool group, const std::string& name) {
  // A port's own list gets its message unindented; a substream's is indented by five tabs here and
  // by six in no_index.
  return std::string(group ? "\t\t\t\t\t" : "") +
         "!!!KESTBLK_CreateComponentList: Unable to extract component name from '" + name + "'\n";
}
std::string no_index(bool group, const std::string& tried, const std::string& name) {
  const std::string indent = group ? "\t\t\t\t\t\t" : "";
  return indent + "!!!KESTBLK_CreateComponentList: Unable to find component index for " + tried + "\n" +
         (group ? indent : std::string("   ")) + "variable '" + name + "'\n";
}

// Components from n variables starting at position start, each mapped to its
// own position.
ListPlan collect(const PortVars& vars, int start, int n, bool flows, std::string_view must_contain,
                 bool group, const ComponentIndex& index) {
  ListPlan plan;
  for (int k = 0; k < n; ++k) {
    const int p = start + k;
    const std::string name = vars.name_or_empty(p);
    Extracted e;
    // A variable with no name, or one lacking the text it must contain, is never looked up, so it
    // stops the whole list with the cannot-extract message.
    if (!name.empty() && (must_contain.empty() || has(name, must_contain)))
      e = flows ? flow_component(name, index) : composition_component(name, index);
    if (e.kind == Extracted::CannotExtract) {
      plan.message = cannot_extract(group, name);
      return plan;
    }
    if (e.kind == Extracted::NoIndex) {
      plan.message = no_index(group, e.tried, name);
      return plan;
    }
    plan.ids.push_back(static_cast<int32_t>(e.index));
    plan.positions.push_back(p);
  }
  // made is set only when all n variables resolved; on any earlier failure the ids gathered so far
  // go unused.
  plan.made = true;
  return plan;
}

}  // namespace

bool PortVars::contains(int p, std::string_view text) const {
  if (p < 0 || p >= count() || !names[static_cast<size_t>(p)]) return false;
  return has(*names[static_cast<size_t>(p)], text);
}

std::string PortVars::name_or_empty(int p) const {
  if (p < 0 || p >= count() || !names[static_cast<size_t>(p)]) return {};
  return *names[static_cast<size_t>(p)];
}

// Scans back from the last character to at most 33 from the end, trying the text after each '_' or
// '.'. E.g. "A.MF_CO2": "CO2" after '_' is tried first and becomes tried; if it has no index,
// "MF_CO2" after '.' is tried, but tried still names "CO2".
Extracted composition_component(std::string_view name, const ComponentIndex& index) {
  Extracted e;
  const std::size_t stop = name.size() > kWindow ? name.size() - kWindow : 0;
  for (std::size_t i = name.size(); i-- > stop;) {
    if (name[i] != '_' && name[i] != '.') continue;
    const std::string_view text = name.substr(i + 1);
    if (e.kind == Extracted::CannotExtract) {
      e.kind = Extracted::NoIndex;
      e.tried = std::string(text);
    }
    if (const int64_t k = index(text); k != 0) {
      e.kind = Extracted::Found;
      e.index = k;
      e.tried = std::string(text);
      return e;
    }
  }
  return e;
}

// Needs a last '_' that starts "_FLOW" and a '_' before it; e.g. "S_CH4_FLOW" gives q=5, r=1 and
// looks up "CH4", cut to 32 characters. A name without that shape returns CannotExtract.
Extracted flow_component(std::string_view name, const ComponentIndex& index) {
  Extracted e;
  const std::size_t q = name.rfind('_');
  if (q == std::string_view::npos || name.substr(q) != "_FLOW" || q == 0) return e;
  const std::size_t r = name.rfind('_', q - 1);
  if (r == std::string_view::npos) return e;
  e.tried = std::string(name.substr(r + 1, std::min(q - r - 1, kMaxComponentText)));
  e.index = index(e.tried);
  e.kind = e.index != 0 ? Extracted::Found : Extracted::NoIndex;
  return e;
}

// With offset 5 the count stops at the first "_MOLES" variable from position 5 on, so substream
// variables are left out: 12 variables with "_MOLES" first at 9 give n=4, positions 5 to 8. A
// count of 0 returns a plan with no message.
ListPlan own_list(const PortVars& vars, int basis, const ComponentIndex& index) {
  const int offset = component_offset(basis);
  int n = std::max(0, vars.count() - offset);
  if (offset == 5) {
    for (int p = 5; p < vars.count(); ++p)
      if (vars.contains(p, kMoles)) {
        n = p - 5;
        break;
      }
  }
  if (n == 0) return {};
  // Flow ports hold their flows first; state ports their state first.
  return collect(vars, offset == 3 ? 0 : offset, n, offset == 3, {}, false, index);
}

std::vector<std::string> substream_names(const PortVars& vars, const char* prefix,
                                         std::string_view block_id) {
  std::vector<std::string> out;
  if (prefix == nullptr) return out;
  const std::string pre = prefix;
  const std::string own_total = pre + std::string(kMoles);
  const std::string marker = "." + pre + "_";
  for (int p = 0; p < vars.count(); ++p) {
    // Only named mole-flow variables can be substream totals; stream and phase totals and the
    // port's own "<prefix>_MOLES" are skipped below.
    if (p >= static_cast<int>(vars.types.size()) || vars.types[static_cast<size_t>(p)] != kMoleFlowType) continue;
    if (!vars.names[static_cast<size_t>(p)]) continue;
    const std::string& name = *vars.names[static_cast<size_t>(p)];
    if (std::any_of(kTotals.begin(), kTotals.end(), [&](std::string_view t) { return has(name, t); })) continue;
    const std::size_t end = name.find(kMoles);
    if (end == std::string::npos || has(name, own_total)) continue;
    std::size_t start;
    if (pre == block_id) {
      start = block_id.size() + 5;  // past "<block id>.BLK."
    } else {
      // E.g. prefix "S1" and name "B1.S1_SOLIDS_MOLES": the marker ".S1_" is found at 2, start is
      // 6 and end 12, giving "SOLIDS".
      const std::size_t k = name.find(marker);
      if (k == std::string::npos) continue;
      start = k + marker.size();
    }
    // Only a name actually formed, and one the range search can find again.
    if (end <= start || end - start > kMaxSubstreamName) continue;
    out.push_back(name.substr(start, end - start));
  }
  return out;
}

// The first variable whose name contains "<name>_MOLES" starts the range; it ends before the next
// variable containing "_MOLES", or at the port's last position when there is none.
Range substream_range(const PortVars& vars, std::string_view name) {
  Range r;
  if (name.empty()) return r;
  const std::string key = std::string(name) + std::string(kMoles);
  for (int p = 0; p < vars.count(); ++p)
    if (vars.contains(p, key)) {
      r.first = p;
      break;
    }
  if (r.first < 0) return r;
  r.last = vars.count() - 1;
  for (int p = r.first + 1; p < vars.count(); ++p)
    if (vars.contains(p, kMoles)) {
      r.last = p - 1;
      break;
    }
  return r;
}

ListPlan substream_list(const PortVars& vars, std::string_view name, int first, int length, int basis,
                        const ComponentIndex& index) {
  const int offset = component_offset(basis);
  const bool flows = offset == 3;
  // Composition variables must also contain the substream's name; flow variables are taken by
  // position alone.
  return collect(vars, first + offset, length, flows, flows ? std::string_view() : name, true, index);
}

}  // namespace kest::ports
