// Which activations of a window its handler should see: the window being
// shown, or the user coming back to it from another window. Not the
// return from one of its own message boxes, after which the window must
// find its state as it left it, and not a second activation of a window
// whose handler already ran when it was shown.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>

class ActivationTracker {
public:
    // The handler has run for this activation (the window was just shown).
    void handled() { actif_ = true; }

    // Call from the window's event(); true on an activation to act on.
    bool shouldHandle(QWidget* fenetre, const QEvent* event) {
        if (event->type() == QEvent::WindowDeactivate) {
            const QWidget* active = QApplication::activeWindow();
            retourDeDialogue_ = active && active != fenetre && active->parentWidget() &&
                                active->parentWidget()->window() == fenetre;
            actif_ = false;
            return false;
        }
        if (event->type() == QEvent::Hide) {
            actif_ = false;
            retourDeDialogue_ = false;
            return false;
        }
        if (event->type() != QEvent::WindowActivate) return false;
        const bool utile = !actif_ && !retourDeDialogue_;
        retourDeDialogue_ = false;
        actif_ = true;
        return utile;
    }

private:
    bool actif_ = false;
    bool retourDeDialogue_ = false;
};
