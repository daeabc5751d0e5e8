#include "models/common/output.h"

#include "host/tavsolv.h"

namespace kest::out {

void line(int64_t unit, std::string_view text) {
  SARQ_WRITELN(unit, text.data(), static_cast<int64_t>(text.size()));
}

}  // namespace kest::out
