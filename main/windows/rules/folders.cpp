/*
 * Reads HOME anew at each call; an empty value counts as unset.
 */
#include "folders.h"

#include <cstdlib>

std::string LireBootDir() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    std::string dossier = home;
    if (dossier.back() != '/') dossier += '/';
    return dossier;
}
