/*
 * Picks a representative frame from a video and publishes it as RGB24 with its measurements. Each
 * chunk is brought into m_frame by loadFrame, rated by takeFrameIfBest and compared with the
 * threshold. Without a handler the first frame that passes ends the stream. With one, the
 * processing thread announces the frame and blocks on m_step until the client steps, stops or the
 * module is deinitialised.
 */
#include "tamlin/builtin/kavrelpreviewer.h"

#include "tamlin/base/exception.h"
#include "tamlin/base/logger.h"
#include "tamlin/builtin/partaccess.h"

namespace tamlin {
namespace {

constexpr int kBytesPerPixel = 3;
// Three bytes of 255 add up to 765 at most.
constexpr int kForcedChoice = 768; // brighter than any frame
constexpr const char16_t* kPreviewFrame = u"previewFrame";
constexpr const char16_t* kFrameInfo = u"frameInfo";

/// The mean of blue + green + red along the picture's diagonal.
int diagonalAverage(const std::uint8_t* pixels, int width, int height)
{
    const std::size_t pixelCount = std::size_t(width) * height;
    // One step is a row down and width / height pixels to the right. In a 4 x 2 picture it is 6,
    // which visits pixel 0 and pixel 6, the third of the second row; 12 is past the end.
    const double step = double(width) / height + width;
    int sum = 0;
    int count = 0;
    // Each index is computed from the count instead of added up, so rounding does not accumulate.
    // Pixel 0 is read in any picture that is not empty, so the division below has a count of at
    // least 1; initialise refuses empty ones.
    for (std::size_t index = 0; index < pixelCount; index = std::size_t(++count * step)) {
        const std::uint8_t* pixel = pixels + kBytesPerPixel * index;
        sum += pixel[0] + pixel[1] + pixel[2];
    }
    return sum / count;
}

} // namespace

KavrelPreviewer::KavrelPreviewer(ParameterSet* parameters, ContentInfo* contentIn,
                                 ContentInfo* contentOut, ModuleFactory::CallbackType callbackType)
    : Module(parameters, contentIn, contentOut)
    , m_callbackType(std::move(callbackType))
    , m_control(parameters->root().requireSubset(u"process.control", "no 'process.control'"))
{
    setSourceName("KavrelPreviewer");
    m_control.setInteger(KEY::next, 0);
}

void KavrelPreviewer::initialise(mcuIO*)
{
    const VideoDescription& video = contentIn()->video;
    if (!contentIn()->hasVideo || video.width <= 0 || video.height <= 0)
        throw NotSupportedException("No video in stream");

    // Comes first because the buffer size, the converter and the results all depend on the output
    // description. It also switches the output's sound off, so the converter chooses no audio
    // routine.
    describeOutput();
    m_frame.allocate(contentOut()->video.unitSize);
    m_converter.reset();
    if (video.format != TAMLIN_FOURCC_RGB24) {
        m_converter = std::make_unique<KavrelFilter>(nullptr, contentIn(), contentOut());
        m_converter->setComponent(component());
        m_converter->initialise(nullptr);
    }
    // Needs to know whether there is a converter, for the "top-down" entry.
    createResults();
    readConfiguration();

    m_frameCount = 0;
    m_bestAverage = 0;
    m_finished = false;
    m_stopped = false;
    m_callbackMode = parameters()->root().getHandle(m_callbackType.interfaceKey) != nullptr;
    // The observers are attached after the state is reset; a stop reported earlier would be
    // overwritten by m_stopped = false.
    m_stepObserver.attach(this, &m_control, KEY::next);
    m_stopObserver.attach(this, &m_control, KEY::stop);
}

void KavrelPreviewer::deinitialise()
{
    m_stepObserver.detach();
    m_stopObserver.detach();
    // Set before the step is released, so that the thread that wakes up handles no further chunk.
    m_stopped = true;
    m_step.set();
}

void KavrelPreviewer::processVideo(Chunk* input, Chunk* output)
{
    if (m_stopped)
        return;

    // Frames that were already on their way when the choice was made must not replace it.
    if (!m_finished && loadFrame(*input) && takeFrameIfBest() && m_bestAverage >= m_threshold) {
        // With a handler m_finished stays false and the search goes on, so the client may be
        // offered several frames, one per wait. Without one, the first sufficient frame is the
        // final choice.
        if (m_callbackMode)
            announceFrameAndWait();
        else
            m_finished = true;
    }
    // Without an output chunk the end is marked on the input. Chunks that arrive after the choice
    // are marked as well.
    if (m_finished)
        (output ? output : input)->video.state = ChunkPart::EndOfStream;
}

void KavrelPreviewer::describeOutput()
{
    ContentInfo& out = *contentOut();
    out.hasAudio = false;
    out.hasVideo = true;
    out.video.format = TAMLIN_FOURCC_RGB24;
    out.video.width = contentIn()->video.width;
    out.video.height = contentIn()->video.height;
    out.video.bitsPerPixel = 8 * kBytesPerPixel;
    out.video.pitch = kBytesPerPixel * out.video.width;
    out.video.unitSize = out.video.pitch * out.video.height;
}

void KavrelPreviewer::createResults()
{
    const VideoDescription& video = contentOut()->video;
    // Held until the results are complete, so that no other holder of the lock sees only some of
    // them.
    const auto guard = ParameterSet::lock();
    m_results = &parameters()->root().requireSubset(u"process.results", "no 'process.results'");

    ParameterSet& info = m_results->createSubset(kFrameInfo);
    info.addInteger(u"frameN", 0);
    info.addInteger(u"bestAvg", 0);
    info.addInteger(KEY::width, video.width);
    info.addInteger(KEY::height, video.height);
    info.addInteger(KEY::size, video.unitSize);
    info.addInteger(KEY::bpp, video.bitsPerPixel);
    // The entry is added only when it applies; its absence is the other case.
    if (contentIn()->video.topDown || m_converter)
        info.addInteger(u"top-down", 1);

    // The fixed relation points from the frame to the set that describes its size and format.
    m_results->addParameter(kPreviewFrame, ParameterElement(nullptr, video.unitSize))
        .setRelation(info.key().c_str(), ParameterElement::FIXED_RELATION);
}

void KavrelPreviewer::readConfiguration()
{
    // Either lookup may find nothing, and the built-in defaults then apply.
    ModuleCapability* capability = ModuleFactory::instance().findModuleCapability(kName);
    ParameterSet* config = capability ? capability->findSubset(KEY::config) : nullptr;
    m_threshold = config ? config->getInteger(kThresholdKey) : kDefaultThreshold;
    m_frameLimit = config ? config->getInteger(kFrameLimitKey) : kDefaultFrameLimit;
}

/// Brings the input's picture into m_frame. False when the chunk holds no whole picture.
bool KavrelPreviewer::loadFrame(Chunk& input)
{
    if (m_converter) {
        // The converter writes straight into m_frame through this temporary chunk. It sets a size
        // only after converting, so a size of 0 means that the picture was refused.
        Chunk converted;
        converted.video.resource = &m_frame;
        m_converter->processVideo(&input, &converted);
        return converted.video.size != 0;
    }

    const VideoDescription& video = contentOut()->video;
    const VideoRoutine::Layout layout{std::size_t(video.pitch), std::size_t(video.height)};
    const PartAccess access(input.video);
    const std::size_t pitch = layout.pitchFor(access.pitch(contentIn()->video.pitch));
    if (access.buffer().size() < layout.sizeFor(pitch))
        return false;
    // Drops the padding at the end of the input's rows, as the rating and the published frame
    // expect rows without gaps.
    pixels::copyRows({access.buffer().data(), pitch}, {m_frame.data(), layout.rowBytes},
                     layout.rowBytes, layout.height);
    return true;
}

// Counts only frames that loadFrame delivered whole, since it is called after that one succeeded.
// True means that the frame has been published as the best so far.
bool KavrelPreviewer::takeFrameIfBest()
{
    const VideoDescription& video = contentOut()->video;
    // From the limit on, each frame is taken without being rated, and its score passes any
    // threshold up to 768. This gives a dark video a preview too.
    if (++m_frameCount >= m_frameLimit) {
        m_bestAverage = kForcedChoice;
    } else {
        const int average = diagonalAverage(m_frame.data(), video.width, video.height);
        // An equal frame does not replace the earlier one, and an all-black frame never beats the
        // initial 0.
        if (average <= m_bestAverage)
            return false;
        m_bestAverage = average;
    }

    // The picture and its numbers change under one lock, so that a reader who takes it finds them
    // matching.
    const auto guard = ParameterSet::lock();
    m_results->setValue(kPreviewFrame, m_frame.data(), std::uint32_t(m_frame.size()));
    ParameterSet& info = m_results->ensureSubset(kFrameInfo);
    info.setInteger(u"bestAvg", m_bestAverage);
    info.setInteger(u"frameN", m_frameCount);
    return true;
}

void KavrelPreviewer::announceFrameAndWait()
{
    // Reset comes before the check of m_stopped. A stop that came earlier is then seen in the
    // flag, and one that comes later sets the step again and ends the wait. In the other order a
    // stop in between would be erased and the wait would hang.
    m_step.reset();
    if (m_stopped)
        return;
    // Nothing may reset the step after this call, or an answer that arrives before the wait begins
    // would be lost.
    Logger::instance().postCallback(component(), m_callbackType.value, 0,
                                    u"process.results.previewFrame");
    m_step.wait();
}

void KavrelPreviewer::stepNextNotify(ParameterElement&)
{
    if (m_control.getInteger(KEY::next) != 0) {
        // Clears the request so that the client can make the next one. A notification caused by
        // this write finds 0 and does nothing.
        m_control.setInteger(KEY::next, 0);
        m_step.set();
    }
}

void KavrelPreviewer::stopNotify(ParameterElement&)
{
    const bool stopped = m_control.getInteger(KEY::stop) != 0;
    // Stored before the step is set, for the check in announceFrameAndWait. A stop value that goes
    // back to 0 lets processVideo work again.
    m_stopped = stopped;
    if (stopped)
        m_step.set();
}

} // namespace tamlin
