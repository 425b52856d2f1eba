// The significant presences view TForm7: for each class, the reduced forms
// and starred words whose presence in the class is significant, read from
// the class profile file "C2_PROFp." + identifier.
#pragma once

#include "class_table_view.h"

class TForm13;
class TZoom;

class TForm7 : public VueTableClasses {
    Q_OBJECT

public:
    TForm7(Session& session, const DemandeVue& demande);
    ~TForm7() override;

    int& sensTri(int colonne) override { return sensTri_[static_cast<std::size_t>(colonne)]; }

    // The state that the class concordance reads and sets.
    bool effacerConcordance = false;
    // The class concordance dialog, made at its first use.
    TForm13* dialogueConcordance() const { return Form13; }
    TZoom* zoom() const { return zoom_; }

    void BitBtn2Click() { BitBtnClick(1); }
    void Button2Click() { ButtonClick(1); }

public slots:
    void Concordanceparclasse1Click();
    void LoupeClick();

protected:
    void FormShow() override;
    void construireOnglets() override;
    std::string fichier() const override;

private:
    std::array<int, 6> sensTri_{};
    TForm13* Form13 = nullptr;
    TZoom* zoom_ = nullptr;
};

void enregistrerVuePresences(Session& session);
