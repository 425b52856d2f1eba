#include "styled_text.h"

#include "widgets/window_text.h"

#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <memory>

QColor couleurConcordance(rirazuz::Couleur c) {
    switch (c) {
        case rirazuz::Couleur::Bleu:
            return QColor(0, 0, 255);
        case rirazuz::Couleur::Rouge:
            return QColor(255, 0, 0);
        case rirazuz::Couleur::Vert:
            return QColor(80, 191, 64);
        case rirazuz::Couleur::Noir:
            break;
    }
    return QColor(0, 0, 0);
}

namespace {

// One format per style, made once from the base format.
struct FormatsConcordance {
    QTextCharFormat formats[4][2][2];

    explicit FormatsConcordance(QTextCharFormat base, double taillePolice) {
        if (taillePolice > 0) base.setFontPointSize(taillePolice);
        // A fixed-pitch face named whole, so that a copy of the text keeps it
        // where "Courier New" is not installed.
        base.setFontFamilies(QStringList{QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono"),
                                         QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
        for (int c = 0; c < 4; ++c)
            for (int g = 0; g < 2; ++g)
                for (int u = 0; u < 2; ++u) {
                    QTextCharFormat& f = formats[c][g][u];
                    f = base;
                    f.setForeground(couleurConcordance(static_cast<rirazuz::Couleur>(c)));
                    f.setFontWeight(g ? QFont::Bold : QFont::Normal);
                    f.setFontUnderline(u != 0);
                }
    }
    const QTextCharFormat& de(const rirazuz::Segment& s) const {
        return formats[static_cast<int>(s.couleur)][s.gras ? 1 : 0][s.souligne ? 1 : 0];
    }
};

}  // namespace

void insererTexteStyle(QTextCursor& curseur, const rirazuz::TexteStyle& texte, double taillePolice) {
    const FormatsConcordance formats(curseur.charFormat(), taillePolice);
    curseur.beginEditBlock();
    for (const rirazuz::Segment& s : texte.segments) curseur.insertText(fromCp1252(s.texte), formats.de(s));
    curseur.endEditBlock();
}


void ecrireTexteStyle(ConcordancePane* pane, const rirazuz::TexteStyle& texte, double taillePolice) {
    arreterRemplissage(pane);
    const QSignalBlocker silence(pane);
    pane->setText(texte, taillePolice);
}

// ------------------------------------------------------- filling in slices

namespace {

// A slice of the event loop's time: short enough for the windows to answer
// at once, long enough for the slices' own cost not to count.
constexpr qint64 kTrancheMs = 30;
// The first slice, written before the call returns, holds at least this
// many runs (a concordance of a few hundred lines goes in whole at once).
constexpr std::size_t kPremiereTrancheSegments = 4000;

qint64 trancheMs = kTrancheMs;
std::size_t premiereTranche = kPremiereTrancheSegments;

// The filling of one pane: a child of the pane, found by its name. The
// pane shows the lines as they come; only those on screen are laid out.
class Remplisseur : public QObject {
public:
    Remplisseur(ConcordancePane* pane, double taillePolice, SourceTexteStyle source, SuiviRemplissage suivi,
                std::function<void(FinRemplissage)> fin)
        : QObject(pane),
          pane_(pane),
          taillePolice_(taillePolice),
          source_(std::move(source)),
          suivi_(std::move(suivi)),
          fin_(std::move(fin)) {
        setObjectName(QStringLiteral("remplissage"));
        minuterie_.setInterval(0);
        QObject::connect(&minuterie_, &QTimer::timeout, this, [this] { tranche(); });
    }
    ~Remplisseur() override { fermerProgression(); }

    void commencer() {
        {
            const QSignalBlocker silence(pane_);
            pane_->setText(rirazuz::TexteStyle{}, taillePolice_);
        }
        generation_ = pane_->generation();
        if (!ecrire(premiereTranche)) {
            finir(FinRemplissage::Complet);
            return;
        }
        if (suivi_.progression) {
            suivi_.progression->commencer(suivi_.legende, 100);
            progressionOuverte_ = true;
            avancer();
        }
        minuterie_.start();
    }

    void arreter() { finir(FinRemplissage::Remplace); }

private:
    // Writes runs until the time of a slice is spent (and at least `minimum`
    // runs), stopping after a line end; false when every block is written.
    bool ecrire(std::size_t minimum) {
        QElapsedTimer temps;
        temps.start();
        std::size_t ecrits = 0;
        // The same list from slice to slice: its room is made once.
        rirazuz::TexteStyle& tranche = tranche_;
        tranche.segments.clear();
        bool reste = true;
        for (;;) {
            if (suivant_ >= bloc_.segments.size()) {
                bloc_ = rirazuz::TexteStyle{};
                suivant_ = 0;
                if (!source_ || !source_(bloc_)) {
                    source_ = nullptr;
                    reste = false;
                    break;
                }
                continue;
            }
            rirazuz::Segment& s = bloc_.segments[suivant_++];
            const bool finLigne = !s.texte.empty() && s.texte.back() == '\n';
            tranche.segments.push_back(std::move(s));
            ++ecrits;
            if (ecrits >= minimum && finLigne && temps.elapsed() >= trancheMs) break;
        }
        const QSignalBlocker silence(pane_);
        pane_->append(tranche);
        tranche.segments.clear();
        return reste;
    }

    void tranche() {
        // Another writing of the pane (a new text, a clearing) ends this
        // filling; so does "Annuler", which leaves the lines made so far.
        if (!pane_ || pane_->generation() != generation_) {
            finir(FinRemplissage::Remplace);
            return;
        }
        if (progressionOuverte_ && (!suivi_.progression || suivi_.progression->annulationDemandee())) {
            finir(FinRemplissage::Annule);
            return;
        }
        if (!ecrire(1)) {
            finir(FinRemplissage::Complet);
            return;
        }
        avancer();
    }

    void avancer() {
        if (progressionOuverte_ && suivi_.progression && suivi_.pourcentage)
            suivi_.progression->barre()->setValue(std::clamp(suivi_.pourcentage(), 0, 100));
    }

    void fermerProgression() {
        // "Annuler" closed the window already.
        if (progressionOuverte_ && suivi_.progression && !suivi_.progression->annulationDemandee())
            suivi_.progression->close();
        progressionOuverte_ = false;
    }

    void finir(FinRemplissage comment) {
        minuterie_.stop();
        fermerProgression();
        auto fin = std::move(fin_);
        fin_ = nullptr;
        setObjectName(QString());
        deleteLater();
        if (fin) fin(comment);
    }

    QPointer<ConcordancePane> pane_;
    double taillePolice_;
    SourceTexteStyle source_;
    SuiviRemplissage suivi_;
    std::function<void(FinRemplissage)> fin_;
    bool progressionOuverte_ = false;
    unsigned generation_ = 0;
    rirazuz::TexteStyle bloc_;
    std::size_t suivant_ = 0;
    rirazuz::TexteStyle tranche_;
    QTimer minuterie_;
};

Remplisseur* remplisseur(const ConcordancePane* pane) {
    return pane ? dynamic_cast<Remplisseur*>(pane->findChild<QObject*>(QStringLiteral("remplissage"),
                                                                       Qt::FindDirectChildrenOnly))
                : nullptr;
}

}  // namespace

bool remplissageEnCours(const ConcordancePane* pane) { return remplisseur(pane) != nullptr; }

void arreterRemplissage(ConcordancePane* pane) {
    if (Remplisseur* r = remplisseur(pane)) r->arreter();
}

void remplirTexteStyle(ConcordancePane* pane, double taillePolice, SourceTexteStyle source, SuiviRemplissage suivi,
                       std::function<void(FinRemplissage)> fin) {
    arreterRemplissage(pane);
    auto* r = new Remplisseur(pane, taillePolice, std::move(source), std::move(suivi), std::move(fin));
    r->commencer();
}

void remplirTexteStyle(ConcordancePane* pane, double taillePolice, rirazuz::TexteStyle texte, SuiviRemplissage suivi,
                       std::function<void(FinRemplissage)> fin) {
    // The bar follows the runs handed over (a slice writes what it takes).
    struct Reste {
        rirazuz::TexteStyle texte;
        std::size_t donnes = 0;
        std::size_t total = 0;
    };
    auto reste = std::make_shared<Reste>();
    reste->total = texte.segments.size();
    reste->texte = std::move(texte);
    if (!suivi.pourcentage)
        suivi.pourcentage = [reste] {
            return reste->total ? static_cast<int>(reste->donnes * 100 / reste->total) : 100;
        };
    remplirTexteStyle(
        pane, taillePolice,
        [reste](rirazuz::TexteStyle& bloc) {
            // Blocks of a few thousand runs, so that the bar moves.
            constexpr std::size_t kBloc = 2000;
            if (reste->donnes >= reste->total) return false;
            const std::size_t fin = std::min(reste->total, reste->donnes + kBloc);
            bloc.segments.assign(std::make_move_iterator(reste->texte.segments.begin() + static_cast<std::ptrdiff_t>(reste->donnes)),
                                 std::make_move_iterator(reste->texte.segments.begin() + static_cast<std::ptrdiff_t>(fin)));
            reste->donnes = fin;
            return true;
        },
        std::move(suivi), std::move(fin));
}

void reglerTranches(std::size_t premiere, int millisecondes) {
    const bool usuelles = premiere == 0 && millisecondes == 0;
    premiereTranche = usuelles ? kPremiereTrancheSegments : premiere;
    trancheMs = usuelles ? kTrancheMs : millisecondes;
}
