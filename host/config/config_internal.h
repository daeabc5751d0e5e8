// Shared between the reference host's configuration-file services (not part
// of the platform interface).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kesttext/error_box.h"

namespace kesthost::cfg {

// Longest statement line a configuration file may hold.
constexpr std::size_t kLineWidth = 80;

// A configuration file opened on a unit: its whole text and the read point.
struct OpenFile {
  std::string name;  // the opened file's own name, for the boxes
  std::string data;
  std::size_t pos = 0;
};

// The file open on a unit, or null.
OpenFile* open_file(int64_t unit);

// The name of the file opened last, while it is open (for boxes of services
// that are not given a unit); empty otherwise.
std::string current_name();

// The next line holding a statement (or a list continuation): physical lines
// are counted in line_no, blank and comment lines skipped, tabs read as
// blanks; over-long lines and lines with control bytes add 1 to errors, are
// boxed and skipped. False at the end of the file.
bool next_content_line(OpenFile& file, int64_t& line_no, std::string& line, int64_t& errors);

// One error box of the host's file services to the error channel.
void write_box(kest::text::BoxAction action, std::string_view name,
               const std::vector<std::string>& reasons);

// The same to a given output unit.
// The host's own error channel (the unit SARQ_INT gives for "ERR").
int64_t host_err_unit();

void write_box_to(int64_t unit, kest::text::BoxAction action, std::string_view name,
                  const std::vector<std::string>& reasons);

// The value text between two columns of a line (bounded by the line).
std::string_view value_text(const char* line, int64_t line_length, int64_t line_len,
                            int64_t first, int64_t last);

// '  in field "<statement>".'
std::string field_line(const char* line, int64_t line_length, int64_t line_len);

// An integer written alone (blanks around it, optional sign); false otherwise.
bool parse_integer(std::string_view text, int64_t& value);

// " on line <n:6>"
std::string on_line(int64_t line_no);

// A real in the file's notation (E or D exponent, blanks ignored); false
// when the text is no number or out of range.
bool parse_real(std::string_view text, double& value);

}  // namespace kesthost::cfg
