// Framework core: the factory library, factory and model-library base
// classes, framework values, the equation-oriented block base, ports and
// component lists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/hostapi.h"

struct NuvDevice;

// ---- values ------------------------------------------------------------------

// Kinds of a framework value.
enum : int {
  VALUE_NONE = 0,
  VALUE_INTEGER = 1,
  VALUE_TEXT = 2,  // text points to a NUL-terminated text the owner keeps
  VALUE_REAL = 3,
};

// A tagged attribute value of the framework (a block's creation context, for
// one). Only the member that the kind names is meaningful.
struct value_t {
  int kind = VALUE_NONE;
  const char* text = nullptr;
  int64_t integer = 0;
  double real = 0.0;
};

// ---- factories and model libraries -----------------------------------------------

class ORVEOBlock;
class ORVModelLibrary;

// Base class of every block factory. The virtual operations are declared in
// the order of the framework's table of them: destructor, Destroy,
// CreateBlock, Name, ErrorText, ModelLibrary.
class KESTHOST_API ORVBlkFactory {
 public:
  virtual ~ORVBlkFactory();
  // Deletes the factory.
  virtual void Destroy() = 0;
  // A new block of the factory's type, owned by the caller, or null.
  // context may be null.
  virtual ORVEOBlock* CreateBlock(const char* name, value_t* context) = 0;
  // The name the factory is registered under.
  virtual const char* Name() = 0;
  // What the factory offers to describe a failed CreateBlock.
  virtual const char* ErrorText() = 0;
  // A new description of the library the factory comes from, owned by the
  // caller.
  virtual ORVModelLibrary* ModelLibrary() = 0;
};

// Base class of a model library's description. Slot order: destructor, Name,
// Version, Notice, Description, DefaultFlag.
class KESTHOST_API ORVModelLibrary {
 public:
  virtual ~ORVModelLibrary();
  virtual const char* Name() = 0;
  virtual const char* Version() = 0;
  virtual const char* Notice() = 0;
  virtual const char* Description() = 0;
  virtual int DefaultFlag();  // 1
};

// The framework's registry of block factories, keyed by factory name (exact
// comparison). Factories it has taken belong to it; the ones still registered
// when it is destroyed are deleted with it.
class KESTHOST_API ORVFactoryLib {
 public:
  ORVFactoryLib();
  ~ORVFactoryLib();
  ORVFactoryLib(const ORVFactoryLib&) = delete;
  ORVFactoryLib& operator=(const ORVFactoryLib&) = delete;

  // Null when the factory was taken. Otherwise the factory already registered
  // under that name (or the factory itself when it has no name): the library
  // did not take it and the caller still owns it.
  ORVBlkFactory* AddFactory(ORVBlkFactory* factory);
  // The factory registered under name, or null.
  ORVBlkFactory* Lookup(const char* name) const;
  // Takes the factory out; the caller owns it afterwards. Returns it, or null
  // when it was not registered.
  ORVBlkFactory* Remove(ORVBlkFactory* factory);

  // Registered factories in registration order.
  int Count() const;
  ORVBlkFactory* At(int index) const;

 private:
  struct Impl;
  Impl* impl_;
};

// The plug-in protocol: the entries the framework looks up in a model library
// after loading it (<lib> is the library's name, e.g. orvdll_kestlink_init).
// Results as the framework expects them: init 0 done, 1 no factory library;
// unload 1 initialisations remain, 0 the last one undone, -2 no factory
// library; version and interface 0 found, 1 not.
using orvdll_init_fn = int (*)(NuvDevice* device, ORVFactoryLib* library);
using orvdll_unload_fn = int (*)(NuvDevice* device, ORVFactoryLib* library);
using orvdll_version_fn = int (*)(const char* name, int* major, int* minor);
using orvdll_interface_fn = int (*)(int index, const char** name, int* major, int* minor);
using orvdll_identity_fn = const char* (*)();

// ---- blocks --------------------------------------------------------------------

// The framework's equation-oriented block. Concrete blocks derive from it
// virtually; the framework destroys them through the virtual destructor.
class KESTHOST_API ORVEOBlock {
 public:
  virtual ~ORVEOBlock();
};

// ---- ports and component lists ------------------------------------------------------

// Component lists are reference counted: a list starts with one reference
// (its creator's); whoever keeps it takes a reference of its own, and the
// list frees itself when the last one is released.
class KESTHOST_API orv_std_ref {
 public:
  virtual void AddRef();
  virtual void Release();
  int ref_count() const { return refs_; }

 protected:
  orv_std_ref();
  virtual ~orv_std_ref();

 private:
  int refs_ = 1;
};

// An ordered list of host component numbers (1-based ids of the component
// table).
class KESTHOST_API orv_std_complist : public orv_std_ref {
 public:
  orv_std_complist(int count, const int32_t* idx);
  ~orv_std_complist() override;
  int count() const { return static_cast<int>(ids_.size()); }
  int32_t component(int k) const { return ids_[static_cast<size_t>(k)]; }  // k from 0

 private:
  std::vector<int32_t> ids_;
};

// A list of count component numbers, holding one reference. A negative count
// or a null array with a positive count gives an empty list.
KESTHOST_API orv_std_complist* create_orv_std_complist(int count, const int32_t* idx);

struct orv_port_attr {
  enum orv_port_type { ORV_PORT_GENERIC = 0, ORV_PORT_MATERIAL = 1, ORV_PORT_ENERGY = 2 };
  enum orv_port_direction { ORV_PORT_NODIR = 0, ORV_PORT_IN = 1, ORV_PORT_OUT = 2 };
};

// The variables of a port, by position from 0.
class KESTHOST_API IORVPortVariables {
 public:
  virtual int var_count() const = 0;
  virtual void set_var_count(int n) = 0;
  // Host index of the variable at a position; 0 when nothing is there.
  virtual int64_t var_at(int position) const = 0;
  // Put a host variable at a position (growing the port when needed);
  // non-zero when the port refuses it.
  virtual int put_var(int position, int64_t host_index) = 0;

 protected:
  virtual ~IORVPortVariables() = default;
};

// What a material port knows of its stream: components and substreams.
// Setting a list takes a reference of the port's own and drops the list it
// replaces.
class KESTHOST_API IORVPortMaterial {
 public:
  // 1: the stream is given as component flows; 2: as a total with state and
  // composition.
  enum orv_port_basis { ORV_BASIS_NONE = 0, ORV_BASIS_FLOWS = 1, ORV_BASIS_TOTAL = 2 };

  virtual int basis() const = 0;
  // Prefix of the stream's variable names, or null.
  virtual const char* stream_prefix() const = 0;
  virtual void set_component_list(orv_std_complist* list) = 0;
  // Component j (from 0) of the list is the variable at a port position.
  virtual void map_component(int j, int position) = 0;

  virtual int substream_count() const = 0;
  virtual void set_substream_count(int n) = 0;
  // Name of substream s (from 0); null outside the substreams.
  virtual const char* substream_name(int s) const = 0;
  virtual void set_substream_name(int s, const char* name) = 0;
  virtual void set_substream_value(int s, int value) = 0;
  virtual void set_substream_component_list(int s, orv_std_complist* list) = 0;
  virtual void map_substream_component(int s, int j, int position) = 0;

 protected:
  virtual ~IORVPortMaterial() = default;
};

// A port of a block. The host owns it: it lives until the block it was given
// to (through its host word) is destroyed.
class KESTHOST_API orv_port : public IORVPortVariables, public IORVPortMaterial {
 public:
  virtual const char* name() const = 0;
  virtual int type() const = 0;  // orv_port_attr::orv_port_type
  virtual int direction() const = 0;
  // The word the host gave the block for its ports; it names the block the
  // port belongs to.
  virtual void set_host_word(int64_t word) = 0;

 protected:
  ~orv_port() override = default;
};

KESTHOST_API orv_port* orvport_create(const char* name, orv_port_attr::orv_port_type type,
                                      orv_port_attr::orv_port_direction direction,
                                      IORVPortMaterial::orv_port_basis basis);
