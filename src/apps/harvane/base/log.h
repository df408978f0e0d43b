#pragma once

#include <QFile>
#include <QObject>
#include <QSemaphore>

#include <memory>

namespace harvane {

/// The launcher's diagnostic log: one line per event, "dd/MM/yyyy-hh:mm:ss.zzz AP Thread_id: N",
/// a tab and the message, in Latin-1. Any thread may write; lines never interleave.
class QellLog : public QObject
{
public:
    /// Appends to `fileName`, creating it when missing.
    explicit QellLog(const QString& fileName);
    ~QellLog() override;

    /// Empties the file, so that it holds this run's lines only. Only the first launcher does
    /// this: a later one, which hands its command line over and ends, keeps the running one's log.
    void startNewFile();

    /// One line to the process's log; nothing when there is none.
    static void write(const QString& message);

    /// The line as written, without its line break. For the tests.
    static QByteArray formatLine(const QDateTime& time, qint64 threadId, const QString& message);

private:
    void writeLine(const QString& message);

    std::unique_ptr<QSemaphore> m_semaphore;
    QFile m_file;
};

/// The process's log, from `QellUtil::createLog` to the end of `main`.
extern QellLog* launcherLog;

} // namespace harvane
