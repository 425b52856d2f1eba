// The three windowed programs given "--help" or an option they do not know,
// as a user types them where there is no screen: each answers without Qt.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The defaults describe a run that never ended, so a field left unfilled cannot pass for a normal
// exit with status 0.
struct Sortie {
    bool fini = false;
    QProcess::ExitStatus fin = QProcess::CrashExit;
    int statut = -1;
    QString sortie;
    QString erreur;
};

// The program of the installation tree, run from a folder of no analysis,
// with no display of any kind.
Sortie lancer(const char* programme, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value such as "offscreen" inherited from the test's environment
    // would let a program start Qt without a screen and hide the dependence this test looks for.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QStringLiteral("/"));
    // TAVELOR_PROG_DIR must be set, since std::string cannot be built from a null pointer.
    p.start(QString::fromStdString(std::string(std::getenv("TAVELOR_PROG_DIR")) + "/" + programme), arguments);
    Sortie s;
    // False after 60 s, or when the program could not be started; the other fields mean something
    // only when this is true, so the test asserts it first.
    s.fini = p.waitForFinished(60000);
    if (!s.fini) p.kill();
    s.fin = p.exitStatus();
    s.statut = p.exitCode();
    s.sortie = QString::fromUtf8(p.readAllStandardOutput());
    s.erreur = QString::fromUtf8(p.readAllStandardError());
    return s;
}

TEST(ProgramOptions, HelpAndAnUnknownOptionNeedNoDisplay) {
    // Status 0 goes with a null refus, 2 with a refusal. In {"-style", "Fusion", "--bogus"} the
    // refusal must name "--bogus": Qt's own option and its value are passed over.
    const struct {
        const char* programme;
        QStringList arguments;
        int statut;
        const char* refus;  // nullptr: the use goes to the standard output
    } cases[] = {
        {"Tavelor", {"--help"}, 0, nullptr},
        {"Tavelor", {"-h"}, 0, nullptr},
        {"Tavelor", {"--aide"}, 2, "Tavelor : option inconnue « --aide »"},
        {"Tavelor", {"-style", "Fusion", "--bogus"}, 2, "Tavelor : option inconnue « --bogus »"},
        {"Rirazuz", {"--help"}, 0, nullptr},
        {"Rirazuz", {"--aide"}, 2, "Rirazuz : option inconnue « --aide »"},
        {"Rirazuz", {"Init.txt"}, 2, "Rirazuz : option inconnue « Init.txt »"},
        {"Redigel", {"--help"}, 0, nullptr},
        {"Redigel", {"-style", "Fusion", "-h"}, 0, nullptr},
        {"Redigel", {"--aide"}, 2, "Redigel : option inconnue « --aide »"},
        {"Redigel", {"-x", "corpus.txt"}, 2, "Redigel : option inconnue « -x »"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.programme) + " " + c.arguments.join(QLatin1Char(' ')).toStdString());
        const Sortie s = lancer(c.programme, c.arguments);
        ASSERT_TRUE(s.fini);
        // Checked beside the status because an exit code is valid only after a normal exit.
        EXPECT_EQ(s.fin, QProcess::NormalExit);
        EXPECT_EQ(s.statut, c.statut);
        // For "Redigel" this gives "Utilisation : Redigel [--help]", which opens the help and
        // follows a refusal.
        const QString utilisation = QStringLiteral("Utilisation : %1 [--help]").arg(QString::fromLatin1(c.programme));
        if (!c.refus) {
            EXPECT_TRUE(s.sortie.startsWith(utilisation)) << s.sortie.toStdString();
            EXPECT_TRUE(s.sortie.contains(QString::fromUtf8("-h, --help   affiche cette aide et s'arrête")));
            EXPECT_TRUE(s.erreur.isEmpty()) << s.erreur.toStdString();
        } else {
            EXPECT_TRUE(s.sortie.isEmpty()) << s.sortie.toStdString();
            // The refusal line, an empty line, then the use; startsWith leaves the text after that
            // free.
            EXPECT_TRUE(s.erreur.startsWith(QString::fromUtf8(c.refus) + QStringLiteral("\n\n") + utilisation))
                << s.erreur.toStdString();
        }
    }
}

}  // namespace
