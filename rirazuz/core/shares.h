// One rule for a share wherever the viewer shows it as a figure: computed
// as the stages compute it for the report (single precision, 100 x part /
// whole) and written with two decimals as the report writes it, which is
// what users cite; integer shares of a whole add up to 100 by the largest
// remainders where equal counts allow, as the synthesis page gives them.
#pragma once

#include <string>
#include <vector>

namespace rirazuz {

// 100 x partie / tout in single precision; 0 for a whole of 0 or less.
float partPourCent(long long partie, long long tout);

// The share with two decimals, rounded half away from zero as the report
// writes it ("99.33", "100.00", "0.68"); "." whatever the locale.
std::string textePartDecimale(long long partie, long long tout);

// The integer shares of each value in `tout`, adding up to 100 by the
// largest remainders when the values make up the whole, equal remainders
// (compared exactly) gaining together or not at all
// (PourcentagesEntiersExacts).
std::vector<int> partsEntieres(const std::vector<long long>& valeurs, long long tout);

// The integer share of `partie` in `tout` beside the rest of the whole, the
// one figure shown of the two: rounded half up (99.5 shows 100).
int partEntiere(long long partie, long long tout);

}  // namespace rirazuz
