// Records of the dictionary of forms written by the tests of stage A2.
#pragma once

#include <string>

#include "stages/a/a2/a2_record.h"

namespace a2test {

// A line of the dictionary of forms in the layout the stage writes it.
inline std::string dico_line(long number, long frequency, char type, char key, const std::string& reduced,
                             const std::string& raw) {
    a2::DicoRecord r;
    r.number = number;
    r.frequency = frequency;
    r.type = type;
    r.key = key;
    r.reduced = reduced;
    r.raw = raw;
    return a2::format_dico(r);
}

}  // namespace a2test
