#include "flickwell/core/base/apibase.h"

#include "flickwell/core/base/errorreports.h"
#include "phone/api/codes.h"
#include "tamlin/immcu.h"

using tamlin::IMMCU;

namespace flickwell::Kavrel_API {
namespace {

constexpr std::int32_t kAny = -1;
constexpr std::int32_t kWarningNothingToConvert = 103;

struct Refinement
{
    std::int32_t error;
    std::int32_t warning;
    MediaCode meaning;
};

/// The first that fits holds.
constexpr Refinement kRefinements[] = {
    {IMMCU::ERROR_OUTOFRESOURCE, IMMCU::WARNING_IO_NOTENOUGHDATA, MediaFileUnreadable},
    {IMMCU::ERROR_OUTOFRESOURCE, IMMCU::WARNING_AUDIO_DEVICE, MediaSoundDeviceFailed},
    {IMMCU::ERROR_OUTOFRESOURCE, IMMCU::WARNING_ENVIRONMENT_NOTFOUND, MediaCodecUnsupported},
    {IMMCU::ERROR_NOTFOUND, IMMCU::WARNING_IO_NOTFOUND, MediaFileUnreadable},
    {IMMCU::ERROR_NOTSUPPORTED, IMMCU::WARNING_IO_NOACCESS, MediaOutputUnwritable},
    {IMMCU::ERROR_NOTSUPPORTED, kAny, MediaFileTypeUnsupported},
    {IMMCU::ERROR_NOTPERMITTED, IMMCU::WARNING_IO_NOACCESS, MediaFileInUse},
    {IMMCU::ERROR_NOTPERMITTED, kWarningNothingToConvert, MediaAlreadyOptimized},
    {kAny, IMMCU::WARNING_OUTOFMEMORY, MediaOutOfMemory},
};

std::int32_t meaningOfWarning(std::int32_t warning, bool conversion)
{
    switch (warning) {
    case IMMCU::WARNING_AUDIO_NOTSUPPORTEDCONTENT:
        return conversion ? MediaNoAudioCodecToConvert : MediaNoAudioCodecToPlay;
    case IMMCU::WARNING_VIDEO_NOTSUPPORTEDCONTENT:
        return conversion ? MediaNoVideoCodecToConvert : MediaNoVideoCodecToPlay;
    case IMMCU::WARNING_AUDIO_MULTIPLETRACKS:
        return MediaSeveralAudioTracks;
    case IMMCU::WARNING_VIDEO_MULTIPLETRACKS:
        return MediaSeveralVideoTracks;
    default:
        return warning;
    }
}

bool isCancellation(ResultSource source, std::int32_t code)
{
    return source == SourceConnectivity
           && (code == phone::ESARV_CANCELLED || code == phone::ESARV_NOTHING_TO_CANCEL);
}

} // namespace

API_Base::API_Base()
{
    connect(this, &API_Base::SignalErrorMessage, ErrorReports::instance(),
            &ErrorReports::SignalErrorMessage, Qt::DirectConnection);
}

bool API_Base::checkResult(std::int32_t result, const QString& title, Report report)
{
    m_lastResult = result;
    if (phone::failed(result))
        reportError(SourceConnectivity, result, title, report);
    return phone::succeeded(result);
}

void API_Base::reportError(ResultSource source, std::int32_t code, const QString& title,
                           Report report, const QString& engineText)
{
    if (code == 0 || isCancellation(source, code))
        return;

    const auto describe = [&](const QString& userText, const QString& developerText) {
        return u"Title: %1; UserMsg: %2; ApiErr: %3, ErrorCode: %4"_qs.arg(
            title, userText, developerText, QString::number(code));
    };
    QString userText = QObject::tr("Internal error occurred.");
    QString details = engineText.isEmpty() ? userText : describe(userText, engineText);
    if (const auto entry = resultText(source, code)) {
        const QMutexLocker locker(&m_lock);
        userText = QString(entry->userText).replace("%1", m_fileName);
        details = describe(userText, entry->developerText);
    }
    emit SignalErrorMessage(title, details, userText, report == Report::Silent);
}

void API_Base::handleEngineCode(std::int32_t code, bool conversion, EngineEvent event,
                                const QString& engineText)
{
    if (event == EngineEvent::Warning) {
        if (!m_bIgnoreWarnings)
            reportError(SourceMediaApp, meaningOfWarning(code, conversion), context());
    } else if (const auto meaning = refinedError(code)) {
        reportError(SourceMediaApp, *meaning, context());
    } else {
        reportError(SourceMediaEngine, code, context(), Report::Shown, engineText);
    }
}

std::optional<MediaCode> API_Base::refinedError(std::int32_t code) const
{
    for (const auto& [error, warning, meaning] : kRefinements) {
        if ((error == kAny || error == code) && (warning == kAny || hasWarning(warning)))
            return meaning;
    }
    return std::nullopt;
}

void API_Base::addWarning(std::int32_t code)
{
    const QMutexLocker locker(&m_lock);
    if (!m_warnings.contains(code))
        m_warnings.append(code);
}

bool API_Base::hasWarning(std::int32_t code) const
{
    const QMutexLocker locker(&m_lock);
    return m_warnings.contains(code);
}

void API_Base::clearWarnings()
{
    const QMutexLocker locker(&m_lock);
    m_warnings.clear();
}

void API_Base::setContext(const QString& title)
{
    const QMutexLocker locker(&m_lock);
    m_context = title;
}

QString API_Base::context() const
{
    const QMutexLocker locker(&m_lock);
    return m_context;
}

void API_Base::setFileName(const QString& fileName)
{
    const QMutexLocker locker(&m_lock);
    m_fileName = fileName;
}

} // namespace flickwell::Kavrel_API
