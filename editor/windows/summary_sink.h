// The styled-text sink of the summaries over the editor's text area: each
// attribute goes into the cursor's character format, the alignment into
// the format of the paragraph in which the cursor stands.
#pragma once

#include "editor/core/rich_sink.h"

#include <QColor>
#include <QTextCursor>

class QTextEdit;

class CurseurStyles : public redigel::RichSink {
public:
    explicit CurseurStyles(QTextEdit* zone);

    void vider() override;
    void police(const std::string& nom) override;
    void taille(double points) override;
    void couleur(redigel::Couleur c) override;
    void gras(bool actif) override;
    void souligne(bool actif) override;
    void alignement(redigel::Alignement a) override;
    void inserer(const std::string& utf8) override;
    void debut() override;

    // The colour shown for each colour of the summaries.
    static QColor couleurQt(redigel::Couleur c);

private:
    QTextEdit* zone_;
    QTextCursor curseur_;
    QTextCharFormat format_;
};
