// The view TForm17 "Arbres de la Classification Descendante Hiérarchique":
// the descending tree(s) of the open treatment, horizontal when it opens;
// the vertical presentation (class circles, boxes of forms with their sorts
// and filters, pie of the class shares, legend), the save, print, clipboard
// and archive commands are there too, their menu items hidden as the form
// declares them, and reached through their handlers.
#pragma once

#include "cdh_drawing.h"
#include "cdh_filter_dialogs.h"
#include "rirazuz/core/cdh_tree.h"
#include "rirazuz/core/class_profiles.h"
#include "rirazuz/windows/shell/view_window.h"

#include <QPoint>

#include <functional>
#include <optional>
#include <vector>

class EtiquetteCliquable;
class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QScrollArea;
class QTextEdit;
class ToileImage;

class TForm17 : public TVue {
    Q_OBJECT

public:
    TForm17(Session& session, const DemandeVue& demande, QWidget* parent = nullptr);
    ~TForm17() override;

    int classifications() const { return classifications_; }
    bool vertical() const;
    const rirazuz::ClassesProfil* chaineClasses() const { return chaine_ ? &*chaine_ : nullptr; }
    const std::string& texteUceClassees() const { return texteUceClassees_; }
    const std::vector<rirazuz::ArbreCDH>& arbres() const { return arbres_; }
    const rirazuz::DispositionHorizontale& dispositionHorizontale() const { return horizontale_; }
    const rirazuz::DispositionVerticale& dispositionVerticale() const { return verticale_; }
    const std::vector<CercleCDH>& cercles() const { return cercles_; }
    // The forms listed in the box of class k (from 1).
    const std::vector<rirazuz::M>& formesAffichees(int classe) const;
    int hauteurBoites() const { return hauteurBoites_; }
    ToileImage* image() const { return Image; }
    // The class box "d" + t + "c" + k; null when there is none.
    QTextEdit* boite(int arbre, int classe) const;
    // The box whose pop-up menu is used (a right click on it sets it).
    void choisirBoite(QTextEdit* boite) { boiteChoisie_ = boite; }
    DialogueFiltre* dialogueFiltre(rirazuz::Filtre f) const;

    // The print dialog; tests set a printer to a PDF file instead.
    std::function<bool(QPrinter&)> demanderImpression;

public slots:
    // Reads the class records of the open treatment for this window.
    void ChargerProfilsClasses();
    // The horizontal presentation.
    void DisposerArbreCDH();
    // The vertical presentation.
    void DessinerArbreCDH();

    void Vertical1Click();
    void Numro11Click();
    void Numro21Click();
    void Numro1et21Click();
    // A click on a class circle (its label "L" + t + k).
    void Button1Click(QWidget* etiquette);
    void boutClick();
    void Image1MouseDown();
    void Image1DblClick();

    // Header sorts of a box (the sender is its panel).
    void Croissant1Click(QWidget* panneau);
    void Khi2dcroissant1Click(QWidget* panneau);
    void Effectifdcroissant1Click(QWidget* panneau);
    // The filters of the box's pop-up menu.
    void Khi21Click();
    void Effectif1Click();
    void Typedeforme1Click();
    // Handlers that no control is bound to: the width of the sender (170)
    // or of the focused control (200, 100), brought to the front; the
    // focused box sorted by decreasing form and rewritten under its class
    // number and a title line; a white line from the class's circle (the
    // number the focused control's text starts with) to the sender.
    void Voirkhi21Click(QWidget* emetteur);
    void Voireffectif1Click();
    void Voirforme1Click();
    void Dcroissant1Click();
    void Masquer1Click(QWidget* emetteur);
    // Applies a filter to the chosen box.
    void appliquerFiltre(const rirazuz::ChoixFiltre& choix);

    void Fermer1Click();
    void Enregistrersous1Click();
    void Imprimer1Click();
    void Exporter1Click();
    void Sauver1Click();
    void Quitter1Click();
    void Exporterverslarchivegraphique1Click();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void creerMenus();
    void creerControles();
    // Deletes the controls of a vertical drawing.
    void supprimerControlesVerticaux();
    void effacerImage();
    void legende_(const QString& suffixe);
    // What is wrong with the dendrogram's bytes, its classes against the
    // profiles' included; empty when it can be drawn.
    std::string defautArbre(const std::optional<std::string>& bytes) const;
    void placer(QWidget* w, int x, int y);
    void ajusterSurface();
    void trierBoite(QWidget* panneau, rirazuz::CleForme cle, bool croissant);
    void ecrireBoite(QTextEdit* boite, int arbre, const std::vector<rirazuz::M>& formes, const QColor& couleur);
    void choisirClassification(int c);
    void glisser(QWidget* image, QMouseEvent* e);

    std::optional<rirazuz::ClassesProfil> chaine_;
    std::string texteUceClassees_;
    std::vector<rirazuz::ArbreCDH> arbres_;
    rirazuz::DispositionHorizontale horizontale_;
    rirazuz::DispositionVerticale verticale_;
    int classifications_ = 1;
    bool impression_ = false;
    bool dommageDit_ = false;  // a damaged dendrogram is said once a view
    std::vector<CercleCDH> cercles_;
    std::vector<std::vector<rirazuz::M>> formesAffichees_;
    int hauteurBoites_ = 0;
    QTextEdit* boiteChoisie_ = nullptr;
    QPoint priseImage_{-1, -1};

    QScrollArea* defilement_ = nullptr;
    QWidget* surface_ = nullptr;
    ToileImage* Image = nullptr;
    ToileImage* Image1 = nullptr;
    ToileImage* legende = nullptr;
    EtiquetteCliquable* bout = nullptr;
    QLabel* Memo1 = nullptr;
    QLabel* Memo2 = nullptr;
    QLabel* Memo3 = nullptr;
    QWidget* SB = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Vertical1 = nullptr;
    QMenu* Affichage1 = nullptr;
    QMenu* CDH1 = nullptr;
    QAction* Enregistrersous1 = nullptr;
    QAction* Imprimer1 = nullptr;
    QAction* Exporterverslarchivegraphique1 = nullptr;
    QAction* Khi21 = nullptr;
    QAction* Effectif1 = nullptr;
    QAction* Typedeforme1 = nullptr;
    TForm21* Form21 = nullptr;
    TForm22* Form22 = nullptr;
    TForm23* Form23 = nullptr;
};

// The maker of the view, in place of the placeholder.
void enregistrerVueCDH(Session& session);
