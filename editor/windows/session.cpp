/*
 * Parses the start arguments once and keeps the program's folder.
 */
#include "session.h"

RedigelSession::RedigelSession(std::vector<std::string> arguments, QString dossierProgramme)
    : start_(redigel::parseRedigelStart(arguments)), dossierProgramme_(std::move(dossierProgramme)) {}
