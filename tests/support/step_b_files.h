// Small tables of step B as Tvr_B1, Tvr_B2 and Tvr_B3 write them, and the
// lines of a plan's trace that record their run, for the tests of what a run
// of steps C and D finds in the analysis folder. Header-only.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

namespace tvr::testing {

inline void writeStepBFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string i4(int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%4d", v);
    return text;
}

// Table `digit` of `length` words per u.c.: "B2_donn.", "B2_nuce." (`units`
// u.c. of two u.c.e. each over `uce` u.c.e.) and "B3_rcdh." (every u.c.
// classified), in the analysis folder `folder`.
inline void writeStepBTable(const std::string& folder, char digit, int length, int units, int uce) {
    const std::string d(1, digit);
    writeStepBFile(folder + "/B2_donn." + d, "  40  45  50" + i4(length) + "\r\n   1   1   2   3   4\r\n");
    std::string nuce = i4(uce);
    for (int e = 1; e <= uce; ++e) {
        nuce += i4(std::min((e + 1) / 2, units));
        if (e % 20 == 19) nuce += "\r\n";
    }
    writeStepBFile(folder + "/B2_nuce." + d, nuce + "\r\n");
    std::string rcdh = i4(units) + "  30   2 RCDH \r\n";
    for (int u = 1; u <= units; ++u) rcdh += i4(u) + i4(1 + u % 2) + (u % 10 == 0 ? "\r\n" : "");
    writeStepBFile(folder + "/B3_rcdh." + d, rcdh + "\r\n 3 3 0\r\n******\r\n");
}

// "B1_dim" with `selected` u.c.e.
inline void writeB1Dim(const std::string& folder, int selected) {
    char line[64];
    std::snprintf(line, sizeof line, "%6d%6d%6d%6d%6d%6d%6d\r\n", 5, 40, 45, 10, 100, selected, 10);
    writeStepBFile(folder + "/B1_dim", line);
}

// "B1_val" as Tvr_B1 leaves it in the analysis folder `folder`: the mean
// "$B17" (25: automatic lengths 23 and 26) and the u.c.e. selected "$B19".
inline void writeB1Val(const std::string& folder, int mean, int selected) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "$B16 Nbre de s.t.c.    :%5d\r\n$B16 Nbre d'u.c.i.     :%5d\r\n$B17 Nbre fa / u.c.e.  :%5d\r\n"
                  "$B18 Nbre d'u.c.e.     :%5d\r\n$B19 Nbre d'u.c.e. sel.:%5d\r\n$B1A Nbre de cples     :%7d\r\n",
                  40, 2, mean, selected, selected, 300);
    writeStepBFile(folder + "/B1_val", text);
}

// Trace lines: the operation records of Tvr_B2 and Tvr_B3, the mean "$B17"
// (25: automatic lengths 23 and 26) and the record of one table.
inline const std::string kTraceB2Run = "$B2 -------------------15/12/26 Heure: 10:00:00";
inline const std::string kTraceB3Run = "$B3 -------------------15/12/26 Heure: 10:00:05";
inline const std::string kTraceMean = "$B17 Nbre fa / u.c.e.  :   25";
inline std::string traceTable(char k, int length, int units) {
    char line[80];
    std::snprintf(line, sizeof line, "$B2%c DONN.%c%5d%5d Nombre mots/u.c.; Nombre u.c.", k, k, length, units);
    return line;
}

}  // namespace tvr::testing
