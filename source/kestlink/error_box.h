// The boxed error message that configuration readers write to the error
// channel. The library's readers and the reference host's own file services
// write the same layout, so it is formed in one place:
//
//   (empty)
//        +---------------------- ERROR ---------------------+
//   (empty)
//          Reading "<name>" configuration file.
//   (empty)                                 -- left out without reasons
//        <reason lines>                     -- left out without reasons
//   (empty)
//        +--------------------------------------------------+
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kest::text {

// What the reader was doing when the error arose.
enum class BoxAction { Reading, Opening, Closing };

// The lines of one box (without line ends). Reasons are written from column 6
// exactly as given, trailing blanks included.
std::vector<std::string> error_box_lines(BoxAction action, std::string_view name,
                                         const std::vector<std::string>& reasons);

}  // namespace kest::text
