// What the tests of the record I/O read of a stage's stop.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/cp1252.h"
#include "stages/common/stop.h"

namespace stop_text {

inline std::string cp(std::string_view utf8) { return cp1252::from_source(utf8); }

// What a stop of a file that a stage of the run writes says after its name.
inline std::string again(char step) { return cp(" ; relancez l'analyse depuis l'étape ") + step; }

// The message of the stop that `code` raises ("" when it raises none).
inline std::string stopOf(const std::function<void()>& code) {
    try {
        code();
    } catch (const StageStop& s) {
        return s.message();
    }
    return {};
}

}  // namespace stop_text
