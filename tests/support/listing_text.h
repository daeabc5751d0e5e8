// Expected texts of the structure listing and the sparsity-mismatch box, as a
// message unit receives them, for golden comparisons.
#pragma once
#include <cstdint>
#include <string>

namespace kesttest {

// A name field of the listing: the text blank-padded to 40.
inline std::string pad40(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

// The box with lines from column 6, numbers in 7 columns (given as text).
inline std::string box_text(const std::string& vars, const std::string& eqns, const std::string& nz) {
  const std::string b(5, ' ');
  return "\n" + b + "+---------------------- ERROR ---------------------+\n\n" + b +
         "  Sparsity generated does not match the calculated  \n" + b + "  sizes:" +
         std::string(35, ' ') + "\n\n" + b + "        Variables = " + vars + "\n" + b +
         "        Equations = " + eqns + "\n" + b + "        Nonzeros  = " + nz + "\n\n" + b +
         "  Action : Contact Morvane for assistance. \n\n" + b +
         "+--------------------------------------------------+\n\n";
}

}  // namespace kesttest
