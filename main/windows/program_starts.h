// The starts of the viewer Rirazuz and of the editor Redigel from the main
// program: the program folder is made current first, the program of that
// folder is started with its argument list, and only the corpus check is
// waited for.
#pragma once

#include "main/runner/launch_commands.h"

#include <string>

// The viewer of the installation under `dossierBase`, without waiting; it
// opens what `init` names (the bytes of "Init.txt" that the starting window
// wrote last), else what "Init.txt" of the program folder names.
void RirazuzStart(const std::string& dossierBase, const std::string& init = {});

// The editor in one of its forms, without waiting.
void RedigelStart(const runner::Command& commande);

// The editor with the corpus check, waited for until it ends. Meanwhile the
// windows of the main program are repainted but take no input. Nothing is
// reported when the editor cannot be started.
void RedigelStartEtAttendre(const runner::Command& commande);
