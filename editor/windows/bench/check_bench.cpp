// Times the check of a large corpus:
// `redigel_check_bench CORPUS [MEGABYTES [TVR_CDB]]` repeats CORPUS up to
// MEGABYTES (10 by default), puts it in a text document as the text area
// holds it, then times the text taken from the document (as the window
// takes it: as it will be saved), its bytes for the checker, and the check
// with its lists, which counts the segments as the segmentation stage does
// when given the stage's character table TVR_CDB (as "Vérification des
// données..." does). Each figure is the best of five runs.
#include "bench_corpus.h"
#include "editor/core/corpus_lists.h"
#include "editor/windows/rich_text.h"
#include "platform/cp1252.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    const auto corpus = readBenchCorpus(argc, argv, "redigel_check_bench");
    if (!corpus) return 2;
    std::optional<a1::CharTable> table;
    std::optional<a1::CodingTables> coding;
    if (argc > 3) {
        table = a1::load_cdb(argv[3]);
        if (!table) {
            std::fprintf(stderr, "cannot read %s\n", argv[3]);
            return 2;
        }
        // The coding tables beside it, as the editor's check reads them.
        const std::string cdb = argv[3];
        const std::string folder = cdb.substr(0, cdb.find_last_of('/') + 1);
        coding =
            a1::load_coding(folder + std::string(a1::files::kCod), folder + std::string(a1::files::kLoc));
    }
    QGuiApplication app(argc, argv);
    std::string octets;
    while (octets.size() < corpus->megabytes * 1024 * 1024) octets += corpus->slice;
    const cp1252::DecodedText decode = cp1252::decode_outside_text(octets);
    QTextDocument document;
    document.setPlainText(QString::fromStdString(cp1252::to_utf8(decode.text)));
    std::printf("corpus: %zu bytes, %d lines\n", octets.size(), document.blockCount());

    qint64 texte = 1 << 30, conversion = 1 << 30, verification = 1 << 30;
    std::size_t erreurs = 0, lignes = 0, mots = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        std::vector<std::size_t> sautes;
        const QString plain = documentPlainText(document, &sautes);
        texte = std::min(texte, t.nsecsElapsed());
        t.restart();
        const redigel::TexteVerifie v(std::u16string_view(reinterpret_cast<const char16_t*>(plain.utf16()),
                                                          static_cast<std::size_t>(plain.size())),
                                      sautes);
        conversion = std::min(conversion, t.nsecsElapsed());
        t.restart();
        const redigel::ListesCorpus l =
            redigel::VerifierCorpus(v.octets(), table ? &*table : nullptr, coding ? &*coding : nullptr);
        verification = std::min(verification, t.nsecsElapsed());
        erreurs = l.erreurs.size();
        lignes = l.lignesEtoilees.size();
        mots = l.motsEtoiles.size();
    }
    std::printf("errors %zu, starred lines %zu, distinct starred words %zu%s\n", erreurs, lignes, mots,
                table ? ", segments counted" : "");
    std::printf("text of the document  %8.1f ms\n", texte / 1e6);
    std::printf("bytes for the checker %8.1f ms\n", conversion / 1e6);
    std::printf("check and lists       %8.1f ms\n", verification / 1e6);
    std::printf("total                 %8.1f ms\n", (texte + conversion + verification) / 1e6);
    return 0;
}
