// The memory figures of the about box: the physical memory and the share of
// it in use, from the system's own report (/proc/meminfo).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace redigel {

struct MemoryStatus {
    std::uint64_t totalBytes = 0;
    int loadPercent = 0;  // memory in use, as a share of the total
};

// From the text of /proc/meminfo ("MemTotal:", "MemAvailable:", in kB);
// nullopt when the total is missing.
std::optional<MemoryStatus> parseMeminfo(std::string_view text);
std::optional<MemoryStatus> readMemoryStatus();

// "16 307 512 KB": kilobytes grouped by thousands.
std::string formatKilobytes(std::uint64_t bytes);
// "42 %".
std::string formatLoad(int percent);

}  // namespace redigel
