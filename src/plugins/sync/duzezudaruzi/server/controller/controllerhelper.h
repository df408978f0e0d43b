#pragma once

#include "syncapi/logtypes.h"

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/progress/synchprogress.h"

#include "platform/export.h"

#include <QString>

#include <atomic>
#include <cstdint>

namespace duzezudaruzi {

class CSMLController;

/// Writes what the server engine reports into the task's log through the progress sink:
/// warnings and errors with their problem codes, information texts and a copy of each package.
/// After each warning or error it copies the transport's pending diagnostic text into the log.
/// It remembers whether the task has told a warning yet, so that a failure is told once.
class KAVREL_EXPORT CSMLControllerHelper
{
public:
    CSMLControllerHelper() = default;
    virtual ~CSMLControllerHelper();

    void SetController(CSMLController* controller) { m_pController = controller; }

    /// Whether a warning or error of the task was written: one of the engine's own, or one that
    /// another part of the task logged and told of with `SetReported`. Read and set from the
    /// task's thread and from the synchronizer's worker.
    bool HasReported() const { return m_bReported; }
    void SetReported() { m_bReported = true; }

    /// One record through the given sink (types 0 to 8, 11, 12 and 14), then the transport's
    /// diagnostic text.
    void HelperReport(IProgress3* sink, const QString& title, const QString& text,
                      std::int16_t type, bool flag, const QString& detail, std::int32_t code);
    /// The same with texts of the language library (0 or a missing text: empty). The worker
    /// thread uses this form with the sink it was handed.
    void HelperReportIds(IProgress3* sink, std::int32_t titleId, std::int32_t textId,
                         std::int16_t type, bool flag, std::int32_t detailId, std::int32_t code);
    void HelperLogMessage(const QString& title, const QString& text, std::int16_t type, bool flag,
                          const QString& detail, std::int32_t code);
    void HelperLogError(std::int32_t titleId, std::int32_t textId, std::int16_t type, bool flag,
                        std::int32_t detailId, std::int32_t code);
    /// An information record, only with the package bit of `LoggingLevel`.
    void HelperLogText(const QString& text);
    /// A package record, only with the package bit of `LoggingLevel`. Credential data in the
    /// package is masked before it is written.
    void HelperLogPackage(const syncmodel::CByteStream& bytes, bool received, bool binary,
                          std::int32_t package);

private:
    CSMLController* m_pController = nullptr;
    std::atomic<bool> m_bReported = false;
};

/// "Incoming - Package One" and its kin; empty for a number above 7.
KAVREL_EXPORT QString PackageTitle(std::int32_t package, bool received);

} // namespace duzezudaruzi
