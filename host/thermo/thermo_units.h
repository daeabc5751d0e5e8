// The unit statements of the thermodynamic options, shared by SARQ_THERMOP
// (the library's defaults) and SARQ_THERMCFG (a configuration file's
// statements), so both accept the same keywords and units and keep the
// chosen code in the same record word.
#pragma once
#include <cstdint>
#include <string_view>

namespace kesthost::thermo {

struct UnitStatement {
  const char* keyword;  // words separated by single blanks, e.g. "TEMP UNIT"
  int word;             // thermodynamic record word (from 1) that keeps the code
  int64_t unit_class;   // class the unit must belong to
  const char* what;     // the class as the error boxes name it
};

// The unit statement with this keyword (case-insensitive, surrounding
// blanks ignored); null when it is none.
const UnitStatement* unit_statement(std::string_view keyword);

// The code of a unit text for the statement; 0 when the text is no unit or
// a unit of another class.
int64_t unit_code_for(const UnitStatement& statement, std::string_view unit);

}  // namespace kesthost::thermo
