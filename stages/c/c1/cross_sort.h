// CLAS_TC: the classes of a cross-sort, given by a word of "B1_DICB". A
// whole word gives two classes, the u.c.e. that contain it and the others;
// a prefix ending with "_" (a starred variable) gives one class per
// modality frequent enough, each u.c.e. going to the first modality it
// holds.
#pragma once

#include <string>
#include <string_view>

#include "stages/c/c1/c1.h"

namespace c1 {

// The class code of class c (1 to 62): "A" to "Z", "a" to "z", "0" to "9".
char class_code(int c);

// The identifier of a cross-sort from the 32 characters of the plan (a
// leading "$" stands for the star of a starred word).
std::string cross_sort_identifier(std::string_view c1_text);

// The length of the prefix that selects the class words: the position of
// the first "_" followed by a blank (a starred variable), or 32 (a whole
// word).
int prefix_length(std::string_view identifier);

// The number of u.c.e. that Tvr_B1 selected, from "B1_dim" of the analysis
// folder `folder` (columns 31-36); stops when it cannot be read.
int selected_uce(const std::string& folder);

// CLAS_TC: "C1_rcdh.", "C1_NOM.", "TVR=nvar", the trace values and the
// report section of a cross-sort.
void CLAS_TC();

}  // namespace c1
