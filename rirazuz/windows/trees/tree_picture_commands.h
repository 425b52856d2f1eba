// The picture commands the tree windows (CAH, CDH) share: the picture saved
// as a bitmap file, copied to the clipboard, appended to the graphic
// archive, and the message when printing cannot start.
#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <string>

class QWidget;
struct TraitementOuvert;

namespace archive {
class Document;
}

// Asks a file name (in the results folder of `t`, when there is one) and
// writes `image` there as a BMP file; a message when it fails, with its
// cause.
void enregistrerImageSous(QWidget* fenetre, const TraitementOuvert* t, const QImage& image);

// Puts the picture on the clipboard and says so.
void exporterImage(QWidget* fenetre, const QImage& image);

// Appends the window's title, what `contenu` writes and a blank space to
// the graphic archive of the analysis in `dossierAnalyse`; a message when
// it fails (`contenu` returns false when it could not write).
void ecrireArchiveGraphique(QWidget* fenetre, const std::string& dossierAnalyse,
                            const std::function<bool(archive::Document&)>& contenu);

// The message that printing could not start.
void signalerImpressionImpossible(QWidget* fenetre);
