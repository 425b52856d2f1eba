#include "shares.h"

#include "synthesis_data.h"
#include "text_lines.h"

#include "stages/common/recio.h"

namespace rirazuz {

float partPourCent(long long partie, long long tout) {
    return tout > 0 ? 100.0f * static_cast<float>(partie) / static_cast<float>(tout) : 0.0f;
}

std::string textePartDecimale(long long partie, long long tout) {
    // The report's own field: the same digits for the same share.
    return std::string(trimBlanks(io::format("(F12.2)", partPourCent(partie, tout))));
}

std::vector<int> partsEntieres(const std::vector<long long>& valeurs, long long tout) {
    return PourcentagesEntiersExacts(valeurs, tout);
}

int partEntiere(long long partie, long long tout) {
    // Beside the rest of the whole, the share gains the point when its
    // remainder is the larger, or the two are equal (a half): rounded half
    // up, in integers.
    if (tout <= 0 || partie < 0) return partsEntieres({partie, tout - partie}, tout)[0];
    return static_cast<int>((200 * partie + tout) / (2 * tout));
}

}  // namespace rirazuz
