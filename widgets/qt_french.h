// French for the standard texts of Qt's own dialogs (message box buttons,
// file dialogs), in every windowed program of the system.
#pragma once

class QCoreApplication;

namespace qtfr {

// Loads Qt's French catalogue (from the translations folder of the Qt
// installation) into `app` and makes French the default locale. Call once,
// after creating the application and before the first window. False when
// the catalogue is not installed: Qt's texts then stay in English.
bool installFrench(QCoreApplication& app);

}  // namespace qtfr
