// The titles of the main program and its plain message.
#pragma once

#include <QString>

// The window title and the title of the plain messages (the application's
// title).
inline const char* const kTitreTavelor = "Tavelor 4.6 Scolvane";
inline const char* const kTitreApplication = "Tavelor46";

// A plain message with the application's title over the active window.
void ShowMessage(const QString& texte);
