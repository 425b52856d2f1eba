// The window TZoom "Zoom": an enlarged, read-only copy of the concordance
// that a dictionary or the presence table shows, under three title lines.
#pragma once

#include "rirazuz/windows/dictionaries/concordance_pane.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QTextEdit;

class TZoom : public QMainWindow {
    Q_OBJECT

public:
    explicit TZoom(QWidget* parent = nullptr);

    // Copies the pane's whole text with its formatting to the clipboard
    // (which keeps that copy) and shows the same text, replaces the three title lines and records
    // the code of the window that filled it (3 complete forms, 4 reduced
    // forms, 7 presences); shows the window without waiting.
    void remplir(ConcordancePane* source, const QStringList& titre, int code);

    int code() const { return tag_; }
    ConcordancePane* texte() const { return RichEdit1; }
    QTextEdit* titre() const { return Titre; }

    // The export of the window that filled it, for the menu entry that the
    // window declares hidden.
    std::function<void()> exporter;

public slots:
    void Fermer1Click();
    void Exporterleconcordancier1Click();
    void RichEdit1SelectionChange();

private:
    static constexpr int kHauteur = 560;
    // Centres the window on its screen, within the screen's free part.
    void placer();

    QTextEdit* Titre = nullptr;
    ConcordancePane* RichEdit1 = nullptr;
    QAction* Envoyerverslarchiveconcordance1 = nullptr;
    QAction* Exporterleconcordancier1 = nullptr;
    int tag_ = 0;
};
