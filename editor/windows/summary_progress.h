// The progress window "Edition en cours" (Tattente) shown while the summary
// of a report is written: its caption names the section being built.
#pragma once

#include "editor/core/report_summary_text.h"

#include <QDialog>

class QProgressBar;

class Tattente : public QDialog, public redigel::Progression {
    Q_OBJECT

public:
    explicit Tattente(QWidget* parent = nullptr);

    void montrer() override;
    void legende(const std::string& utf8) override;
    void avancer(int pas) override;
    void cacher() override;

private:
    QProgressBar* ProgressBar1 = nullptr;
};
