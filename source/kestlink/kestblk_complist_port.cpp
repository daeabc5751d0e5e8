// Component lists on the host's ports: the rules of kestblk_complist applied to
// a port's variables as the host list names them.
#include <cstring>

#include "host/wikest.h"
#include "host/zelkcore.h"
#include "host/zelkutils.h"
#include "kestlink/kestblk.h"
#include "kestlink/kestblk_complist.h"

namespace kest::ports {

// Built afresh on each call from the host list, one entry per port variable; a variable the list
// has no name for gets none, and each type comes from the variable's status.
PortVars port_vars(const orv_port& port, NuvVarList* list) {
  PortVars v;
  for (int p = 0; p < port.var_count(); ++p) {
    const int64_t h = port.var_at(p);
    const char* name = nuvvarlst_lookup_var_name(list, h);
    v.names.push_back(name ? std::optional<std::string>(name) : std::nullopt);
    const int64_t status = nuvvarlst_inq_var_status(list, h);
    v.types.push_back(varInqPhysicalType(&status));
  }
  return v;
}

namespace {

// The abbreviation is passed with its length, so it need not be terminated; a result of 0 means no
// component.
int64_t host_index(std::string_view abbreviation) {
  const int64_t flag = 0;
  int64_t result = 0;
  SARQ_COMPINDX(abbreviation.data(), flag, result, static_cast<int64_t>(abbreviation.size()));
  return result;
}

// Hands a planned list to the port (which keeps its own reference) and maps
// its components; a failed plan prints why.
template <class SetList, class Map>
void apply(const ListPlan& plan, SetList set_list, Map map) {
  // A plan that failed without a message, as an empty own list does, prints nothing.
  if (!plan.made) {
    if (!plan.message.empty()) nuvprintf(nuvHisDev, "%s", plan.message.c_str());
    return;
  }
  orv_std_complist* list = create_orv_std_complist(static_cast<int>(plan.ids.size()), plan.ids.data());
  // The creator's reference is dropped once the port holds the list; then each component j is
  // mapped to its port position.
  set_list(list);
  list->Release();
  for (size_t j = 0; j < plan.positions.size(); ++j) map(static_cast<int>(j), plan.positions[j]);
}

}  // namespace
}  // namespace kest::ports

using namespace kest::ports;

void KESTBLK_CreateComponentList(orv_port* port, NuvVarList* list) {
  if (port == nullptr) return;
  const ListPlan plan = own_list(port_vars(*port, list), port->basis(), host_index);
  apply(
      plan, [&](orv_std_complist* l) { port->set_component_list(l); },
      [&](int j, int p) { port->map_component(j, p); });
}

int kestblk_port_component_names(orv_port* port, NuvVarList* list, const char* block_id,
                                 std::vector<std::string>* names) {
  if (port == nullptr) return 0;
  // A null block id is treated as empty; the found names are appended after any names already
  // held.
  const auto found = substream_names(port_vars(*port, list), port->stream_prefix(), block_id ? block_id : "");
  if (names) names->insert(names->end(), found.begin(), found.end());
  return static_cast<int>(found.size());
}

void kestblk_port_substream_range(orv_port* port, NuvVarList* list, int s, int* first, int* last) {
  // Without a port or a substream name, both positions come back -1.
  const char* name = port ? port->substream_name(s) : nullptr;
  const Range r = name ? substream_range(port_vars(*port, list), name) : Range{};
  *first = r.first;
  *last = r.last;
}

void KESTBLK_CreateComponentList_group(orv_port* port, NuvVarList* list, int s, int first, int length) {
  if (port == nullptr) return;
  const char* name = port->substream_name(s);
  const ListPlan plan =
      substream_list(port_vars(*port, list), name ? name : "", first, length, port->basis(), host_index);
  apply(
      plan, [&](orv_std_complist* l) { port->set_substream_component_list(s, l); },
      [&](int j, int p) { port->map_substream_component(s, j, p); });
}

// Each substream with at least one component variable gets its list. E.g. basis 0 and a range of 9
// to 19: offset 5 gives length 6, with components at 14 to 19.
void kestblk_port_component_ranges(orv_port* port, NuvVarList* list) {
  if (port == nullptr) return;
  const int offset = component_offset(port->basis());
  for (int s = 0; s < port->substream_count(); ++s) {
    Range r;
    kestblk_port_substream_range(port, list, s, &r.first, &r.last);
    const int length = range_length(r, offset);
    if (r.first >= 0 && length > 0) KESTBLK_CreateComponentList_group(port, list, s, r.first, length);
  }
}

void kestblk_port_substreams(orv_port* port, NuvVarList* list, const char* block_id) {
  if (port == nullptr) return;
  std::vector<std::string> names;
  const int n = kestblk_port_component_names(port, list, block_id, &names);
  // The count is set before the names, and the names before the ranges, because the range lookup
  // finds each substream by its stored name.
  port->set_substream_count(n);
  for (int k = 0; k < n; ++k) port->set_substream_name(k, names[static_cast<size_t>(k)].c_str());
  for (int k = 0; k < n; ++k) port->set_substream_value(k, 2);
  if (n >= 1) kestblk_port_component_ranges(port, list);
}

// The name is padded in place for the host call and terminated again at its original length
// afterwards, so the caller's buffer changes during the call.
int64_t kestblk_component_index(char* name, bool flag, int64_t* result, int width) {
  if (name == nullptr || result == nullptr) return 0;
  int64_t len = 0, padded = 0;
  kestblk_cstr_to_fstr(name, width, &len, &padded);
  const int64_t f = flag ? -1 : 0;
  SARQ_COMPINDX(name, f, *result, padded);
  kestblk_fstr_terminate(name, len);
  return *result;
}
