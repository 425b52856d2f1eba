#include "stages/a/a2/a23_stage.h"

#include "stages/a/a2/a2_files.h"
#include "stages/a/a2/a2_record.h"
#include "stages/common/stage.h"
#include "platform/files.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/common/stage.h"

namespace a23 {

using a2::pad;

namespace {

constexpr int kDic3 = 1, kSu = 2, kDico = 3, kDic4 = 4;

int read_type(const std::string& line) {
    int type = 0;
    io::read_internal(line, "(2x,i4)", type);
    return type;
}

}  // namespace

char recoded_type(char type, char key) {
    if (type == ' ' || type == 'a' || type == 'r' || type == 's' || type == 'z') return type;
    if (key >= '0' && key <= '9') return 'r';
    if (key == 'Z') return 'z';
    return ' ';
}

std::vector<std::string> sort_dictionary(const std::vector<std::string>& lines, const SortOptions& options,
                                         long& marked) {
    std::vector<std::string> heads, raws;
    for (const std::string& line : lines) {
        if (a2::is_blank(line)) continue;
        if (heads.size() >= static_cast<size_t>(kMaxDico)) tvr::stop("### A2: TRIDICO : DICO TROP GRAND!");
        std::string head = a2::cols(line, 1, 36);
        if (options.recode) head[10] = recoded_type(head[10], head[14]);
        heads.push_back(std::move(head));
        raws.push_back(a2::cols(line, 37, 66));
    }
    std::vector<int> order = tvr::S_TRI(std::span<const std::string>(heads), 11, 36, true);
    std::vector<std::string> out;
    out.reserve(order.size());
    for (int i : order) {
        std::string head = heads[i];
        const std::string& raw = raws[i];
        long frequency = 0;
        if (!a2::read_int(head.substr(5, 5), frequency))
            tvr::stop("### A2: TRIDICO : erreur de lecture dans A2_DICO");
        if (options.marking && head[10] == 'a' && frequency > options.mean && frequency > options.threshold) {
            ++marked;
            head[14] = 'X';
            head.replace(16, 20, raw.substr(0, 20));
        }
        out.push_back(head + raw.substr(0, a2::word_length(raw)) + " ");
    }
    return out;
}

std::vector<std::string> contract(const std::vector<std::string>& dic4) {
    if (dic4.empty()) {
        io::write(io::Console, "(a)", "Erreur de lecture sur le fichier nl 3 :");
        tvr::stop("### A2: Erreur lecture sur le fichier nl 3");
    }
    std::vector<std::string> out;
    out.reserve(dic4.size());
    std::string before = pad("", 20);
    for (size_t i = 0; i < dic4.size(); ++i) {
        const std::string& line = dic4[i];
        std::string head = a2::cols(line, 1, 16);
        std::string reduced = a2::cols(line, 17, 36);
        std::string tail = a2::cols(line, 37, 67);
        bool lone = reduced != before && (i + 1 == dic4.size() || reduced != a2::cols(dic4[i + 1], 17, 36));
        if (head[10] == 'a' && lone) reduced = tail.substr(0, 20);
        out.push_back(head + reduced + tail.substr(0, a2::word_length(tail)) + " ");
        before = reduced;
    }
    return out;
}

ReducTables load_suffix_list(const std::string& path) {
    ReducTables r;
    LEC_SU(a2::read_lines(kSu, path), r);
    return r;
}

void REDUC(tvr::StageContext& ctx) {
    const tvr::ParLine& par = ctx.par();
    if (par.corpus_len < 1) ctx.stop("### A2: Erreur / nom du Dossier");
    const std::string folder = par.corpus_folder();
    if (io::exists(folder + "DICIN")) return;
    io::write(io::Console, "(a)", " ");
    io::write(io::Console, "(a)", "--->  Réduction des formes non reconnues ");
    io::write(io::Console, "(a)", " ");
    const int type = read_type(par.line);
    io::write_list(io::Console, "* Type de réduction : ", type);
    if (type <= 2) return;
    io::write(io::Console, "(a)", " ");
    const std::string dic3 = folder + "A2_dic3";
    if (!io::exists(dic3)) {
        io::write(io::Console, "(a)", "Le fichier est introuvable!");
        io::write(io::Console, "(a)", dic3);
        ctx.stop("### A2: A2_dic3 est introuvable!");
    }
    io::write(io::Console, "(a)", "*** Nom du dictionnaire traité ?");
    io::write(io::Console, "(a)", " ");
    io::write(io::Console, "(a)", pad(dic3, 120));
    io::write(io::Console, "(a)", "* REDUC : réduction des formes à leur racine       *");
    io::write(io::Console, "(a)", "*         ( DICO -> DICO1 )                        *");
    io::write(io::Console, "(a)", " ");
    std::vector<std::string> records = a2::read_lines(kDic3, dic3);
    std::string su = folder + "TVR_SU";
    if (io::exists(su)) {
        io::write(io::Console, "(a,a)", "A1 : lecture de ", su);
    } else {
        su = a2::set_path("TVR_SU");
        io::write(io::Console, "(a,a)", "A1 : lecture de ", su);
        if (!io::exists(su)) ctx.stop("### A2: Fichier TVR_SU introuvable!");
    }
    ReducTables tables = load_suffix_list(su);
    io::write(io::Console, "(a)", "Fin de la lecture des suffixes!");
    a2::write_lines(kDico, folder + "A2_DICO", reduce_dictionary(records, tables));
}

void TRIDICO(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", "* Appel de TRIDICO *");
    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    const std::string dico = folder + "A2_DICO";
    if (!io::exists(dico)) ctx.stop("### A2: A2_DICO est introuvable!");
    const bool dicin = io::exists(folder + "DICIN");
    int type = 0, coefficient = 0;
    io::read_internal(par.line, "(2x,2i4)", type, coefficient);
    coefficient = std::abs(coefficient);
    io::write(io::Console, "(a)", "* Type de réduction et type de sélection des formes :");
    io::write_list(io::Console, type, coefficient);
    io::write(io::Console, "(a)", " ");
    SortOptions first;
    first.recode = true;
    first.marking = coefficient > 0 && type == 3;
    if (first.marking) {
        io::write(io::Console, "(a)", "  Marquage des mots de type \"a\" trop fréquents :");
        io::write_list(io::Console, "  Coefficient multiplicatif de la moyenne = ", coefficient);
    }
    const std::string result = folder + (type == 3 && !dicin ? "A2_dic4" : "A2_DICO");
    int occurrences = 0, mean = 0;
    io::read_internal(ctx.fetch("$A20"), "(4x,I8)", occurrences);
    io::read_internal(ctx.fetch("$A22"), "(4x,I6)", mean);
    io::write(io::Console, "(a)", " ");
    io::write_list(io::Console, "* Nombre d'occurrences       :", occurrences);
    io::write_list(io::Console, "* Fréquence moyenne d'un mot :", mean);
    io::write(io::Console, "(a)", " ");
    first.mean = mean;
    first.threshold = static_cast<long>(mean) * coefficient;

    std::vector<std::string> lines = a2::read_lines(kDico, dico);
    io::write_list(io::Console, " Premier tri ; Nombre de mots :", static_cast<int>(lines.size()));
    long marked = 0;
    std::vector<std::string> sorted = sort_dictionary(lines, first, marked);
    io::write(io::Console, "(a)", "Fin du premier tri");
    io::write(io::Console, "(a)", " ");
    a2::write_lines(kDico, dico, sorted);
    if (marked > 0) io::write_list(io::Console, "Nombre de mots marqués \"X\" :", marked);
    std::string none;
    tvr::S_VAL("  ", none, 0);
    io::write(tvr::units::kTrace, "(9H$A28CLE: ,a)", std::string(marked > 0 ? "$X" : "$"));
    io::endfile(tvr::units::kTrace);
    io::close(tvr::units::kTrace);
    io::write(io::Console, "(a)", " ");
    if (type <= 2) {
        io::write(io::Console, "(a)", "Fin de TRIDICO (llt=.true.)");
        return;
    }
    io::write_list(io::Console, "ifi = ", result == dico ? 1 : 3);
    io::write_list(io::Console, "Deuxieme Tri : nombre de mots :", static_cast<int>(sorted.size()));
    long none_marked = 0;
    std::vector<std::string> again = sort_dictionary(sorted, SortOptions{}, none_marked);
    io::write(io::Console, "(a)", "Fin du deuxième tri");
    a2::write_lines(kDic4, result, again);
    io::write(io::Console, "(a)", "FIN de TRIDICO");
}

void CONTRAC(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", "* APPEL DE CONTRAC *");
    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    if (io::exists(folder + "DICIN") || read_type(par.line) != 3) return;
    const std::string dic4 = folder + "A2_dic4";
    std::vector<std::string> lines =
        io::exists(dic4) ? a2::read_lines(kDic4, dic4) : std::vector<std::string>{};
    a2::write_lines(kDico, folder + "A2_DICO", contract(lines));
}

void DEL_DIC(tvr::StageContext& ctx) {
    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    io::write(io::Console, "(a,a)", "DELETE : ", folder);
    if (par.corpus_len <= 0) ctx.stop("### ERREUR DANS LE NOM DU DOSSIER");
    for (int k = 1; k <= 4; ++k) {
        std::string name = folder + io::format("(6HA2_dic,i1)", k);
        if (io::exists(name)) fsx::remove(name);
    }
}

void work(tvr::StageContext& ctx) {
    REDUC(ctx);
    TRIDICO(ctx);
    CONTRAC(ctx);
    DEL_DIC(ctx);
}

}  // namespace a23
