// The plain message of the main program.

#include "messages.h"

#include "widgets/dialog_service.h"

#include <QApplication>

void ShowMessage(const QString& texte) {
    dialogs().information(QApplication::activeWindow(), QString::fromUtf8(kTitreTavelor), texte);
}
