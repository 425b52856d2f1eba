// The significant absences view TForm8: for each class, the reduced forms
// and starred words whose absence from the class is significant, read from
// the anti-profile file "C2_ANTIP." + identifier. Its sort directions are
// shared by every absences window of the program's run.
#pragma once

#include "class_table_view.h"

class TForm8 : public VueTableClasses {
    Q_OBJECT

public:
    TForm8(Session& session, const DemandeVue& demande);

    int& sensTri(int colonne) override;
    // The directions shared by the absences windows (tests reset them).
    static std::array<int, 6>& sensPartages();

    void BitBtnClick(int colonne) override;

protected:
    void FormShow() override;
    void construireOnglets() override;
    std::string fichier() const override;
};

void enregistrerVueAbsences(Session& session);
