// Component lists of material ports. A material port holds its stream's
// variables in port order: the state variables, then one composition (or
// flow) variable per component whose host name ends with the component's
// abbreviation; a substream repeats the pattern from its total mole flow
// "<prefix>_<substream>_MOLES". Everything here is derived from the variables'
// positions and host names.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kest::ports {

// Physical type of a mole flow.
constexpr int kMoleFlowType = 11;
// Longest substream name kept.
constexpr std::size_t kMaxSubstreamName = 31;

// Host component number of an abbreviation; 0 when there is none.
using ComponentIndex = std::function<int64_t(std::string_view)>;

// The variables of a port as the component rules see them, by position.
struct PortVars {
  std::vector<std::optional<std::string>> names;  // host name; none outside the host list
  std::vector<int> types;                         // physical type

  int count() const { return static_cast<int>(names.size()); }
  // True when the variable at p has a name that contains text.
  bool contains(int p, std::string_view text) const;
  std::string name_or_empty(int p) const;
};

// Where the component variables start in a port (and in each substream):
// 3 for a port of component flows (basis 1), 5 otherwise.
inline int component_offset(int basis) { return basis == 1 ? 3 : 5; }

// The component a variable's host name stands for.
struct Extracted {
  enum Kind { Found, CannotExtract, NoIndex } kind = CannotExtract;
  int64_t index = 0;
  std::string tried;  // the text looked up (the shortest one for compositions)
};
// A composition name ends with the abbreviation after a '_' or '.' within its
// last 33 characters; the shortest such ending that is a component wins.
Extracted composition_component(std::string_view name, const ComponentIndex& index);
// A flow name ends with "_<abbreviation>_FLOW".
Extracted flow_component(std::string_view name, const ComponentIndex& index);

// A component list to give a port or substream: the component numbers and the
// port position of each, or the message that stopped it (no list then).
struct ListPlan {
  bool made = false;
  std::vector<int32_t> ids;
  std::vector<int> positions;
  std::string message;
};

// The port's own list.
ListPlan own_list(const PortVars& vars, int basis, const ComponentIndex& index);
// The names of the port's substreams, given its stream prefix (null: none)
// and its block's id.
std::vector<std::string> substream_names(const PortVars& vars, const char* prefix,
                                         std::string_view block_id);
// Positions of a substream: from its total "<name>_MOLES" to the position
// before the next "_MOLES" variable or the port's last; both -1 without one.
struct Range {
  int first = -1;
  int last = -1;
};
Range substream_range(const PortVars& vars, std::string_view name);
// Number of component variables in a range.
inline int range_length(Range r, int offset) {
  return r.first >= 0 && r.last >= 0 ? r.last - r.first - offset + 1 : 0;
}
// A substream's list: length components from first + offset.
ListPlan substream_list(const PortVars& vars, std::string_view name, int first, int length, int basis,
                        const ComponentIndex& index);

}  // namespace kest::ports

// ---- on a host port ------------------------------------------------------------

class orv_port;
struct NuvVarList;

namespace kest::ports {
// The names and physical types of the port's variables, from the host list.
PortVars port_vars(const orv_port& port, NuvVarList* list);
}  // namespace kest::ports

// The port's own component list, mapped to its positions; a failure prints
// its message and leaves the port without a list.
void KESTBLK_CreateComponentList(orv_port* port, NuvVarList* list);
// Appends the names of the port's substreams to names; returns their number.
int kestblk_port_component_names(orv_port* port, NuvVarList* list, const char* block_id,
                                 std::vector<std::string>* names);
// The component list of every substream of the port that has one.
void kestblk_port_component_ranges(orv_port* port, NuvVarList* list);
// The component list of substream s: length components from position first.
void KESTBLK_CreateComponentList_group(orv_port* port, NuvVarList* list, int s, int first, int length);
// First and last position of substream s; both -1 when it has none.
void kestblk_port_substream_range(orv_port* port, NuvVarList* list, int s, int* first, int* last);
// The port's substreams: their names, values 2 and component lists.
void kestblk_port_substreams(orv_port* port, NuvVarList* list, const char* block_id);
// The component index of a NUL-terminated name, blank-padded to width - 1
// for the call (unless width is 8 or the name's length plus one) and
// terminated again afterwards; a true flag is passed as -1.
int64_t kestblk_component_index(char* name, bool flag, int64_t* result, int width);
