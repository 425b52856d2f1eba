// The titles of the main program and its plain message.
#pragma once

#include <QString>

// The title of the windows and of every message box: one name for the
// program wherever the user reads it beside its windows.
inline const char* const kTitreTavelor = "Tavelor 4.6 Scolvane";
// The application's short name (task bar, settings).
inline const char* const kTitreApplication = "Tavelor46";

// A plain message with the windows' title over the active window.
void ShowMessage(const QString& texte);
