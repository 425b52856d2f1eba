// Internal: numeric fields of the layouts, to and from text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace io::detail {

// Each writes exactly w bytes at out (w asterisks when the value does not
// fit).
void put_int(char* out, int w, int min_digits, std::int64_t v);
void put_hex(char* out, int w, std::uint64_t v);
void put_fixed(char* out, int w, int d, double v);
void put_exp(char* out, int w, int d, double v);

// The text of a real in free layout: `digits` significant digits.
std::string free_real(double v, int digits);

// Fields read with blanks ignored; false when malformed or out of range.
bool parse_int(std::string_view field, std::int64_t& v);
bool parse_hex(std::string_view field, std::int64_t& v);
// `d` decimals are implied when the field has no point (-1: none).
bool parse_real(std::string_view field, int d, double& v);

}  // namespace io::detail
