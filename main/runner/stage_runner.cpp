#include "stage_runner.h"

#include "treatments.h"

#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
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
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &StageRunner::step);
}

StageRunner::~StageRunner() { disarm(); }

void StageRunner::start() {
    engine_.start();
    arm();
}

void StageRunner::cancel() {
    // The engine may end the stage and close its descriptor right away.
    disarm();
    engine_.cancel();
    // Called from within the engine (a slot of its signals), the cancel is
    // acted on at the next look.
    arm();
}

void StageRunner::step() {
    // Nothing fires while the engine looks: an observer may run a nested
    // event loop (a modal message box).
    disarm();
    engine_.poll();
    arm();
}

void StageRunner::disarm() {
    timer_.stop();
    if (stageEnd_) {
        // The engine closes the descriptor once the stage is reaped: the
        // notifier lets go of it first.
        stageEnd_->setEnabled(false);
        stageEnd_->deleteLater();
        stageEnd_ = nullptr;
    }
}

void StageRunner::arm() {
    disarm();
    // Within the engine's own call the caller arms once it returns.
    if (!engine_.started() || engine_.finished() || engine_.busy()) return;
    const RunEngine::Wait w = engine_.nextWait();
    if (w.handle >= 0) {
        stageEnd_ = new QSocketNotifier(w.handle, QSocketNotifier::Read, this);
        connect(stageEnd_, &QSocketNotifier::activated, this, &StageRunner::step);
    }
    if (w.timeout) timer_.start(static_cast<int>(std::min<long long>(w.timeout->count(), 1 << 30)));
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
    owner_.disarm();
    if (outcome.analyseOk && owner_.options_.startViewer)
        owner_.viewerStarted_ = startDetached(RirazuzStart(
            owner_.engine_.request().dossierBase,
            owner_.engine_.request().handOverToViewer ? TexteInit(planOfItsIdentifier(owner_.engine_.request().plan))
                                                      : std::string()));
    emit owner_.finished(outcome.analyseOk);
}

bool startDetached(const Command& command) {
    if (command.environment.empty())
        return QProcess::startDetached(path(command.program), toQt(command.args), path(command.workingFolder));
    QProcess process;
    process.setProgram(path(command.program));
    process.setArguments(toQt(command.args));
    process.setWorkingDirectory(path(command.workingFolder));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : command.environment)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    process.setProcessEnvironment(environment);
    return process.startDetached();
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
