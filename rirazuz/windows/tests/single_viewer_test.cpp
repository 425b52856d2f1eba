// One viewer per user and program folder, with the real program started as
// the main program starts it: two starts at the same moment, a viewer
// stopped while later starts come, a viewer killed. Whatever the timing,
// one viewer stays, and every later start hands over to it and ends.
#include "viewer_testing.h"

#include "rirazuz/windows/shell/single_viewer.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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
    std::unique_ptr<QProcess> lancer() {
        auto p = std::make_unique<QProcess>();
        p->setWorkingDirectory(QString::fromStdString(prog));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime_));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QString::fromStdString(std::string(std::getenv("TAVELOR_PROG_DIR")) + "/Rirazuz"), {});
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

}  // namespace
