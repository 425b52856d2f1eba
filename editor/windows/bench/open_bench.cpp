// Times the opening of a large corpus in the editor, from the command line
// to the text shown: `redigel_open_bench CORPUS [MEGABYTES]` repeats CORPUS
// up to MEGABYTES (10 by default) into a temporary file, then starts the
// main window on it as Tavelor does, and prints the time until the first
// paint of the text is done.
#include "bench_corpus.h"
#include "editor/windows/main_window.h"
#include "editor/windows/session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    const auto corpus = readBenchCorpus(argc, argv, "redigel_open_bench");
    if (!corpus) return 2;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("grand_corpus.txt")).toStdString();
    {
        std::ofstream out(path, std::ios::binary);
        std::size_t written = 0;
        while (written < corpus->megabytes * 1024 * 1024) {
            out << corpus->slice;
            written += corpus->slice.size();
        }
        std::printf("corpus: %zu bytes\n", written);
    }

    QElapsedTimer timer;
    timer.start();
    RedigelSession session({path}, QCoreApplication::applicationDirPath());
    TMainForm window(session);
    const qint64 made = timer.elapsed();
    window.resize(1280, 900);
    // Showing the window hands it the command line, which loads the corpus.
    window.show();
    auto* text = window.findChild<QTextEdit*>(QStringLiteral("RichEdit1"));
    while (text->document()->isEmpty()) QApplication::processEvents();
    const qint64 loaded = timer.elapsed();
    window.grab();  // the first paint of the window with its text
    QApplication::processEvents();
    const qint64 shown = timer.elapsed();
    std::printf("lines: %d\nwindow made: %lld ms\nloaded: %lld ms\nshown: %lld ms\n",
                text->document()->blockCount(), static_cast<long long>(made), static_cast<long long>(loaded),
                static_cast<long long>(shown));
    return 0;
}
