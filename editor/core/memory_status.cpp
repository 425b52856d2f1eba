/*
 * Turns the text of /proc/meminfo into a memory size and a load percentage and formats both for
 * display, with nullopt passed up when the file cannot be read or gives no usable total.
 */
#include "memory_status.h"

#include "platform/file_read.h"

#include <algorithm>

namespace redigel {

namespace {

std::optional<std::uint64_t> field(std::string_view text, std::string_view label) {
    std::size_t k = 0;
    while (k < text.size()) {
        const std::size_t end = text.find('\n', k);
        std::string_view line =
            text.substr(k, end == std::string_view::npos ? std::string_view::npos : end - k);
        if (line.substr(0, label.size()) == label) {
            std::uint64_t v = 0;
            bool digits = false;
            // Characters before the first digit are skipped and the first non-digit after it ends
            // the number, so "MemTotal:  2048 kB" gives 2048.
            for (char c : line.substr(label.size())) {
                if (c >= '0' && c <= '9') {
                    v = v * 10 + static_cast<std::uint64_t>(c - '0');
                    digits = true;
                } else if (digits) {
                    break;
                }
            }
            if (digits) return v;
            return std::nullopt;
        }
        if (end == std::string_view::npos) break;
        k = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<MemoryStatus> parseMeminfo(std::string_view text) {
    const auto total = field(text, "MemTotal:");
    if (!total || *total == 0) return std::nullopt;
    auto available = field(text, "MemAvailable:");
    // With neither label present, avail below is 0 and the load comes out as 100 %.
    if (!available) available = field(text, "MemFree:");
    MemoryStatus s;
    s.totalBytes = *total * 1024;
    // Capped at the total, or the unsigned subtraction would wrap. A total of 1000 with 580
    // available gives 420 * 100 / 1000 = 42.
    const std::uint64_t avail = available ? std::min(*available, *total) : 0;
    s.loadPercent = static_cast<int>((*total - avail) * 100 / *total);
    return s;
}

std::optional<MemoryStatus> readMemoryStatus() {
    const fsx::FileRead read = fsx::read_file("/proc/meminfo");
    if (!read.ok()) return std::nullopt;
    return parseMeminfo(read.bytes);
}

std::string formatKilobytes(std::uint64_t bytes) {
    const std::string digits = std::to_string(bytes / 1024);
    std::string out;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // A blank goes where the digits left are a multiple of three: in "16307512" before k = 2
        // (6 left) and k = 5 (3 left).
        if (k > 0 && (digits.size() - k) % 3 == 0) out += ' ';
        out += digits[k];
    }
    return out + " KB";
}

std::string formatLoad(int percent) { return std::to_string(percent) + " %"; }

}  // namespace redigel
