/*
 * Converts music and video through the media engine. A subclass turns its record into a Plan;
 * run() configures the engine from it, starts the engine, polls until it stops and copies the
 * temporary file into the destination. Three threads meet here: the engine's thread stores status
 * and error, the worker reads them, and cancel() comes from outside, so the shared values are
 * atomic. The engine is closed before the temporary file is read or removed.
 */
#include "tessaly/conversion/conversionoperation_media.h"

#include "corbane/media/mmediabase.h"
#include "tamlin/unitparameters.h"
#include "tessaly/conversion/conversionutils.h"
#include "tessaly/model/utils/errors.h"
#include "tessaly/model/utils/utils.h"

#include <QFile>
#include <QThread>

#include <cstring>

using tamlin::IMMCU;

namespace {

/// How often the worker looks at the engine's status and at the cancel flag.
constexpr int kPollMs = 50;
// Reported when the record has no usable option and the user did not ask for the original.
constexpr int kNotSupported = 58;
/// The plug-in's "The operation was aborted.", for a run that the engine broke off.
constexpr int kAborted = 7;

// Any status not listed here ends the polling in RunEngine.
bool isBusy(int status)
{
    return status == IMMCU::STATUS_STARTING || status == IMMCU::STATUS_RUNNING
           || status == IMMCU::STATUS_RUNNINGDOWN;
}

/// The segment from the start to `end`: two 32-bit words in the element's 8 bytes.
tamlin::ParameterElement segmentTo(int end)
{
    // For an end of 5000 the words are {0, 5000}, start first; both are copied into the element's
    // value as one block.
    const std::uint32_t words[2] = {0, std::uint32_t(end)};
    tamlin::ParameterElement segment(0);
    std::memcpy(segment.getValuePtr(), words, sizeof words);
    return segment;
}

template<typename Element>
std::optional<Element> at(const QList<Element>& list, int index)
{
    // The indexes come from the record and may not fit the list: with three entries 0 to 2 give a
    // value, while -1 and 3 give null.
    if (index < 0 || index >= list.size())
        return std::nullopt;
    return list.at(index);
}

} // namespace

AMEE_ConversionOperation_Media::AMEE_ConversionOperation_Media(CAsyncManager* manager)
    : AMEE_ConversionOperation(manager)
    , m_media(std::make_unique<CMMediaBase>())
{
    // The engine reports on its own thread; the worker reads what these store.
    connect(m_media.get(), &CMMediaBase::statusChanged, this,
            &AMEE_ConversionOperation_Media::StatusChanged, Qt::DirectConnection);
    connect(m_media.get(), qOverload<int>(&CMMediaBase::progressChanged), this,
            &AMEE_ConversionOperation::Progress);
    connect(m_media.get(), &CMMediaBase::errorEvent, this,
            &AMEE_ConversionOperation_Media::ErrorEvent, Qt::DirectConnection);
}

AMEE_ConversionOperation_Media::~AMEE_ConversionOperation_Media()
{
    // The engine must be gone before the members are destroyed: m_error and m_status would go
    // first, and a late report from the engine's thread would store into them. The base destructor
    // emits Finished after this.
    m_media->Close();
    m_media.reset();
}

void AMEE_ConversionOperation_Media::cancel()
{
    // The flag goes first: a run that sees the engine stop must already know that it was cancelled,
    // or it takes the cut-short output for a finished one.
    AMEE_ConversionOperation::cancel();
    m_media->Close();
}

// Runs on the engine's thread through the direct connection; the loop in RunEngine sees the new
// value at its next look.
void AMEE_ConversionOperation_Media::StatusChanged(int a_iStatus)
{
    m_status = a_iStatus;
}

void AMEE_ConversionOperation_Media::ErrorEvent(int a_iError, QString)
{
    // A stored code keeps run() from copying the output, even when the engine's last status looks
    // like a normal end.
    m_error = a_iError;
    emit Error(a_iError);
}

void AMEE_ConversionOperation_Media::run()
{
    AMEE_ConversionData* record = Record();
    // MakePlan reads the record without a check of its own, so a null record has to be turned away
    // here.
    if (!record || !mp_destination || !m_media->GetIMMCU())
        return;
    const std::optional<Plan> plan = MakePlan();
    if (!plan) {
        // Nothing to convert into: the file goes in as it is only when the user chose so.
        if (record->useOriginal)
            CopyOriginal(*record);
        else
            emit Error(kNotSupported);
        return;
    }
    record->mimeType = plan->mimeType;

    // The plan's name already ends in a dot: "MMSMusicConversion.tmp." and "mp3" give
    // "MMSMusicConversion.tmp.mp3", from which a unique name is made.
    const QString temporaryFile = CUtils::GetUniqueFileName(
        CUtils::GetTempFolder() + QLatin1Char('/') + plan->temporaryName + plan->extension);
    // Clears what an earlier report may have left, before the first call into the engine can set
    // either value again.
    m_status = -1;
    m_error = 0;

    Outcome outcome = Outcome::Failed;
    if (ConfigureEngine(*plan, temporaryFile) == IMMCU::ERROR_NONE)
        outcome = RunEngine();
    m_media->Close();
    // The flag is asked again because cancel() closes the engine: RunEngine may see the engine
    // stopped before it sees the flag, and then returns Converted for a file that is cut short.
    if (outcome == Outcome::Cancelled || isCancelled()) {
        QFile::remove(temporaryFile);
        return;
    }

    if (outcome == Outcome::Converted && m_error == 0)
        CopyOutput(temporaryFile);
    record->targetName =
        OutputName(plan->sourceName, plan->format != plan->originalFormat, plan->extension);
    // A stored engine code takes precedence over the general "aborted" code, so an interrupted run
    // with a known cause reports that cause.
    if (m_error != 0)
        emit Error(ErrorCodeFromMediaEngineError(m_error));
    else if (outcome == Outcome::Interrupted)
        emit Error(kAborted);
    // On this path the receiver deletes the file; a cancelled run has removed it above and does
    // not get here.
    emit RemoveFile(temporaryFile);
}

// Prepares the engine in a fixed order: process type, source, the option's settings, the cut and
// the output's location. It returns ERROR_NONE when the engine is ready to process.
int AMEE_ConversionOperation_Media::ConfigureEngine(const Plan& plan, const QString& temporaryFile)
{
    IMMCU* unit = m_media->GetIMMCU();
    // Keeps the result for run() and hands it back, so that a non-zero code ends the method in the
    // same expression.
    auto store = [this](int result) {
        m_error = result;
        return result;
    };
    if (store(tamlin::setParameter(*unit, u"process.type", int(IMMCU::PROCESS_TYPE_CONVERT))))
        return m_error;
    const std::u16string source = m_sourcePath.toStdU16String();
    if (unit->open(source.c_str()) != IMMCU::ERROR_NONE || isCancelled())
        return IMMCU::ERROR_NOTFOUND;

    const std::u16string optionKey = plan.optionKey.toStdU16String();
    tamlin::ParameterMap settings;
    // The option's whole list is read, changed and written back, so settings that the plan does
    // not replace keep the engine's values.
    tamlin::ReadParameterList(unit, optionKey.c_str(), settings);
    for (const auto& [name, value] : plan.replacements) {
        // A whole copy: an assignment would keep the engine's own kind of element.
        settings.erase(name);
        settings.emplace(name, value);
    }
    if (store(tamlin::WriteParameterList(unit, optionKey.c_str(), settings)))
        return m_error;

    // With a cropDuration of 0 neither setting is written. Music sets both the segment and the
    // container's duration, video the duration alone.
    if (plan.cropDuration > 0) {
        if (plan.writesSegments
            && store(tamlin::WriteParameterList(unit, u"process.segments",
                                                {{u"E0", segmentTo(plan.cropDuration)}})))
            return m_error;
        if (store(
                tamlin::setParameter(*unit, u"destination.container.duration", plan.cropDuration)))
            return m_error;
    }
    QString location = temporaryFile;
    // A path such as "C:\Temp\a.mp3" is passed as "C:/Temp/a.mp3".
    location.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return store(tamlin::setParameter(*unit, u"destination.location", location.toStdU16String()));
}

AMEE_ConversionOperation_Media::Outcome AMEE_ConversionOperation_Media::RunEngine()
{
    // Set before process(), because the engine may report from its own thread at once; a later
    // store would overwrite that report. It also lets the loop start before the first report has
    // come.
    m_status = IMMCU::STATUS_STARTING;
    if (m_media->GetIMMCU()->process() != IMMCU::ERROR_NONE)
        return Outcome::Failed;
    while (isBusy(m_status)) {
        // The flag is looked at once per poll, so a cancel is noticed after about 50 ms at the
        // latest.
        if (isCancelled())
            return Outcome::Cancelled;
        QThread::msleep(kPollMs);
    }
    // An interrupted run leaves a file cut short.
    return m_status == IMMCU::STATUS_INTERRUPTED ? Outcome::Interrupted : Outcome::Converted;
}

void AMEE_ConversionOperation_Media::CopyOriginal(AMEE_ConversionData& record)
{
    QFile source(m_sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        emit Error(ErrorCodeFromFileError(source.error()));
        return;
    }
    // The record's MIME type stays as it was, because run() sets a new one only when there is a
    // plan.
    if (WriteDestination(source.readAll())) {
        record.targetName = record.sourceName;
        m_result = true;
    }
}

void AMEE_ConversionOperation_Media::CopyOutput(const QString& temporaryFile)
{
    // m_result stays false when the temporary file does not open or is not written completely.
    QFile output(temporaryFile);
    if (output.open(QIODevice::ReadOnly) && WriteDestination(output.readAll()))
        m_result = true;
}

std::optional<AMEE_ConversionOperation_Media::Plan> CMEE_ConversionOperation_Music::MakePlan() const
{
    if (mp_record->useOriginal)
        return std::nullopt;
    const AudioFormatOption* option = mp_record->selectedOption();
    // Without a selected option, or with a quality index outside its bitrates, there is no plan
    // and run() reports the file as not supported.
    const auto bitrate = option ? at(option->bitrates, mp_record->qualityIndex) : std::nullopt;
    if (!bitrate)
        return std::nullopt;

    Plan plan;
    plan.format = mp_record->effectiveFormat();
    plan.originalFormat = mp_record->originalFormat;
    plan.sourceName = mp_record->sourceName;
    // The call also fills plan.extension, which names the temporary file and the attachment.
    plan.mimeType = CMEE_ConversionUtils::AudioMimeType(plan.format, plan.extension);
    plan.temporaryName = QStringLiteral("MMSMusicConversion.tmp.");
    plan.optionKey = option->key;
    plan.replacements.emplace(u"audioBitrate", *bitrate);
    plan.writesSegments = true;
    // A slide without a positive duration leaves the track uncut, even when cropping is chosen.
    if (mp_record->cropToSlide && mp_record->slideDuration > 0)
        plan.cropDuration = mp_record->slideDuration;
    return plan;
}

std::optional<AMEE_ConversionOperation_Media::Plan> CMEE_ConversionOperation_Video::MakePlan() const
{
    if (mp_record->useOriginal)
        return std::nullopt;
    const VideoFormatOption* option = mp_record->selectedOption();
    const auto bitrate = option ? at(option->videoBitrates, mp_record->qualityIndex) : std::nullopt;
    const auto resolution =
        option ? at(option->resolutions, mp_record->resolutionIndex) : std::nullopt;
    // Both settings are needed: a valid bitrate with a resolution index outside the list gives no
    // plan.
    if (!bitrate || !resolution)
        return std::nullopt;

    Plan plan;
    plan.format = mp_record->effectiveFormat();
    plan.originalFormat = mp_record->originalFormat;
    plan.sourceName = mp_record->sourceName;
    plan.mimeType = CMEE_ConversionUtils::VideoMimeType(plan.format, plan.extension);
    plan.temporaryName = QStringLiteral("MMSVideoConversion.tmp.");
    plan.optionKey = option->key;
    plan.replacements.emplace(u"videoBitrate", *bitrate);
    plan.replacements.emplace(u"resolution", *resolution);
    // writesSegments stays false for video, so ConfigureEngine limits just the container's
    // duration.
    if (mp_record->cropToSlide && mp_record->slideDuration > 0)
        plan.cropDuration = mp_record->slideDuration;
    return plan;
}
