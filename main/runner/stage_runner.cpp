#include "stage_runner.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace runner {

namespace {

QStringList toQt(const std::vector<std::string>& args) {
    QStringList list;
    for (const std::string& a : args) list << QFile::decodeName(QByteArray::fromStdString(a));
    return list;
}

QString path(const std::string& p) { return QFile::decodeName(QByteArray::fromStdString(p)); }

}  // namespace

StageRunner::StageRunner(RunRequest request, QObject* parent)
    : StageRunner(std::move(request), Options{}, parent) {}

StageRunner::StageRunner(RunRequest request, Options options, QObject* parent)
    : QObject(parent), options_(options), engine_(std::move(request), &bridge_, options.engine) {
    timer_.setInterval(static_cast<int>(RunEngine::kPollInterval.count()));
    connect(&timer_, &QTimer::timeout, this, [this] {
        engine_.poll();
        if (engine_.finished()) timer_.stop();
    });
}

StageRunner::~StageRunner() = default;

void StageRunner::start() {
    engine_.start();
    if (!engine_.finished()) timer_.start();
}

void StageRunner::cancel() {
    engine_.cancel();
    if (engine_.finished()) timer_.stop();
}

void StageRunner::Bridge::stageStarted(const StageRow& row) {
    emit owner_.stageStarted(QString::fromUtf8(row.program.data(), static_cast<int>(row.program.size())),
                             owner_.operation_);
}

void StageRunner::Bridge::operationChanged(std::string_view oper) {
    owner_.operation_ = QString::fromUtf8(oper.data(), static_cast<int>(oper.size()));
    emit owner_.operationChanged(owner_.operation_);
}

void StageRunner::Bridge::progressChanged(int value, int maximum) {
    emit owner_.progressChanged(value, maximum);
}

void StageRunner::Bridge::statusFailure(const std::string& text) {
    emit owner_.statusFailure(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

void StageRunner::Bridge::runFinished(const RunOutcome& outcome) {
    owner_.timer_.stop();
    if (outcome.analyseOk && owner_.options_.startViewer)
        owner_.viewerStarted_ = startDetached(RirazuzStart(owner_.engine_.request().dossierBase));
    emit owner_.finished(outcome.analyseOk);
}

bool startDetached(const Command& command) {
    return QProcess::startDetached(path(command.program), toQt(command.args), path(command.workingFolder));
}

QProcess* startAttached(const Command& command, QObject* parent) {
    auto* process = new QProcess(parent);
    process->setWorkingDirectory(path(command.workingFolder));
    process->setProgram(path(command.program));
    process->setArguments(toQt(command.args));
    process->start();
    return process;
}

}  // namespace runner
