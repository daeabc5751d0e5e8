// Naming shared by the analyzer's sub-model sections: the basis label in
// front of a name, the host's form of a variable name, and writes bounded by
// the block's counts (a write outside them is skipped and reported to the
// family's self-check as a build error).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "models/common/builder.h"

namespace kest::anlzr {

// The label's length without trailing blanks, at most 8.
int64_t label_length(const char* label, int64_t label_len);

// "<label> <first 32 characters of name>" for a label of length f > 0, else
// the name itself.
std::string with_label(const char* label, int64_t f, std::string_view name);

// A variable name as the host lists it: upper-cased, inner blanks joined.
std::string host_form(std::string_view name);

// Names, letters, types and ports written within 1..vars and 1..eqns.
class SectionWriter {
 public:
  SectionWriter(char* var_names, char* eqn_names, char* spec_letters, int64_t* port_codes,
                int64_t* var_types, int64_t vars, int64_t eqns);
  ~SectionWriter();
  SectionWriter(const SectionWriter&) = delete;
  SectionWriter& operator=(const SectionWriter&) = delete;

  void variable(int64_t v, const std::string& name, int64_t type);
  void spec(int64_t v, char letter) { b_.spec(v, letter); }
  void port(int64_t v, int64_t code) { b_.port(v, code); }
  void equation(int64_t e, const std::string& name) { b_.name_equation(e, name); }
  // The name written at v (empty outside the limits).
  std::string name_of(int64_t v) const;

 private:
  build::Arrays arrays_{};
  int64_t nvar_ = 0, neqn_ = 0, nnz_ = 0;
  build::Builder b_;
};

}  // namespace kest::anlzr
