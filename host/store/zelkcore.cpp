// Framework core of the reference host: the factory library and the base
// classes whose virtual tables the plug-in's classes extend.
#include "host/zelkcore.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Every destructor here is defaulted, so destroying a factory, library or block through a base
// pointer does nothing beyond destroying its members.
ORVBlkFactory::~ORVBlkFactory() = default;
ORVModelLibrary::~ORVModelLibrary() = default;
int ORVModelLibrary::DefaultFlag() { return 1; }
ORVEOBlock::~ORVEOBlock() = default;

// Factories are kept in the order they were added; the library owns each factory still listed and
// deletes it in its destructor.
struct ORVFactoryLib::Impl {
  std::vector<ORVBlkFactory*> factories;
};

ORVFactoryLib::ORVFactoryLib() : impl_(new Impl) {}

ORVFactoryLib::~ORVFactoryLib() {
  for (ORVBlkFactory* f : impl_->factories) delete f;
  delete impl_;
}

// Null means the library took ownership. A non-null return stays with the caller: the same factory
// when it has no name (never listed), or the one already registered under that name.
ORVBlkFactory* ORVFactoryLib::AddFactory(ORVBlkFactory* factory) {
  if (factory == nullptr) return nullptr;
  const char* name = factory->Name();
  if (name == nullptr) return factory;
  if (ORVBlkFactory* taken = Lookup(name)) return taken;
  impl_->factories.push_back(factory);
  return nullptr;
}

ORVBlkFactory* ORVFactoryLib::Lookup(const char* name) const {
  if (name == nullptr) return nullptr;
  for (ORVBlkFactory* f : impl_->factories) {
    const char* n = f->Name();
    if (n != nullptr && std::strcmp(n, name) == 0) return f;
  }
  return nullptr;
}

// The factory leaves the library's ownership, so the destructor no longer deletes it; null when it
// was not listed.
ORVBlkFactory* ORVFactoryLib::Remove(ORVBlkFactory* factory) {
  auto& v = impl_->factories;
  auto it = std::find(v.begin(), v.end(), factory);
  if (it == v.end()) return nullptr;
  v.erase(it);
  return factory;
}

int ORVFactoryLib::Count() const { return static_cast<int>(impl_->factories.size()); }

// Indexes follow insertion order, shifted down by any Remove; an index out of range gives null.
ORVBlkFactory* ORVFactoryLib::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return impl_->factories[static_cast<size_t>(index)];
}
