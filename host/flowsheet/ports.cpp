// Ports of the reference host. Every port is kept in the registry of the
// block whose host word it was given (ports not given one yet are kept under
// 0); the block's destroy frees them.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "ports_internal.h"
#include "host/zelkcore.h"

namespace {

// A reference held by a port, dropped when replaced or when the port goes.
class ListRef {
 public:
  ListRef() = default;
  ListRef(const ListRef&) = delete;
  ListRef& operator=(const ListRef&) = delete;
  ~ListRef() { reset(nullptr); }
  // The new list gains its reference before the old one is released, so resetting to the list
  // already held never drops its count to zero in between; null just releases the current list.
  void reset(orv_std_complist* list) {
    if (list) list->AddRef();
    if (list_) list_->Release();
    list_ = list;
  }
  const orv_std_complist* get() const { return list_; }

 private:
  orv_std_complist* list_ = nullptr;
};

// A substream's name, value, component list and map. The map takes a component index j to a
// position, and -1 marks an index not mapped.
struct Substream {
  std::string name;
  int value = 0;
  ListRef list;
  std::vector<int> map;
};

// Negative indexes are ignored. A larger j grows the map, filling the gap with -1: a map of size 2
// given j=4 becomes size 5, with entries 2 and 3 set to -1.
void put_map(std::vector<int>& map, int j, int position) {
  if (j < 0) return;
  if (static_cast<size_t>(j) >= map.size()) map.resize(static_cast<size_t>(j) + 1, -1);
  map[static_cast<size_t>(j)] = position;
}

// Host indexes that put_var turns away, replaced as a whole by port_refuse_puts. It is allocated
// once and never deleted, so it stays reachable even while the process exits.
std::set<int64_t>& refused() {
  static auto* s = new std::set<int64_t>;
  return *s;
}

// Raised by each HostPort constructor and lowered by its destructor; ports_live reports it.
int64_t g_live_ports = 0;

class HostPort final : public orv_port {
 public:
  HostPort(const char* name, int type, int direction, int basis)
      : name_(name ? name : ""), type_(type), direction_(direction), basis_(basis) {
    ++g_live_ports;
  }
  ~HostPort() override { --g_live_ports; }

  // variables
  int var_count() const override { return static_cast<int>(vars_.size()); }
  // A negative count empties the list, and added slots hold 0.
  void set_var_count(int n) override { vars_.resize(n < 0 ? 0 : static_cast<size_t>(n), 0); }
  // A position out of range reads as 0, the same as a slot never put.
  int64_t var_at(int position) const override {
    if (position < 0 || static_cast<size_t>(position) >= vars_.size()) return 0;
    return vars_[static_cast<size_t>(position)];
  }
  // Returns 1 and changes nothing for a negative position or a refused host index. A position past
  // the end grows the list with zeros: on an empty list, put_var(3, 7) leaves {0, 0, 0, 7}.
  int put_var(int position, int64_t host_index) override {
    if (position < 0 || refused().count(host_index)) return 1;
    if (static_cast<size_t>(position) >= vars_.size()) vars_.resize(static_cast<size_t>(position) + 1, 0);
    vars_[static_cast<size_t>(position)] = host_index;
    return 0;
  }

  // material
  int basis() const override { return basis_; }
  // A prefix that was set, even an empty one, wins over the block id found from the host word;
  // has_prefix_ tells set-to-empty apart from never set.
  const char* stream_prefix() const override {
    if (has_prefix_) return prefix_.c_str();
    return kesthost::port_block_id(host_word_);
  }
  // The old map's positions belong to the old list, so they are dropped with it.
  void set_component_list(orv_std_complist* list) override {
    list_.reset(list);
    map_.clear();
  }
  void map_component(int j, int position) override { put_map(map_, j, position); }
  int substream_count() const override { return static_cast<int>(subs_.size()); }
  // Shrinking destroys substreams from the end, releasing their lists; growing appends default
  // substreams.
  void set_substream_count(int n) override {
    const size_t k = n < 0 ? 0 : static_cast<size_t>(n);
    while (subs_.size() > k) subs_.pop_back();
    while (subs_.size() < k) subs_.push_back(std::make_unique<Substream>());
  }
  const char* substream_name(int s) const override {
    const Substream* sub = at(s);
    return sub ? sub->name.c_str() : nullptr;
  }
  void set_substream_name(int s, const char* name) override {
    if (Substream* sub = at(s)) sub->name = name ? name : "";
  }
  void set_substream_value(int s, int value) override {
    if (Substream* sub = at(s)) sub->value = value;
  }
  void set_substream_component_list(int s, orv_std_complist* list) override {
    if (Substream* sub = at(s)) {
      sub->list.reset(list);
      sub->map.clear();
    }
  }
  void map_substream_component(int s, int j, int position) override {
    if (Substream* sub = at(s)) put_map(sub->map, j, position);
  }

  // port
  const char* name() const override { return name_.c_str(); }
  int type() const override { return type_; }
  int direction() const override { return direction_; }
  void set_host_word(int64_t word) override;

  int64_t host_word() const { return host_word_; }
  void set_prefix(const char* prefix) {
    has_prefix_ = prefix != nullptr;
    prefix_ = prefix ? prefix : "";
  }

  // A copy of the port's state. The list pointers take no reference of their own, so they stay
  // valid only while the port keeps those lists.
  kesthost::PortView view() const {
    kesthost::PortView v;
    v.name = name_;
    v.type = type_;
    v.direction = direction_;
    v.basis = basis_;
    v.host_word = host_word_;
    v.vars = vars_;
    v.list = list_.get();
    if (v.list) v.components = ids(v.list);
    v.map = map_;
    for (const auto& sub : subs_) {
      kesthost::SubstreamView sv;
      sv.name = sub->name;
      sv.value = sub->value;
      sv.list = sub->list.get();
      if (sv.list) sv.components = ids(sv.list);
      sv.map = sub->map;
      v.substreams.push_back(std::move(sv));
    }
    return v;
  }

 private:
  static std::vector<int32_t> ids(const orv_std_complist* list) {
    std::vector<int32_t> out;
    for (int k = 0; k < list->count(); ++k) out.push_back(list->component(k));
    return out;
  }
  Substream* at(int s) const {
    if (s < 0 || static_cast<size_t>(s) >= subs_.size()) return nullptr;
    return subs_[static_cast<size_t>(s)].get();
  }

  std::string name_;
  int type_, direction_, basis_;
  int64_t host_word_ = 0;
  bool has_prefix_ = false;
  std::string prefix_;
  std::vector<int64_t> vars_;
  ListRef list_;
  std::vector<int> map_;
  std::vector<std::unique_ptr<Substream>> subs_;
};

// Ports by host word, in creation order.
using Registry = std::map<int64_t, std::vector<std::unique_ptr<HostPort>>>;
// Owns every port, keyed by host word. It is allocated once and never deleted.
Registry& registry() {
  static auto* r = new Registry;
  return *r;
}

// The owning pointer is moved out before the erase; erasing it in place would destroy the port. If
// the port is not under its current word, the word stays as it is. The port joins the end of its
// new word's list.
void HostPort::set_host_word(int64_t word) {
  if (word == host_word_) return;
  auto& from = registry()[host_word_];
  auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  std::unique_ptr<HostPort> self = std::move(*it);
  from.erase(it);
  host_word_ = word;
  registry()[word].push_back(std::move(self));
}

// Writes the component ids followed by " at" and the map positions, or "none" when no list is set.
void append_list(std::string& out, const char* label, const orv_std_complist* list,
                 const std::vector<int>& map) {
  out += label;
  if (!list) {
    out += " none\n";
    return;
  }
  for (int k = 0; k < list->count(); ++k) out += " " + std::to_string(list->component(k));
  out += " at";
  for (int p : map) out += " " + std::to_string(p);
  out += "\n";
}

}  // namespace

// The registry owns the new port under word 0 until set_host_word moves it; the caller gets a
// pointer it must not delete.
orv_port* orvport_create(const char* name, orv_port_attr::orv_port_type type,
                         orv_port_attr::orv_port_direction direction,
                         IORVPortMaterial::orv_port_basis basis) {
  auto port = std::make_unique<HostPort>(name, type, direction, basis);
  HostPort* p = port.get();
  registry()[0].push_back(std::move(port));
  return p;
}

namespace kesthost {

int64_t ports_live() { return g_live_ports; }

// A null port gives an empty view.
PortView port_view(const orv_port* port) {
  return port ? static_cast<const HostPort*>(port)->view() : PortView{};
}

std::vector<orv_port*> block_ports(int64_t host_word) {
  std::vector<orv_port*> out;
  auto it = registry().find(host_word);
  if (it != registry().end())
    for (const auto& p : it->second) out.push_back(p.get());
  return out;
}

// Duplicates collapse; an empty vector lets every put through again.
void port_refuse_puts(std::vector<int64_t> host_indexes) {
  refused() = std::set<int64_t>(host_indexes.begin(), host_indexes.end());
}

void port_set_prefix(orv_port* port, const char* prefix) {
  if (port) static_cast<HostPort*>(port)->set_prefix(prefix);
}

// Erasing the entry destroys the block's ports, which releases their lists and lowers the live
// count.
void release_block_ports(int64_t host_word) { registry().erase(host_word); }

// One entry per port of the word, in registry order: a header line, the variables line, then the
// components and each substream's components.
std::string ports_dump(int64_t host_word) {
  std::string out;
  for (orv_port* port : block_ports(host_word)) {
    const auto* p = static_cast<const HostPort*>(port);
    out += "port " + std::string(p->name()) + " type " + std::to_string(p->type()) + " direction " +
           std::to_string(p->direction()) + " basis " + std::to_string(p->basis()) + "\n";
    out += "  variables";
    for (int k = 0; k < p->var_count(); ++k) out += " " + std::to_string(p->var_at(k));
    out += "\n";
    const PortView v = p->view();
    append_list(out, "  components", v.list, v.map);
    for (const auto& sub : v.substreams) {
      out += "  substream " + sub.name + " value " + std::to_string(sub.value) + "\n";
      append_list(out, "    components", sub.list, sub.map);
    }
  }
  return out;
}

}  // namespace kesthost
