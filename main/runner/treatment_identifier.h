// The identifier of a plan's treatment (C12): the suffix of the result files
// of steps C and D and the name under which the viewer offers them. The
// viewer looks only for the classifications of the tables a plan can make
// and for the cross-sorts that the cross-sort window listed, so a run under
// any other identifier would make results that no window shows.
#pragma once

#include <optional>
#include <string>

#include "plan/plan.h"

namespace runner {

// What an identifier is, for the user (French, UTF-8).
extern const char* const kWhatAnIdentifierIs;

// Why `plan`'s identifier names no treatment that the viewer can show, with
// what an identifier is (French, UTF-8); nothing when it names one:
// - three digits j, k, l: a classification of the tables j and k (1 to 8,
//   j no greater than k) that the plan computes (its unit length B2j is not
//   0) and classifies (its flag of the line "B3"), l from 1 to 9;
// - any identifier that does not begin with a digit 1 to 9: a cross-sort
//   that the cross-sort window listed in "&&_0/formes.txt" or
//   "&&_0/variables.txt" of the corpus folder (a leading "*" written "$").
// The words of the refusal: the expert form's (tables and their settings)
// or the simplified form's (its kinds of classification).
enum class IdentifierWords { Expert, Simplified };
std::optional<std::string> identifierFault(const PlanAnalyse& plan,
                                           IdentifierWords words = IdentifierWords::Expert);

// The treatment code ("v" a starred variable, "f" a form) of a cross-sort
// identifier that the lists of the analysis hold, whatever code the plan
// kept: an identifier typed in a form names its cross-sort all the same.
std::optional<std::string> crossSortCode(const PlanAnalyse& plan);

}  // namespace runner
