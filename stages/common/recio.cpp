// First version: the interface only; the engine follows.
#include "recio.h"

#include <stdexcept>

namespace io {
namespace {
[[noreturn]] void todo() { throw std::logic_error("record I/O: not built yet"); }
ListStyle g_style = ListStyle::Columns12;
}  // namespace

void open(int, const std::string&, OpenOptions) { todo(); }
void open(int, const std::string&, Status) { todo(); }
void open(int, const std::string&, std::string_view) { todo(); }
void open_scratch(int, Form) { todo(); }
void open_unformatted(int, const std::string&, Status) { todo(); }
void open_direct(int, const std::string&, int, Status) { todo(); }
bool try_open(int, const std::string&, OpenOptions) { todo(); }
void close(int, bool) { todo(); }
void close_all() {}
bool is_open(int) { return false; }
std::string path_of(int) { return {}; }
void rewind(int) { todo(); }
void backspace(int) { todo(); }
void endfile(int) { todo(); }
void flush(int) {}
bool exists(const std::string&) { todo(); }
void redirect_console(const std::string&) { todo(); }
void set_list_style(ListStyle style) { g_style = style; }
ListStyle list_style() { return g_style; }
void stop_on(int, Rd) { throw StageStop("### record I/O: not built yet"); }

namespace detail {
void write_items(int, std::string_view, std::span<const Item>) { todo(); }
Rd read_items(int, std::string_view, std::span<const Item>, Branches) { todo(); }
void write_direct_items(int, long, std::string_view, std::span<const Item>) { todo(); }
Rd read_direct_items(int, long, std::string_view, std::span<const Item>, Branches) { todo(); }
std::string format_items(std::string_view, std::span<const Item>, bool) { todo(); }
Rd read_internal_items(std::string_view, std::string_view, std::span<const Item>, Branches) { todo(); }
void write_list_items(int, std::span<const Item>) { todo(); }
Rd read_list_items(int, std::span<const Item>, Branches) { todo(); }
Rd read_list_internal_items(std::string_view, std::span<const Item>, Branches) { todo(); }
void write_bin_items(int, std::span<const Item>) { todo(); }
Rd read_bin_items(int, std::span<const Item>, Branches) { todo(); }
}  // namespace detail
}  // namespace io
