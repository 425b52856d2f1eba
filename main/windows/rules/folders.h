// Folders of the installation and of the user.
#pragma once

#include <string>

// Stands for the registry value "BootDir": the user's home folder ($HOME)
// with a trailing "/", or an empty text when HOME is not set.
std::string LireBootDir();

// "<base>/Tvr/Prog": the program folder.
std::string DossierProgrammes(const std::string& base);
