#include "factor_map.h"

#include "treatment.h"

namespace rirazuz::carte {

Lecture chargerModele(const TraitementOuvert& t, ModeleCarte& m) {
    (void)t;
    m = ModeleCarte{};
    return Lecture::ListingIllisible;
}

}  // namespace rirazuz::carte
