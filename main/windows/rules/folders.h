// The folder of the user.
#pragma once

#include <string>

// Stands for the registry value "BootDir": the user's home folder ($HOME)
// with a trailing "/", or an empty text when HOME is not set.
std::string LireBootDir();
