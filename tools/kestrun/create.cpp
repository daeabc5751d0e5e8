// kestrun create TYPE MODEL [DIR]: one block from its factory, placed in a
// flowsheet, fed on its inlet ports and run through initialisation,
// pre-solve, residuals, Jacobian and report.
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/zelkcore.h"
#include "host/zelkutils.h"
#include "kestrun.h"

namespace {

// Block-record words the driver reads (the host's view of the record).
constexpr int kWordNumVars = 23, kWordPorts = 50, kWordTypes = 56, kWordHostToken = 21;

int64_t rec_word(int64_t block, int k) { return ib0[block + k]; }
int64_t rec_int(int64_t block, int k, int64_t i) { return ib0[rec_word(block, k) + i - 1]; }

// The inlet a port code feeds: k = code mod 100 for a positive code of a
// port whose direction is in (material 101-199, heat and work 201-299,
// material on another basis 301-399, and the pairs 401-511, whose positive
// code is the inlet side); 0 for any other code.
int64_t inlet_of(int64_t code) {
  if (code <= 100 || code > 511 || code % 100 == 0) return 0;
  return code % 100;
}

// A plain starting value for an inlet variable of a physical type; k counts
// the inlet, n its components.
double start_value(int64_t type, int64_t k, int64_t n) {
  switch (type) {
    case 11: return 10.0 * static_cast<double>(k);           // mole flow
    case 22: return 100.0 + 50.0 * static_cast<double>(k - 1);  // temperature
    case 20: return 50.0;                                     // pressure
    case 85: return n > 0 ? 1.0 / static_cast<double>(n) : 0.0;
    case 43: return 1.0;
    case 13: case 19: return 1.0 * static_cast<double>(k);
    default: return 0.0;
  }
}

int64_t unit_of(const char* name) {
  return SARQ_INT(name, static_cast<int64_t>(std::strlen(name)));
}

}  // namespace

int kestrun_create(const Plugin& p, const std::string& type, const std::string& model,
                   std::string dir) {
  kesthost::history_echo(stdout);
  NuvDevice* device = kesthost::device_create(stdout);
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t lun[14] = {};
  SARQ_GETOPTLUN(lun[0], lun[1], lun[2], lun[3], lun[4], lun[5], lun[6], lun[7], lun[8], lun[9],
                 lun[10], lun[11], lun[12], lun[13]);
  const int64_t report_unit = lun[9];  // where the block reports
  kesthost::unit_echo(std_unit, stdout);
  kesthost::unit_echo(err_unit, stdout);
  kesthost::unit_echo(report_unit, stdout);
  struct stat st {};
  if (!dir.empty() && dir.back() != '/' && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    dir += '/';

  bool ok = true;
  {
    ORVFactoryLib library;
    ok = p.init(device, &library) == 0;
    std::string key = type;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ORVBlkFactory* factory = ok ? library.Lookup(key.c_str()) : nullptr;
    if (factory == nullptr) {
      std::printf("kestrun: no factory %s\n", key.c_str());
      ok = false;
    }
    ORVEOBlock* object = nullptr;
    if (factory != nullptr) {
      value_t context;
      context.kind = dir.empty() ? VALUE_NONE : VALUE_TEXT;
      context.text = dir.c_str();
      DMS_DBGOUT[62] = 1;  // the library's own sparsity listing
      object = factory->CreateBlock(model.c_str(), &context);
      DMS_DBGOUT[62] = 0;
      if (object == nullptr) {
        std::printf("kestrun: no block: %s\n", factory->ErrorText());
        ok = false;
      }
    }
    if (auto* nb = dynamic_cast<NUVBlock*>(object)) {
      const int64_t block = nb->BlockIndex();
      kesthost::Flowsheet fs;
      fs.add(block);
      fs.set_id(block, "B1");
      ok = fs.place() == 0 && ok;
      std::printf("Ports:\n");
      for (orv_port* port : kesthost::block_ports(rec_word(block, kWordHostToken))) {
        const kesthost::PortView v = kesthost::port_view(port);
        std::printf("  %-24s type %d direction %d variables %zu\n", v.name.c_str(), v.type,
                    v.direction, v.vars.size());
      }
      // Inlet values by physical type.
      double* values = fs.variables() ? nuvvarlst_vec_value(fs.variables()) : nullptr;
      const int64_t nvar = rec_word(block, kWordNumVars);
      if (values != nullptr) {
        for (int64_t v = 1; v <= nvar; ++v) {
          const int64_t code = rec_int(block, kWordPorts, v);
          // A plain numbered port (1-99) holds one variable: without a value
          // of its physical type it starts at its port code, so that the
          // operands of a block are told apart.
          if (code >= 1 && code <= 99) {
            const double v0 = start_value(rec_int(block, kWordTypes, v), code, 1);
            values[rec_word(block, 0) + v - 2] = v0 != 0.0 ? v0 : static_cast<double>(code);
            continue;
          }
          const int64_t k = inlet_of(code);
          if (k == 0) continue;
          int64_t n = 0;
          for (int64_t u = 1; u <= nvar; ++u)
            n += rec_int(block, kWordPorts, u) == code && rec_int(block, kWordTypes, u) == 85;
          // Host indexes count from 1, the value vector from 0.
          values[rec_word(block, 0) + v - 2] = start_value(rec_int(block, kWordTypes, v), k, n);
        }
      }
      for (auto step : {kesthost::Step::Initialize, kesthost::Step::PreSolve,
                        kesthost::Step::Res, kesthost::Step::Jac, kesthost::Step::Report}) {
        const int64_t e = fs.request(step, block);
        std::printf("request %d: error flag %lld\n", static_cast<int>(step),
                    static_cast<long long>(e));
        ok = ok && e == 0;
      }
      std::printf("%s", fs.dump().c_str());
      delete object;
      object = nullptr;
    }
    delete object;
    p.unload(device, &library);
  }
  const int64_t live = kesthost::store_live_total();
  std::printf("live allocations: %lld\n", static_cast<long long>(live));
  std::fflush(stdout);
  kesthost::unit_echo(std_unit, nullptr);
  kesthost::unit_echo(err_unit, nullptr);
  kesthost::unit_echo(report_unit, nullptr);
  kesthost::device_destroy(device);
  kesthost::history_echo(nullptr);
  return ok && live == 0 ? 0 : 1;
}
