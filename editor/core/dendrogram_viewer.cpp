#include "dendrogram_viewer.h"

#include "platform/files.h"
#include "platform/process.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace redigel {

namespace {

// A folder only this start uses, removed when the program has ended.
class DossierPrive {
public:
    DossierPrive() {
        std::error_code ec;
        std::string modele = (std::filesystem::temp_directory_path(ec) / "ramivue-XXXXXX").string();
        if (ec) modele = "/tmp/ramivue-XXXXXX";
        if (::mkdtemp(modele.data())) chemin_ = modele;
    }
    ~DossierPrive() {
        std::error_code ec;
        if (!chemin_.empty()) std::filesystem::remove_all(chemin_, ec);
    }
    DossierPrive(const DossierPrive&) = delete;
    DossierPrive& operator=(const DossierPrive&) = delete;
    const std::string& chemin() const { return chemin_; }

private:
    std::string chemin_;
};

}  // namespace

std::string dossierDuRapport(std::string_view cheminRapport) {
    const std::size_t p = cheminRapport.find_last_of("\\/");
    return p == std::string_view::npos ? std::string() : std::string(cheminRapport.substr(0, p + 1));
}

DemarrageRamivue VisualiserDendrogrammes(const std::string& cheminRapport, const std::string& dossierProgrammes) {
    DemarrageRamivue r;
    if (cheminRapport.empty()) return r;

    r.programme = fsx::resolve(fsx::join(dossierProgrammes, kRamivue));
    if (dossierProgrammes.empty() || !fsx::is_file(r.programme) || ::access(r.programme.c_str(), X_OK) != 0) {
        r.etat = DemarrageRamivue::Absent;
        return r;
    }

    // The program runs in another folder: a relative report path is made
    // whole first, so that it still names the same folder there.
    // A report named without a folder lies in the current folder.
    std::string dossier = dossierDuRapport(cheminRapport);
    if (dossier.empty()) dossier = "./";
    if (dossier.front() != '/' && dossier.find('\\') == std::string::npos) {
        std::error_code ec;
        const std::filesystem::path absolu = std::filesystem::absolute(dossier, ec).lexically_normal();
        if (!ec) dossier = absolu.string();
    }

    DossierPrive travail;
    if (travail.chemin().empty() || !fsx::replace_file(fsx::join(travail.chemin(), kInitRamivue), dossier)) {
        r.etat = DemarrageRamivue::EchecInit;
        r.detail = travail.chemin();
        return r;
    }
    proc::Process programme;
    if (!programme.start(r.programme, {}, travail.chemin())) {
        r.etat = DemarrageRamivue::EchecDemarrage;
        r.detail = programme.error();
        return r;
    }
    programme.wait();
    r.etat = DemarrageRamivue::Termine;
    return r;
}

}  // namespace redigel
