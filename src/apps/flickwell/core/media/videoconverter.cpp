#include "flickwell/core/media/videoconverter.h"

#include <QDir>
#include <QFileInfo>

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
        return shorten ? path.left(nameStart(path) + kLongName - 1) + "..." : path;
    };
    return QObject::tr("Conversion of the file '%1' to '%2' failed.")
        .arg(shown(source), shown(destination));
}

} // namespace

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

bool VideoConverter::Convert(const QString& source, const QString& destination,
                             const ConversionTarget& target, std::stop_token stop)
{
    const QMutexLocker locker(&m_sourceLock);
    if (!hasUnit() || stop.stop_requested())
        return false;
    if (QFile::exists(destination)) {
        reportError(SourceMediaApp, MediaOutputUnwritable, failureTitle(source, destination));
        return false;
    }

    QDir().mkpath(QFileInfo(destination).path());
    m_done = false;
    m_failed = false;
    if (Open(source) && start(source, destination, target))
        m_ended.wait(platform::kForever, stop);
    else if (!m_failed)
        reportError(SourceMediaEngine, IMMCU::ERROR_CRITICAL, context());
    closeSource();

    const bool complete = m_done && !m_failed;
    if (!complete)
        QFile::remove(destination);
    return complete;
}

bool VideoConverter::Open(const QString& file)
{
    setFileName(QFileInfo(file).fileName());
    setContext(QObject::tr("Opening file '%1' for conversion failed.").arg(file));
    return set(u"process.type", int(IMMCU::PROCESS_TYPE_CONVERT)) && openSource(file);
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
    const ConversionSettings settings = chooseConversionSettings(getSourceInfo(), target);
    setContext(failureTitle(source, destination));
    set(u"destination.video.framerate", settings.frameRate);
    set(u"destination.video.bitrate", settings.videoBitrate);
    set(u"destination.video.width", settings.size.width());
    set(u"destination.video.height", settings.size.height());
    set(u"destination.audio.bitrate", settings.audioBitrate);
    set(u"destination.audio.samplerate", settings.sampleRate);
    set(u"destination.audio.channels", settings.channels);
    set(u"destination.location", destination.toStdU16String());
    if (m_failed || !QFile::exists(destination))
        return false;

    m_ended.reset();
    return control(&IMMCU::process);
}

void VideoConverter::closeSource()
{
    setContext(QObject::tr("Closing the conversion source file failed."));
    setIgnoreWarnings(true);
    control(&IMMCU::close);
    setIgnoreWarnings(false);
}

void VideoConverter::onEngineError(std::int32_t code, const QString& description)
{
    // What follows from the first error would only repeat it.
    if (!m_failed.exchange(true))
        handleEngineCode(code, /*conversion=*/true, EngineEvent::Error, description);
    m_ended.set();
}

void VideoConverter::onEngineStatus(IMMCU::Status status)
{
    switch (status) {
    case IMMCU::STATUS_STARTING:
        m_lastProgress = 0;
        emit sig_started();
        break;
    case IMMCU::STATUS_RUNNING:
        if (const int percent = int(number(u"process.progress.percentage").value_or(0));
            percent > m_lastProgress) {
            m_lastProgress = percent;
            emit sig_progress(percent);
        }
        break;
    case IMMCU::STATUS_COMPLETE:
        m_done = true;
        m_ended.set();
        break;
    case IMMCU::STATUS_STOPPED:
        m_ended.set();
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
    unit.close();
    return duration;
}

int VideoConverter::durationSeconds(const QString& file)
{
    return durationMs(file) / kMsPerSecond;
}

} // namespace flickwell::Kavrel_API
