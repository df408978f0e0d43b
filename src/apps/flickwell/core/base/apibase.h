#pragma once

#include "flickwell/core/base/resulttexts.h"

#include <QList>
#include <QMutex>
#include <QObject>

#include <atomic>

namespace flickwell::Kavrel_API {

/// The base of the phone and media classes: it turns result codes into reports, which also come out
/// of ErrorReports. Every member may be called from any thread.
class API_Base : public QObject
{
    Q_OBJECT

public:
    /// A silent report is logged but not shown.
    enum class Report { Shown, Silent };
    enum class EngineEvent { Error, Warning };

    API_Base();

    /// Reports a negative result of the connectivity layer. True for any other.
    bool checkResult(std::int32_t result, const QString& title, Report report = Report::Shown);
    /// A cancellation by the user is never reported. `engineText`, the media engine's own account,
    /// goes to the log for a code that has no text of its own.
    void reportError(ResultSource source, std::int32_t code, const QString& title,
                     Report report = Report::Shown, const QString& engineText = {});
    /// Reports what the media engine announced, under the title of setContext(). The warnings of
    /// the current engine call make an error more precise.
    void handleEngineCode(std::int32_t code, bool conversion, EngineEvent event,
                          const QString& engineText = {});

    void addWarning(std::int32_t code);
    bool hasWarning(std::int32_t code) const;
    void clearWarnings();

    /// What checkResult() was given last.
    std::int32_t lastResult() const { return m_lastResult; }

signals:
    void SignalErrorMessage(const QString& title, const QString& details, const QString& userText,
                            bool silent);

protected:
    /// The title of the engine's reports from now on.
    void setContext(const QString& title);
    QString context() const;
    /// The file that a user text names.
    void setFileName(const QString& fileName);
    void setIgnoreWarnings(bool ignore) { m_bIgnoreWarnings = ignore; }

private:
    std::optional<MediaCode> refinedError(std::int32_t code) const;

    mutable QMutex m_lock;
    QString m_context;
    QString m_fileName;
    QList<std::int32_t> m_warnings;
    std::atomic<std::int32_t> m_lastResult = 0;
    std::atomic<bool> m_bIgnoreWarnings = false;
};

} // namespace flickwell::Kavrel_API
