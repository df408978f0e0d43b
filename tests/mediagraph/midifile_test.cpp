/*
 * Feeds MIDI files built in memory to readMidiFile and checks the status, events and duration that
 * come back. The tests spell most input as hex, which chunk and header wrap in the file's framing,
 * and read passes the bytes on as a span. Good files are held to exact event times, while damaged
 * ones must give a set status and leave the caller's duration alone.
 */
#include "mediafilters/midi/midifile.h"
#include "support/media.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace mediafilters;
using mediagraph::kMillisecond;
using mediagraph::kSecond;

namespace {

// The span points into the array and owns nothing, so the array has to live until the read
// returns.
std::span<const std::uint8_t> bytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

Status read(const QByteArray& bytes, MidiSong& song)
{
    return readMidiFile(bytesOf(bytes), song);
}

// QByteArray::fromHex skips the spaces, so they only group the digits. The length is written
// big-endian: a body of 6 bytes gives 00 00 00 06.
QByteArray chunk(const char* id, const QByteArray& hexBody)
{
    const QByteArray body = QByteArray::fromHex(hexBody);
    QByteArray length(4, 0);
    for (int index = 0; index < 4; ++index)
        length[index] = char(body.size() >> (24 - 8 * index));
    return id + length + body;
}

QByteArray header(const char* hexFormatTracksDivision)
{
    return chunk("MThd", hexFormatTracksDivision);
}

MidiEvent event(Time time, std::uint8_t status, std::uint8_t data1, std::uint8_t data2 = 0)
{
    return {.time = time, .status = status, .data1 = data1, .data2 = data2};
}

} // namespace

TEST(MidiFile, MergesTracksAndFollowsTheTempoMap)
{
    MidiSong song;
    ASSERT_EQ(read(support::midiSong(), song), mediagraph::kOk);

    // Comparing whole vectors also fixes the order of events that share a time. The notes end as
    // 0x90 with velocity 0, which the reader must hand on as it is and not turn into 0x80.
    const std::vector<MidiEvent> expected = {
        event(0, 0xC0, 0),
        event(0, 0x90, 60, 100),
        event(0, 0x90, 64, 100),
        event(500 * kMillisecond, 0x90, 60, 0),
        event(500 * kMillisecond, 0x90, 64, 0),
        event(1000 * kMillisecond, 0x90, 67, 100),
        event(1500 * kMillisecond, 0x90, 67, 0),
    };
    EXPECT_EQ(song.events, expected);
    EXPECT_EQ(song.duration, 1500 * kMillisecond);
}

TEST(MidiFile, ReadsFramesTimedFilesSequencesAndRiffFiles)
{
    // 25 frames of 40 ticks: a millisecond a tick.
    const QByteArray smpte =
        header("0000 0001 e728") + chunk("MTrk", "00 9140 7f 8374 8140 00 00ff2f00");
    MidiSong song;
    // The delta 83 74 is 3 * 128 + 116 = 500 ticks, hence 500 ms.
    ASSERT_EQ(read(smpte, song), mediagraph::kOk);
    EXPECT_EQ(song.events.back(), event(500 * kMillisecond, 0x81, 64));
    EXPECT_EQ(song.duration, 500 * kMillisecond);

    // Format 2: the second sequence starts where the first ends.
    const QByteArray sequences = header("0002 0002 0060") + chunk("MTrk", "60 903c40 00ff2f00")
                                 + chunk("XFIH", "0102") + chunk("MTrk", "60 903e40 00ff2f00");
    // A quarter note is 0x60 = 96 ticks and lasts 500 ms when no tempo is given, so the second
    // note falls at 500 + 500 ms. The XFIH chunk must be skipped without counting as a track.
    ASSERT_EQ(read(sequences, song), mediagraph::kOk);
    EXPECT_EQ(song.events.back(), event(1 * kSecond, 0x90, 62, 64));

    const QByteArray smf = support::midiSong();
    QByteArray dataLength(4, 0);
    qToLittleEndian(quint32(smf.size()), dataLength.data());
    // The LIST chunk holds one byte, so a padding byte follows it; a reader that forgot the
    // padding would miss the data chunk. The RIFF size stays zero and must not matter.
    const QByteArray riff = "RIFF" + QByteArray(4, 0) + "RMID" + "LIST"
                            + QByteArray::fromHex("01000000") + "x" + QByteArray(1, 0) + "data"
                            + dataLength + smf;
    MidiSong fromRiff;
    ASSERT_EQ(read(riff, fromRiff), mediagraph::kOk);
    ASSERT_EQ(read(smf, song), mediagraph::kOk);
    EXPECT_EQ(fromRiff.events, song.events);
}

TEST(MidiFile, RefusesWhatIsDamagedOrNoMidiFile)
{
    // The division byte e5 is -27, which is no SMPTE rate. The unwrapped MTrk claims 255 bytes but
    // has 4. A meta event ends running status, so the 3c after it has no status to use. The last
    // row waits 268435455 ticks of about 16.8 s each.
    const struct
    {
        const char* what;
        QByteArray bytes;
        Status status;
    } cases[] = {
        {"no MIDI file", "ID3 tagged words", mediagraph::kUnknownFileType},
        {"empty", "", mediagraph::kUnknownFileType},
        {"short header", chunk("MThd", "0000 0001"), mediagraph::kInvalidFileFormat},
        {"no division", header("0000 0001 0000"), mediagraph::kInvalidFileFormat},
        {"unknown frame rate", header("0000 0001 e528"), mediagraph::kInvalidFileFormat},
        {"track past the end",
         header("0000 0001 0060") + QByteArray::fromHex("4d54726b000000ff00903c40"),
         mediagraph::kInvalidFileFormat},
        {"running status without a status", header("0000 0001 0060") + chunk("MTrk", "00 3c40"),
         mediagraph::kInvalidFileFormat},
        {"system message", header("0000 0001 0060") + chunk("MTrk", "00 f8"),
         mediagraph::kInvalidFileFormat},
        {"message cut short", header("0000 0001 0060") + chunk("MTrk", "00 903c"),
         mediagraph::kInvalidFileFormat},
        {"running status after a meta event",
         header("0000 0001 0060") + chunk("MTrk", "00 903c40 00 ff0100 00 3c00"),
         mediagraph::kInvalidFileFormat},
        {"quantity of five bytes", header("0000 0001 0060") + chunk("MTrk", "ffffffff7f 903c40"),
         mediagraph::kInvalidFileFormat},
        {"longer than a day",
         header("0000 0001 0001") + chunk("MTrk", "00 ff5103 ffffff ffffff7f 903c40"),
         mediagraph::kInvalidFileFormat},
    };
    for (const auto& damaged : cases) {
        // The song starts out filled, so a refused read that touched the duration would show.
        MidiSong song{.events = {event(1, 0x90, 1)}, .duration = 7};
        EXPECT_EQ(read(damaged.bytes, song), damaged.status) << damaged.what;
        EXPECT_EQ(song.duration, 7) << damaged.what;
    }
}

TEST(MidiFile, EveryCutOfAFileIsReadOrRefused)
{
    const QByteArray whole = support::midiSong();
    // Runs from the empty file to one byte short of the whole. A cut can still be a readable file,
    // so success is accepted too.
    for (qsizetype length = 0; length < whole.size(); ++length) {
        MidiSong song;
        const Status status = read(whole.first(length), song);
        EXPECT_TRUE(status == mediagraph::kOk || status == mediagraph::kInvalidFileFormat
                    || status == mediagraph::kUnknownFileType)
            << length;
    }
}
