// The block factories the library registers with the framework, and the
// description of the library they offer.
#pragma once
#include "host/zelkcore.h"
#include "kestlink/export.h"

// A factory for one block type: its registered name is the upper-case type
// keyword. Both texts are constants the factory neither copies nor frees.
class KEST_API KESTBlkFactory : public ORVBlkFactory {
 public:
  KESTBlkFactory();
  KESTBlkFactory(const char* failure_text, const char* keyword);
  ~KESTBlkFactory() override;

  void Destroy() override;
  // Creates the block `name` from its configuration, in the directory given
  // by a text context (kind 2), else in the current directory. The block
  // comes back as a host block object owned by the caller; null on failure.
  ORVEOBlock* CreateBlock(const char* name, value_t* context) override;
  const char* Name() override;
  const char* ErrorText() override;
  ORVModelLibrary* ModelLibrary() override;

 protected:
  const char* failure_text_;
  const char* keyword_;
};

class KEST_API KESTModelLibrary : public ORVModelLibrary {
 public:
  ~KESTModelLibrary() override;
  const char* Name() override;
  const char* Version() override;
  const char* Notice() override;
  const char* Description() override;
};

// The factory of type n (1-25), or null for any other number.
KESTBlkFactory* kest_new_factory(int n);
