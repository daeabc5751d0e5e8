// Framework core: the factory library, factory and model-library base
// classes, framework values, the equation-oriented block base, ports and
// component lists.
#pragma once
#include <cstdint>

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
