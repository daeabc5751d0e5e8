// The host's call log: services append what they were asked, in order.
#include <utility>

#include "host/kesthost_test.h"

namespace kesthost {
namespace {
std::vector<Call>& log() {
  static auto* entries = new std::vector<Call>;
  return *entries;
}
}  // namespace

std::vector<Call> call_log() { return log(); }
void call_log_clear() { log().clear(); }
void call_log_add(std::string name, std::string args) {
  log().push_back(Call{std::move(name), std::move(args)});
}

}  // namespace kesthost
