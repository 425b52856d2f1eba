// The window that stands for a view whose own window is not built yet: its
// caption, the view tool bar and a line saying so. It follows the history
// protocol of every view, so that navigation works across all commands.
#pragma once

#include "view_window.h"

class VueEnAttente : public TVue {
    Q_OBJECT

public:
    VueEnAttente(Session& session, const DemandeVue& demande, QWidget* parent = nullptr);

    // The caption of a view of that command ("Dictionnaire des Formes
    // Complètes", ...).
    static QString titreVue(rirazuz::Commande c);
};

// Makers of VueEnAttente for every view command.
void enregistrerVuesEnAttente(Session& session);
