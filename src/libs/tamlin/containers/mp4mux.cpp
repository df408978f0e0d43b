/*
 * Opens an MP4 file by its name, for reading or for composing, and forwards the unit calls to the
 * parser or composer that does the work. The constructor runs prepare(), which creates one of the
 * two depending on isWriting(); close() drops it, and reset() closes and prepares again. Asking
 * for the half that is not there throws.
 */
#include "tamlin/containers/mp4mux.h"

#include "tamlin/base/exception.h"
#include "tamlin/containers/mp4composer.h"
#include "tamlin/containers/mp4parser.h"
#include "tamlin/io/mcuio.h"

namespace tamlin {

MP4_Mux::MP4_Mux(mcuIO& io, const ContentDescription* content)
    : MuxModule("MP4_Mux", io, content)
{
    prepare();
}

MP4_Mux::~MP4_Mux()
{
    try {
        close();
    } catch (const std::exception& failure) {
        log(kLogError, "%s", failure.what());
    }
}

void MP4_Mux::close()
{
    m_parser.reset();
    // The composer leaves the member before finish() runs. If that throws, a second close(), such
    // as the destructor's, finds nothing and does not finish the file twice.
    if (const std::unique_ptr<Mp4Composer> composer = std::move(m_composer))
        composer->finish();
}

void MP4_Mux::seek(std::uint32_t milliseconds)
{
    if (!m_parser || !m_parser->seek(milliseconds))
        throw NotSupportedException("#E# MP4_Mux::seek: seek to requested position not supported");
    m_audioEnded = false;
    m_videoEnded = false;
}

MuxModule::AudioUnit MP4_Mux::getNextAudioUnit(std::span<std::uint8_t> buffer)
{
    return parser().readAudio(buffer, m_audioEnded);
}

MuxModule::VideoUnit MP4_Mux::getNextVideoUnit(std::span<std::uint8_t> buffer)
{
    const std::optional<VideoUnit> unit = parser().readVideo(buffer);
    // Video tells its end by a missing unit, while readAudio() sets its flag itself, as its last
    // unit may still hold frames.
    m_videoEnded = !unit;
    return unit.value_or(VideoUnit());
}

void MP4_Mux::putNextAudioUnit(ByteView unit, int frameCount, std::uint32_t)
{
    composer().writeAudio(unit, frameCount);
}

void MP4_Mux::putNextVideoUnit(ByteView unit, std::uint32_t time, bool isKeyFrame)
{
    composer().writeVideo(unit, time, isKeyFrame);
}

void MP4_Mux::reset()
{
    close();
    prepare();
}

void MP4_Mux::prepare()
{
    io().close();
    const QString path = QFile::decodeName(io().nativePath().c_str());

    if (isWriting()) {
        log(kLogInfo, "Preparing 3GP/MP4 Composer");
        auto composer = std::make_unique<Mp4Composer>(m_content);
        if (!composer->open(path)) {
            // The io is opened again before the throw, so a failure does not leave it closed.
            io().Open();
            throw NotSupportedException("MP4_Mux: Unable to prepare file write");
        }
        // Stored only once the file is open, so close() does not call finish() on a composer that
        // failed to open.
        m_composer = std::move(composer);
        return;
    }

    log(kLogInfo, "Preparing 3GP/MP4 Parser");
    m_parser = std::make_unique<Mp4Parser>(m_content, *this);
    if (!m_parser->open(path)) {
        io().Open();
        throw NotSupportedException("MP4_Mux: Unable to synchronize with stream");
    }
    log(kLogInfo, "3GP/MP4 stream recognized");
}

Mp4Parser& MP4_Mux::parser() const
{
    if (!m_parser)
        throw FatalException("MP4_Mux: no file is open for reading");
    return *m_parser;
}

Mp4Composer& MP4_Mux::composer() const
{
    if (!m_composer)
        throw FatalException("MP4_Mux: no file is open for writing");
    return *m_composer;
}

} // namespace tamlin
