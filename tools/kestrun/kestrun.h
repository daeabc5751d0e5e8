// The driver's commands.
#pragma once
#include <string>

#include "host/zelkcore.h"

// The plug-in's entries, looked up by name.
struct Plugin {
  void* handle = nullptr;
  orvdll_init_fn init = nullptr;
  orvdll_unload_fn unload = nullptr;
  orvdll_version_fn version = nullptr;
  orvdll_interface_fn interface = nullptr;
  orvdll_identity_fn identity = nullptr;
};

int kestrun_create(const Plugin& p, const std::string& type, const std::string& model,
                   std::string dir);
