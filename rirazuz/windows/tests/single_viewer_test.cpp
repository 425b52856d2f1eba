// One viewer per user and program folder, with the real program started as
// the main program starts it: two starts at the same moment, a viewer
// stopped while later starts come, a viewer killed. Whatever the timing,
// one viewer stays, and every later start hands over to it and ends.
#include "viewer_testing.h"

#include "rirazuz/windows/shell/single_viewer.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"

#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

class UneVisionneuse : public Visionneuse {
protected:
    void SetUp() override {
        Visionneuse::SetUp();
        init("121", "d");
        runtime_ = tmp.path("runtime");
        std::filesystem::create_directories(runtime_);
        ::chmod(runtime_.c_str(), 0700);
    }

    // The program started from the program folder, headless, with its own
    // runtime folder.
    std::unique_ptr<QProcess> lancer(const QStringList& arguments = {}, bool sortiesLues = false,
                                     const QByteArray& initDeLaFenetre = {}) {
        auto p = std::make_unique<QProcess>();
        p->setWorkingDirectory(QString::fromStdString(prog));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // As a window of the main program gives it its own "Init.txt".
        if (!initDeLaFenetre.isEmpty())
            env.insert(QString::fromLatin1(tvr::protocol::kInitOfTheStart.data()),
                       QString::fromLatin1(initDeLaFenetre.toHex()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime_));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(sortiesLues ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        p->start(QString::fromStdString(std::string(std::getenv("TAVELOR_PROG_DIR")) + "/Rirazuz"), arguments);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // Whether the start ended well within `delai`: it handed over.
    static bool confie(QProcess& p, std::chrono::milliseconds delai = 60s) {
        if (p.state() != QProcess::NotRunning && !p.waitForFinished(static_cast<int>(delai.count()))) return false;
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Still running after `delai`.
    static bool tourne(QProcess& p, std::chrono::milliseconds delai = 1500ms) {
        return !p.waitForFinished(static_cast<int>(delai.count())) && p.state() == QProcess::Running;
    }

    // Waits until a viewer holds the lock of the program folder; false
    // when none does within a minute.
    bool verrouPris() const {
        const std::string verrou = VisionneuseUnique::cheminSocket(QString::fromStdString(runtime_),
                                                                   QString::fromStdString(prog))
                                       .toStdString() +
                                   ".verrou";
        for (const auto fin = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < fin;
             std::this_thread::sleep_for(50ms)) {
            const int fd = ::open(verrou.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0) continue;
            const bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            ::close(fd);
            if (!libre) return true;
        }
        return false;
    }

    static void signaler(QProcess& p, int signal) { ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), signal), 0); }

    std::string runtime_;
};

// Two starts at the same moment, again and again: one ends, having handed
// over to the other, which a third start then reaches.
TEST_F(UneVisionneuse, TwoStartsAtTheSameMomentLeaveOneViewer) {
    for (int tour = 0; tour < 3; ++tour) {
        SCOPED_TRACE(tour);
        auto a = lancer();
        auto b = lancer();
        // Whichever took the lock stays; the other hands over and ends.
        const auto fin = std::chrono::steady_clock::now() + 60s;
        while (a->state() == QProcess::Running && b->state() == QProcess::Running &&
               std::chrono::steady_clock::now() < fin) {
            a->waitForFinished(50);
            b->waitForFinished(50);
        }
        QProcess& fini = a->state() == QProcess::Running ? *b : *a;
        QProcess& reste = &fini == a.get() ? *b : *a;
        ASSERT_TRUE(confie(fini, 0ms)) << "neither start ended, or one failed";
        EXPECT_TRUE(tourne(reste));
        auto c = lancer();
        EXPECT_TRUE(confie(*c));
        EXPECT_TRUE(tourne(reste, 200ms));
        signaler(reste, SIGKILL);
        reste.waitForFinished(10000);
    }
}

// A viewer stopped (or too busy to answer) when a later start comes: the
// start waits for it, however long, and hands over as it resumes; later
// starts still reach it. Killed, it leaves its lock and its socket: the
// next start is the viewer.
TEST_F(UneVisionneuse, AStoppedViewerStaysTheOneAndADeadOneIsReplaced) {
    auto premiere = lancer();
    ASSERT_TRUE(verrouPris());
    {
        // Once a start has handed over to it, it listens.
        auto b = lancer();
        ASSERT_TRUE(confie(*b));
    }
    signaler(*premiere, SIGSTOP);
    auto tardive = lancer();
    // Three seconds without an answer: the later start neither ends nor
    // takes the viewer's place.
    EXPECT_TRUE(tourne(*tardive, 3000ms));
    signaler(*premiere, SIGCONT);
    EXPECT_TRUE(confie(*tardive));
    auto encore = lancer();
    EXPECT_TRUE(confie(*encore));
    EXPECT_TRUE(tourne(*premiere, 200ms));

    // Stopped again, then killed while a start waits for it: the start
    // takes the lock left free and is the viewer.
    signaler(*premiere, SIGSTOP);
    auto remplacante = lancer();
    EXPECT_TRUE(tourne(*remplacante, 1000ms));
    signaler(*premiere, SIGKILL);
    premiere->waitForFinished(10000);
    EXPECT_TRUE(tourne(*remplacante));
    auto apres = lancer();
    EXPECT_TRUE(confie(*apres));
    EXPECT_TRUE(tourne(*remplacante, 200ms));
    signaler(*remplacante, SIGKILL);
    remplacante->waitForFinished(10000);
}

// "--help" prints the use and ends; an option that the viewer does not know
// is refused with the use. Neither start reaches the running viewer (which
// would close its treatment to open the one "Init.txt" names), nor takes
// its place; a plain start still does reach it.
TEST_F(UneVisionneuse, HelpAndUnknownOptionsTouchNoRunningViewer) {
    VisionneuseUnique unique(VisionneuseUnique::cheminSocket(QString::fromStdString(runtime_),
                                                            QString::fromStdString(prog)));
    ASSERT_TRUE(unique.ecouter());
    int remises = 0;
    QObject::connect(&unique, &VisionneuseUnique::demarrageConfie, [&] { ++remises; });
    const auto attendre = [](QProcess& p) {
        for (const auto fin = std::chrono::steady_clock::now() + 60s;
             p.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < fin;) {
            QCoreApplication::processEvents();
            p.waitForFinished(20);
        }
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(20ms);
        }
    };
    const QString utilisation = u8("Utilisation : Rirazuz [--help]");
    struct Case {
        QStringList arguments;
        int code;
        const char* erreur;  // empty: the use goes to the standard output
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, ""},
        {{QStringLiteral("-h")}, 0, ""},
        {{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--help")}, 0, ""},
        {{QStringLiteral("--aide")}, 2, "Rirazuz : option inconnue « --aide »"},
        {{QStringLiteral("Init.txt")}, 2, "Rirazuz : option inconnue « Init.txt »"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        auto p = lancer(c.arguments, true);
        attendre(*p);
        ASSERT_EQ(p->state(), QProcess::NotRunning);
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), c.code);
        const QString sortie = QString::fromUtf8(p->readAllStandardOutput());
        const QString erreur = QString::fromUtf8(p->readAllStandardError());
        if (*c.erreur == '\0') {
            EXPECT_TRUE(sortie.startsWith(utilisation)) << sortie.toStdString();
            EXPECT_TRUE(sortie.contains(u8("-h, --help"))) << sortie.toStdString();
            EXPECT_TRUE(erreur.isEmpty()) << erreur.toStdString();
        } else {
            EXPECT_TRUE(sortie.isEmpty()) << sortie.toStdString();
            EXPECT_TRUE(erreur.startsWith(u8(c.erreur))) << erreur.toStdString();
            EXPECT_TRUE(erreur.contains(utilisation)) << erreur.toStdString();
        }
        EXPECT_EQ(remises, 0);
    }
    auto demarrage = lancer();
    attendre(*demarrage);
    EXPECT_EQ(demarrage->exitCode(), 0);
    EXPECT_EQ(remises, 1);
}

// Two windows of the main program start viewers at the same moment, while
// "Init.txt" holds what a third one wrote: each start hands the running
// viewer its own window's lines, never the file's.
TEST_F(UneVisionneuse, EachStartHandsOverItsOwnWindowsAnalysis) {
    VisionneuseUnique unique(VisionneuseUnique::cheminSocket(QString::fromStdString(runtime_),
                                                            QString::fromStdString(prog)));
    ASSERT_TRUE(unique.ecouter());
    QList<QByteArray> recus;
    QObject::connect(&unique, &VisionneuseUnique::demarrageConfie,
                     [&](const QByteArray& init) { recus.append(init); });
    const QByteArray x = "/analyses/enqx/\r\n121\r\nd\r\nenqx.txt\r\n/prog/enqx.pl\r\n";
    const QByteArray y = "/analyses/enqy/\r\n121\r\nd\r\nenqy.txt\r\n/prog/enqy.pl\r\n";
    auto premier = lancer({}, false, x);
    auto second = lancer({}, false, y);
    for (const auto fin = std::chrono::steady_clock::now() + 60s;
         recus.size() < 2 && std::chrono::steady_clock::now() < fin;) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(confie(*premier));
    EXPECT_TRUE(confie(*second));
    ASSERT_EQ(recus.size(), 2);
    EXPECT_TRUE((recus[0] == x && recus[1] == y) || (recus[0] == y && recus[1] == x));
    // A start of no window (by hand) reads the file, as before.
    auto main = lancer();
    for (const auto fin = std::chrono::steady_clock::now() + 60s;
         recus.size() < 3 && std::chrono::steady_clock::now() < fin;) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(confie(*main));
    ASSERT_EQ(recus.size(), 3);
    EXPECT_TRUE(recus[2].isEmpty());
}

// In one process, as the tests of the windows use it: the lock is taken by
// the first to listen; another cannot listen while it holds it, nor remove
// its socket; once it goes, the other can.
TEST_F(UneVisionneuse, OnlyTheLockHolderListens) {
    const QString chemin = VisionneuseUnique::cheminSocket(QString::fromStdString(runtime_),
                                                          QString::fromStdString(prog));
    auto premiere = std::make_unique<VisionneuseUnique>(chemin);
    ASSERT_TRUE(premiere->ecouter());
    VisionneuseUnique seconde(chemin);
    EXPECT_FALSE(seconde.ecouter());
    EXPECT_TRUE(QFile::exists(chemin)) << "the socket of the one that listens stays";
    premiere.reset();
    EXPECT_TRUE(seconde.ecouter());
}

// The viewer started while a run holds the analysis (its corpus folder
// locked, its mark naming the stage under way) says that a run is going on.
// The run ends; a later start (the program itself) hands over while that
// box still waits for its answer, and ends. Answered, the box gives way to
// that start: the viewer offers what it names, or, after a run that did
// not end well, says so and ends as a new viewer would.
TEST_F(UneVisionneuse, AStartThatComesWhileABoxWaitsIsServedOnceItIsAnswered) {
    struct Case {
        const char* nom;
        bool finBonne;          // the run ended well: its mark is gone
        const char* secondeBoite;  // the box of the start served, when there is one
    };
    const Case cases[] = {
        {"the run ends well", true, nullptr},
        {"the run is killed", false, "interrompue pendant l'étape B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        init("121", "d");
        // The run: the corpus folder held and marked.
        const int run = tvr::run_mark::holdAnalysis(corpus);
        ASSERT_GE(run, 0);
        std::ofstream(corpus + "Tvr_incomplet", std::ios::binary) << "Tvr_B2\r\n";

        // This process is the viewer; its boxes are real ones, answered by
        // a click on their button.
        VisionneuseUnique unique(VisionneuseUnique::cheminSocket(QString::fromStdString(runtime_),
                                                                QString::fromStdString(prog)));
        ASSERT_TRUE(unique.ecouter());
        QObject::connect(&unique, &VisionneuseUnique::demarrageConfie, [this] {
            if (fenetre) fenetre->demarrageConfie();
        });
        installerDialogs(nullptr);
        QStringList boites;
        QStringList titres;
        std::unique_ptr<QProcess> seconde;
        bool remise = false;
        QPointer<QMessageBox> derniere;
        QTimer pilote;
        QObject::connect(&pilote, &QTimer::timeout, [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!boite || !boite->isVisible()) return;
            if (boite != derniere) {
                derniere = boite;
                boites << boite->text();
                titres << boite->windowTitle();
            }
            if (boites.size() == 1 && !seconde) {
                // The run ends, then the viewer is started again.
                ::close(run);
                if (c.finBonne) std::filesystem::remove(corpus + "Tvr_incomplet");
                seconde = lancer();
                return;
            }
            if (boites.size() == 1 && !remise) {
                // The box waits until that start has handed over and ended.
                if (seconde->state() != QProcess::NotRunning) return;
                remise = true;
            }
            QTest::mouseClick(boite->button(QMessageBox::Ok), Qt::LeftButton);
        });
        pilote.start(50);
        demarrer();
        // The start served, or the viewer ended.
        const auto fin = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < fin && fenetre->isVisible() &&
               !(liste() && liste()->isVisible()))
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        // And nothing changes after it.
        for (const auto apres = std::chrono::steady_clock::now() + 1s; std::chrono::steady_clock::now() < apres;)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        pilote.stop();
        installerDialogs(&dialogues);

        ASSERT_TRUE(seconde);
        EXPECT_TRUE(confie(*seconde, 0ms)) << "the later start did not hand over";
        ASSERT_GE(boites.size(), 1);
        EXPECT_EQ(titres[0], u8("Analyse en cours"));
        EXPECT_TRUE(boites[0].startsWith(u8("Une analyse de ce corpus est en cours"))) << boites[0].toStdString();
        EXPECT_FALSE(boites[0].contains(u8("interrompue"))) << boites[0].toStdString();
        if (c.secondeBoite) {
            ASSERT_EQ(boites.size(), 2) << boites.join(" | ").toStdString();
            EXPECT_TRUE(boites[1].contains(u8(c.secondeBoite))) << boites[1].toStdString();
            EXPECT_FALSE(fenetre->isVisible());
        } else {
            EXPECT_EQ(boites.size(), 1) << boites.join(" | ").toStdString();
            EXPECT_TRUE(fenetre->isVisible());
            ASSERT_TRUE(liste() && liste()->isVisible());
            EXPECT_EQ(colonne(0), std::vector<std::string>{"1.2.1"});
            // "&Ok" opens it.
            QTest::mouseClick(findControl<QPushButton>(liste(), "Button1"), Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_TRUE(session->ouvert);
            EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Traitement 121"));
        }
        TearDown();
        std::filesystem::remove(corpus + "Tvr_incomplet");
    }
}

}  // namespace
