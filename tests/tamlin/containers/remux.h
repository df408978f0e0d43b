/*
 * Parsed opens a file and builds a parser on it, and remux() feeds what such a parser reads
 * straight into a second MP4_Mux that composes. Units travel one at a time through one shared
 * buffer, audio and video interleaved by their times.
 */
#pragma once

#include "tamlin/containers/mp4mux.h"
#include "tamlin/io/mcuio.h"

#include <QString>

namespace tamlin::test {

/// A parser of some kind on a file.
template<typename Parser>
struct Parsed
{
    explicit Parsed(const QString& path)
        : parser(opened(path))
    {}

    mcuIO& opened(const QString& path)
    {
        reader.openLocation(path.toStdU16String(), mcuIO::Mode::Read, false);
        return reader;
    }

    Parser* operator->() { return &parser; }

    // Must stay ahead of parser: opened() uses the reader while parser is being initialized, and
    // members are built in this order.
    mcuIO reader;
    Parser parser;
};

/// The first AAC unit as an encoder gives it: behind the counted decoder information.
inline Bytes withDecoderInfo(const AudioDescription& audio, ByteView unit)
{
    constexpr std::size_t kDecoderInfoPosition = 525;
    const ByteView info = ByteView(audio.customData).subspan(kDecoderInfoPosition);
    // The count includes its own byte, so two bytes of information are preceded by 3.
    return ByteWriter().u8(info.size() + 1).append(info).append(unit).take();
}

/// Reads every unit of an MP4 or 3GP file, and composes them again.
inline void remux(const QString& from, const QString& to)
{
    Parsed<MP4_Mux> source(from);
    const ContentDescription& content = source->content();
    mcuIO writer;
    writer.openLocation(to.toStdU16String(), mcuIO::Mode::Write);
    MP4_Mux destination(writer, &content);

    Bytes buffer(std::max(content.audio.unitSize, content.video.unitSize));
    bool needsDecoderInfo = content.audio.format == TAMLIN_FOURCC_KAVREL_AAC_LC;
    MuxModule::AudioUnit audio;
    MuxModule::VideoUnit video;
    while (!source->audioEnded() || !source->videoEnded()) {
        // Takes from the kind that lies behind, video first on a tie, and drains the other once
        // one has ended. After video at 67 ms, audio is read until it reaches 67.
        if (source->audioEnded() || (!source->videoEnded() && video.time <= audio.time)) {
            video = source->getNextVideoUnit(buffer);
            if (video.length != 0)
                destination.putNextVideoUnit({buffer.data(), video.length}, video.time,
                                             video.isKeyFrame);
            continue;
        }
        audio = source->getNextAudioUnit(buffer);
        const ByteView unit(buffer.data(), audio.length);
        // The exchange clears the flag, so the information goes out once. That first unit is
        // passed on even if it is empty; later empty ones are skipped.
        if (std::exchange(needsDecoderInfo, false))
            destination.putNextAudioUnit(withDecoderInfo(content.audio, unit), audio.frameCount,
                                         audio.time);
        else if (!unit.empty())
            destination.putNextAudioUnit(unit, audio.frameCount, audio.time);
    }
    destination.close();
}

} // namespace tamlin::test
