/*
 * Drives the media engine through one conversion at a time and answers queries about files on a
 * second unit. Convert() prepares a staged output path, Open() takes m_sourceLock and opens the
 * source, and start() sets the destination and begins processing; the engine's callbacks then
 * change the atomic flags that the calling thread polls. closeSource() releases the lock, after
 * which finishDestination() commits the output or discardDestination() drops it.
 */
#include "flickwell/core/media/videoconverter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using tamlin::IMMCU;

namespace flickwell::Kavrel_API {
namespace {

constexpr int kMsPerSecond = 1000;
constexpr qsizetype kLongName = 30;

qsizetype nameStart(const QString& path)
{
    return path.lastIndexOf('/') + 1;
}

QString failureTitle(const QString& source, const QString& destination)
{
    const bool shorten = source.size() - nameStart(source) >= kLongName;
    const auto shown = [shorten](const QString& path) {
        // A shortened path keeps its folder and at most the first 29 characters of the name,
        // followed by dots.
        return shorten ? path.left(nameStart(path) + kLongName - 1) + "..." : path;
    };
    // Both paths go in with one arg() call, so a "%2" inside the source's path is not taken for a
    // placeholder.
    return QObject::tr("Conversion of the file '%1' to '%2' failed.")
        .arg(shown(source), shown(destination));
}

} // namespace

QString conversionDestination(const QString& outDir, const QString& outName)
{
    const QString name = outName.mid(nameStart(outName));
    // Only the last suffix goes: "trip.day1.avi" in "/out" becomes "/out/trip.day1.mp4".
    const qsizetype suffix = name.lastIndexOf('.');
    const QString folder = outDir.endsWith('/') ? outDir : outDir + '/';
    return folder + (suffix < 0 ? name : name.left(suffix)) + ".mp4";
}

VideoConverter* VideoConverter::instance()
{
    static VideoConverter converter;
    return &converter;
}

VideoConverter::VideoConverter()
    : MediaClient(/*conversion=*/true)
    , m_queryUnit(tamlin::IMMCU_Create())
{
    if (!hasUnit())
        reportError(SourceMediaEngine, kConverterNotCreated, QObject::tr("Cannot convert video."));
}

VideoConverter::~VideoConverter()
{
    releaseUnit();
}

bool VideoConverter::Convert(const QString& outDir, const QString& source, QString& outName,
                             const ConversionTarget& target)
{
    QDir().mkpath(outDir);
    const QString destination = conversionDestination(outDir, outName);
    if (!hasUnit())
        return false;
    if (QFile::exists(destination)) {
        reportError(SourceMediaApp, MediaOutputUnwritable, failureTitle(source, destination));
        return false;
    }

    // Kept apart from the context, which closeSource() replaces before finishDestination() may
    // need this title.
    m_failureTitle = failureTitle(source, destination);
    m_stage = std::make_unique<platform::StagedPath>(destination);
    if (!m_stage->isValid()) {
        reportError(SourceMediaApp, MediaOutputUnwritable, m_failureTitle);
        m_stage.reset();
        return false;
    }

    // A failed Open() has already given the lock back, so closeSource() is not called here.
    if (!Open(source)) {
        reportStartFailure();
        m_stage.reset();
        return false;
    }
    if (!start(source, destination, target)) {
        // Reported before closeSource(), which replaces the context that the report uses.
        // closeSource() then frees the lock that Open() took, and the stage goes last, after the
        // engine has been told to close.
        reportStartFailure();
        closeSource();
        m_stage.reset();
        return false;
    }
    outName = destination;
    return true;
}

bool VideoConverter::finishDestination()
{
    const bool finished = m_stage && m_stage->commit();
    if (!finished)
        reportError(SourceMediaApp, MediaOutputUnwritable, m_failureTitle);
    m_stage.reset();
    return finished;
}

void VideoConverter::discardDestination()
{
    m_stage.reset();
}

bool VideoConverter::Open(const QString& file)
{
    if (file.isEmpty() || !hasUnit())
        return false;

    // Waits here until an earlier conversion has been closed. A QMutex must be unlocked by the
    // thread that locked it, so the same thread has to call closeSource().
    m_sourceLock.lock();
    // What an earlier conversion left, which only now is over.
    m_bDone = false;
    m_bStopped = false;
    m_errorReported = false;
    setFileName(QFileInfo(file).fileName());
    setContext(QObject::tr("Opening file '%1' for conversion failed.").arg(file));
    if (!set(u"process.type", int(IMMCU::PROCESS_TYPE_CONVERT)) || !openSource(file)) {
        m_sourceLock.unlock();
        return false;
    }
    m_bSourceOpen = true;
    return true;
}

SourceInfo VideoConverter::getSourceInfo()
{
    setContext(QObject::tr("Cannot get video file information for conversion."));
    const auto value = [this](const char16_t* key) { return integer(key).value_or(0); };
    return {
        .size = QSize(value(u"source.video.width"), value(u"source.video.height")),
        .frameRate = value(u"source.video.framerate"),
        .sampleRate = value(u"source.audio.samplerate"),
        .channels = value(u"source.audio.channels"),
    };
}

bool VideoConverter::start(const QString& source, const QString& destination,
                           const ConversionTarget& target)
{
    // The source's properties are read from the unit, so Open() must have succeeded first. An
    // error that the engine reports while the parameters are being set raises m_bStopped, and
    // process() is then not called.
    const ConversionSettings settings = chooseConversionSettings(getSourceInfo(), target);
    setContext(failureTitle(source, destination));
    set(u"destination.video.framerate", settings.frameRate);
    set(u"destination.video.bitrate", settings.videoBitrate);
    set(u"destination.video.width", settings.size.width());
    set(u"destination.video.height", settings.size.height());
    set(u"destination.audio.bitrate", settings.audioBitrate);
    set(u"destination.audio.samplerate", settings.sampleRate);
    set(u"destination.audio.channels", settings.channels);
    set(u"destination.location", m_stage->path().toStdU16String());
    // The engine opens the file at once; without it nothing could be written.
    return !m_bStopped && QFile::exists(m_stage->path()) && control(&IMMCU::process);
}

void VideoConverter::reportStartFailure()
{
    // The exchange lets either this thread or the engine's callback report the failure, whichever
    // comes first, but not both.
    if (!m_errorReported.exchange(true))
        reportError(SourceMediaEngine, IMMCU::ERROR_CRITICAL, context());
}

bool VideoConverter::CancelConversion()
{
    // The engine's STARTING status sets m_bRunning, so a cancel between Convert() and that
    // callback returns false and has to be tried again.
    if (!m_bRunning)
        return false;

    const QMutexLocker locker(&m_cancelLock);
    if (!control(&IMMCU::close))
        return false;
    // The source still counts as open, so closeSource() remains necessary to release m_sourceLock.
    m_bRunning = false;
    m_bStopped = true;
    return true;
}

bool VideoConverter::closeSource()
{
    setContext(QObject::tr("Closing the conversion source file failed."));
    if (!m_bSourceOpen)
        return false;

    setIgnoreWarnings(true);
    const bool closed = control(&IMMCU::close);
    setIgnoreWarnings(false);
    // Both flags are cleared while the lock is still held, so this cannot overwrite what a waiting
    // Open() sets.
    m_bRunning = false;
    m_bSourceOpen = false;
    m_sourceLock.unlock();
    return closed;
}

void VideoConverter::onEngineError(std::int32_t code, const QString& description)
{
    m_bRunning = false;
    m_bStopped = true;
    if (!m_errorReported.exchange(true))
        handleEngineCode(code, /*conversion=*/true, EngineEvent::Error, description);
}

void VideoConverter::onEngineStatus(IMMCU::Status status)
{
    switch (status) {
    case IMMCU::STATUS_STOPPED:
        m_bRunning = false;
        m_bStopped = true;
        break;
    case IMMCU::STATUS_STARTING:
        m_lastProgress = 0;
        m_bRunning = true;
        emit sig_started();
        break;
    case IMMCU::STATUS_RUNNING:
        // The percentage is cut to a whole number: 41.2 and then 41.9 are reported once, as 41.
        if (const int percent = int(number(u"process.progress.percentage").value_or(0));
            percent > m_lastProgress) {
            m_lastProgress = percent;
            emit sig_progress(percent);
        }
        break;
    case IMMCU::STATUS_COMPLETE:
        m_bRunning = false;
        m_bDone = true;
        break;
    default:
        break;
    }
}

int VideoConverter::durationMs(const QString& file)
{
    const QMutexLocker locker(&m_queryLock);
    if (!m_queryUnit || file.isEmpty())
        return 0;

    IMMCU& unit = *m_queryUnit;
    tamlin::setParameter(unit, u"process.type", int(IMMCU::PROCESS_TYPE_METAONLY));
    const bool opened = unit.open(file.toStdU16String().c_str()) == IMMCU::ERROR_NONE;
    const int duration =
        opened ? tamlin::integerParameter(unit, u"source.duration").value_or(0) : 0;
    // Closed even after a failed open, as the next query uses the same unit.
    unit.close();
    return duration;
}

bool VideoConverter::getVideoSize(std::array<std::uint32_t, 2>& size, const QString& file)
{
    const QMutexLocker locker(&m_queryLock);
    if (!m_queryUnit || file.isEmpty())
        return false;

    IMMCU& unit = *m_queryUnit;
    tamlin::setParameter(unit, u"process.type", int(IMMCU::PROCESS_TYPE_SOURCEINFO));
    if (unit.open(file.toStdU16String().c_str()) != IMMCU::ERROR_NONE) {
        unit.close();
        return false;
    }
    const auto dimension = [&unit](const char16_t* key) {
        // A negative dimension becomes 0 instead of wrapping to a huge unsigned number.
        return std::uint32_t(std::max(tamlin::integerParameter(unit, key).value_or(0), 0));
    };
    size = {dimension(u"source.video.width"), dimension(u"source.video.height")};
    unit.close();
    return true;
}

int VideoConverter::durationSeconds(const QString& file)
{
    // Cut to whole seconds: 1999 ms gives 1.
    return durationMs(file) / kMsPerSecond;
}

} // namespace flickwell::Kavrel_API
