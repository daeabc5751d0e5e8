// Boxed messages. Every box has one layout, formed in one place:
//
//   (empty)
//        +---------------------- ERROR ---------------------+   (or WARNING,
//                                                                  or INFORMATION)
//   (empty)
//        <body lines, each from column 6; an empty one stays empty>
//   (empty)
//        +--------------------------------------------------+
//
// The configuration readers' box on the error channel (the library's readers
// and the reference host's own file services write it alike) is one of them:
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

// Warning and ReadingWarning differ only in where the word sits in the top
// border: the model routines' warnings and the configuration readers' ones.
// An information box reports no fault: callers count no error for it.
enum class BoxKind { Error, Warning, ReadingWarning, Information };

// The lines of one box (without line ends); body lines are written as given,
// trailing blanks included. Each non-empty line is led by `indent` blanks
// (the kinetic reactor's boxes use six). `left_dashes` >= 0 places the kind's
// word after that many dashes of the top border instead of the kind's own
// place (the border keeps its width). `extra_dashes` > 0 lengthens the top
// border by that many dashes right of the word (a few older messages open
// with a longer rule than they close with).
std::vector<std::string> message_box_lines(BoxKind kind, const std::vector<std::string>& body,
                                           int indent = 5, int left_dashes = -1,
                                           int extra_dashes = 0);

// What the reader was doing when the error arose.
enum class BoxAction { Reading, Opening, Closing };

// The lines of one box (without line ends). Reasons are written from column 6
// exactly as given, trailing blanks included. The Reading line is indented by
// `reading_indent` blanks (two unless a reader lines it up with its reasons).
std::vector<std::string> error_box_lines(BoxAction action, std::string_view name,
                                         const std::vector<std::string>& reasons,
                                         BoxKind kind = BoxKind::Error, int reading_indent = 2);

}  // namespace kest::text
