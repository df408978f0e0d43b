// Conversions that the unit's filter role makes on a pumped run, between a source that reads a
// real file and a destination that asks for another format than the source gives.

#include "../unit/recordingunit.h"

#include "support/files.h"
#include "support/media.h"
#include "support/wait.h"
#include "tamlin/base/logger.h"
#include "tamlin/io/mcuio.h"
#include "tamlin/process/chunkpool.h"
#include "tamlin/process/module.h"
#include "tamlin/process/modulefactory.h"

#include <gmock/gmock.h>

#include <QtEndian>

#include <atomic>
#include <cstring>
#include <thread>

using namespace tamlin;

namespace {

constexpr int kSourceChunkMilliseconds = 100;
constexpr std::uint32_t kFirstChoice = 100000;

/// What the source reads and what the destination asks for.
struct Script
{
    /// A picture file holds these frames of I420 one after the other.
    VideoDescription pictures;
    /// The source can give them at half their size as well.
    bool halves = false;
    AudioDescription wantedSound;
    VideoDescription wantedPictures;
    /// How long the destination dwells on each chunk.
    std::chrono::milliseconds slowness{0};

    /// What the destination was given, and when, by the time that the unit is closed.
    QByteArray received;
    std::vector<std::uint32_t> times;
};

void describe(IAudioFormatCapability& format, const AudioDescription& audio)
{
    format.setFormat(TAMLIN_FOURCC_WAVE_PCM);
    format.setDuration(audio.duration);
    format.setSamplerate(audio.samplerate);
    format.setChannels(audio.channels);
    format.setBlockAlign(audio.blockAlign);
    format.setBitDepth(audio.bitsPerSample);
    format.setUnitSize(audio.unitSize);
}

void describe(IVideoFormatCapability& format, const VideoDescription& video)
{
    format.setFormat(video.format);
    format.setDuration(video.duration);
    format.setFramerate(video.framerate);
    format.setWidth(video.width);
    format.setHeight(video.height);
    format.setBitDepth(12);
    format.setUnitSize(video.unitSize);
}

/// Reads the samples of a WAV file of 16-bit PCM, or the frames of a file of I420 pictures.
class FileSource final : public Module
{
public:
    FileSource(const Script& script, ParameterSet* parameters, ContentInfo* in, ContentInfo* out)
        : Module(parameters, in, out)
        , m_script(script)
    {}

    void initialise(mcuIO* reader) override
    {
        m_reader = reader;
        if (reader->location().ends_with(u".wav"))
            describeSound();
        else
            describePictures();
    }

    Chunk* produce(Chunk* chunk) override
    {
        if (!chunk) {
            m_time = 0;
            m_reader->seek(m_dataStart);
            return nullptr;
        }
        ChunkPart& part = m_isSound ? chunk->audio : chunk->video;
        const std::int64_t left = m_reader->length() - m_reader->position();
        const std::int64_t size = std::min<std::int64_t>(left, m_unitSize);
        if (size <= 0) {
            part.state = ChunkPart::Last;
            part.size = 0;
            return chunk;
        }
        m_reader->ensureCapacity(m_unitSize);
        m_reader->setMark();
        if (m_isHalving) {
            m_frame.resize(std::size_t(size));
            m_reader->readBytes(m_frame.data(), size);
            part.size = halve(m_frame, part.resource->data());
        } else {
            m_reader->readBytes(part.resource->data(), size);
            part.size = static_cast<std::uint32_t>(size);
        }
        m_reader->clearMark();
        part.resource->endAccess();
        part.state = ChunkPart::Data;
        part.time = m_time;
        m_time += m_isSound ? kSourceChunkMilliseconds : 1000 / m_script.pictures.framerate;
        return chunk;
    }

private:
    /// The format chunk is taken to be the first one, as ffmpeg writes it.
    void describeSound()
    {
        std::uint8_t header[36];
        m_reader->seek(0);
        m_reader->readBytes(header, sizeof header);
        AudioDescription audio;
        audio.channels = qFromLittleEndian<std::uint16_t>(header + 22);
        audio.samplerate = qFromLittleEndian<std::int32_t>(header + 24);
        audio.blockAlign = qFromLittleEndian<std::uint16_t>(header + 32);
        audio.bitsPerSample = qFromLittleEndian<std::uint16_t>(header + 34);
        audio.unitSize = audio.samplerate * audio.blockAlign * kSourceChunkMilliseconds / 1000;

        m_dataStart = findSamples();
        const std::int64_t bytes = m_reader->length() - m_dataStart;
        audio.duration =
            static_cast<std::uint32_t>(bytes * 1000 / (audio.samplerate * audio.blockAlign));
        m_isSound = true;
        m_unitSize = audio.unitSize;
        for (IAudioFormatCapability* format :
             {&mediaContent()->addAudioIn(), &mediaContent()->addAudioOut()}) {
            describe(*format, audio);
            connectionCapability()->addFormat(format);
        }
    }

    /// Leaves the reader at the first sample, and returns where that is.
    std::int64_t findSamples()
    {
        constexpr std::int64_t kFirstChunk = 12;
        std::uint8_t chunkHeader[8];
        for (std::int64_t at = kFirstChunk;;
             at += 8 + qFromLittleEndian<std::uint32_t>(chunkHeader + 4)) {
            m_reader->seek(at);
            m_reader->readBytes(chunkHeader, sizeof chunkHeader);
            if (std::memcmp(chunkHeader, "data", 4) == 0)
                return at + 8;
        }
    }

    /// After a first time, the source may be asked for another size.
    void describePictures()
    {
        VideoDescription video = m_script.pictures;
        video.format = TAMLIN_FOURCC_I420;
        video.unitSize = video.width * video.height * 3 / 2;
        video.duration = static_cast<std::uint32_t>(m_reader->length() / video.unitSize * 1000
                                                    / video.framerate);
        m_reader->seek(0);
        m_unitSize = video.unitSize;

        VideoDescription& given = contentOut()->video;
        m_isHalving =
            m_script.halves && given.width == video.width / 2 && given.height == video.height / 2;
        if (m_script.halves)
            contentOut()->videoFormats = {.formats = {TAMLIN_FOURCC_I420}, .scalable = true};
        if (m_isHalving) {
            video.width = given.width;
            video.height = given.height;
            given.unitSize = video.unitSize = video.unitSize / 4;
            return;
        }
        for (IVideoFormatCapability* format :
             {&mediaContent()->addVideoIn(), &mediaContent()->addVideoOut()}) {
            describe(*format, video);
            connectionCapability()->addFormat(format);
        }
    }

    /// Every other pixel of every other row of each plane.
    std::uint32_t halve(const std::vector<std::uint8_t>& frame, std::uint8_t* half) const
    {
        const std::size_t width = std::size_t(m_script.pictures.width);
        const std::size_t height = std::size_t(m_script.pictures.height);
        const std::uint8_t* plane = frame.data();
        std::uint8_t* out = half;
        for (const std::size_t divisor : {1, 2, 2}) {
            const std::size_t planeWidth = width / divisor;
            const std::size_t planeHeight = height / divisor;
            for (std::size_t y = 0; y < planeHeight; y += 2) {
                for (std::size_t x = 0; x < planeWidth; x += 2)
                    *out++ = plane[y * planeWidth + x];
            }
            plane += planeWidth * planeHeight;
        }
        return static_cast<std::uint32_t>(out - half);
    }

    const Script& m_script;
    mcuIO* m_reader = nullptr;
    bool m_isHalving = false;
    std::vector<std::uint8_t> m_frame;
    bool m_isSound = false;
    std::int64_t m_dataStart = 0;
    std::int64_t m_unitSize = 0;
    std::uint32_t m_time = 0;
};

/// Takes PCM or I420, says in its content-in which rate or size it wants, and keeps what it gets.
class Recorder final : public Module
{
public:
    Recorder(Script& script, ParameterSet* parameters, ContentInfo* in, ContentInfo* out)
        : Module(parameters, in, out)
        , m_script(script)
    {}

    ~Recorder() override { deinitialise(); }

    void deinitialise() override
    {
        m_isEnding = true;
        if (m_consumer.joinable())
            m_consumer.join();
        m_isEnding = false;
    }

    void initialise(mcuIO*) override
    {
        ContentInfo& wanted = *contentIn();
        std::size_t bufferSize = 0;
        if (wanted.hasAudio) {
            wanted.audio = m_script.wantedSound;
            bufferSize = std::size_t(wanted.audio.unitSize);
        } else {
            wanted.video = m_script.wantedPictures;
            bufferSize = std::size_t(wanted.video.unitSize);
        }
        wanted.publish();

        for (ChunkDataResource& buffer : m_buffers) {
            buffer.allocate(bufferSize);
            if (wanted.hasAudio)
                addAudioResource(&buffer);
            else
                addVideoResource(&buffer);
        }
        publishChunkResources();
    }

    void setChunkPool(ChunkPool* pool) override
    {
        deinitialise();
        m_consumer = std::thread([this, pool] { consume(*pool); });
        pool->markConsumerReady();
    }

private:
    /// From before the pool starts until the module is closed.
    void consume(ChunkPool& pool)
    {
        while (!m_isEnding) {
            Chunk* chunk = pool.takeStreamedChunk();
            if (!chunk) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            for (const ChunkPart* part : {&chunk->audio, &chunk->video}) {
                if (!part->hasData())
                    continue;
                m_script.received.append(reinterpret_cast<const char*>(part->resource->data()),
                                         qsizetype(part->size));
                m_script.times.push_back(part->time);
            }
            std::this_thread::sleep_for(m_script.slowness);
            pool.release(chunk);
        }
    }

    Script& m_script;
    ChunkDataResource m_buffers[4];
    std::atomic<bool> m_isEnding = false;
    std::thread m_consumer;
};

class FileLibrary final : public ModuleLibrary
{
public:
    explicit FileLibrary(Script& script)
        : m_script(script)
    {}

    const char16_t* libraryName() const override { return u"Files"; }

    void announceModules(ILibraryCapability& library) override
    {
        IModuleCapability& source = library.createModuleCapability(u"FileSource");
        source.setTypeBits(TypeBit::Convert);
        IFunctionCapability& reading = source.addDecomposeFunction(TAMLIN_FOURCC_DATATYPE_ANY);
        reading.addOutput(TAMLIN_FOURCC_WAVE_PCM);
        reading.addOutput(TAMLIN_FOURCC_I420);
        reading.setPriority(kFirstChoice);

        IModuleCapability& recorder = library.createModuleCapability(u"Recorder");
        recorder.setTypeBits(TypeBit::Convert);
        IFunctionCapability& writing = recorder.addComposeFunction(TAMLIN_FOURCC_DATATYPE_ANY);
        writing.addInput(TAMLIN_FOURCC_WAVE_PCM);
        writing.addInput(TAMLIN_FOURCC_I420);
        writing.setPriority(kFirstChoice);
    }

    std::unique_ptr<Module> createModule(std::u16string_view name, ParameterSet* parameters,
                                         ContentInfo* in, ContentInfo* out) override
    {
        if (name == u"FileSource")
            return std::make_unique<FileSource>(m_script, parameters, in, out);
        return std::make_unique<Recorder>(m_script, parameters, in, out);
    }

private:
    Script& m_script;
};

class FilterRole : public testing::Test
{
protected:
    FilterRole()
    {
        ModuleFactory::instance().loadModuleLibrary(std::make_unique<FileLibrary>(script));
    }

    /// Returns the last status.
    int convert(const QString& file)
    {
        EXPECT_EQ(unit->open(file.toStdU16String().c_str()), IMMCU::ERROR_NONE);
        EXPECT_EQ(unit->process(), IMMCU::ERROR_NONE);
        EXPECT_TRUE(support::waitUntil([&] {
            const std::vector<int> statuses = unit.statuses();
            return !statuses.empty() && statuses.back() != IMMCU::STATUS_STARTING
                   && statuses.back() != IMMCU::STATUS_RUNNING;
        }));
        const std::vector<int> statuses = unit.statuses();
        const int status = statuses.empty() ? -1 : statuses.back();
        EXPECT_EQ(unit->close(), IMMCU::ERROR_NONE);
        return status;
    }

    Script script;
    RecordingUnit unit{IMMCU::PROCESS_TYPE_CONVERT};
};

/// The periods per second of 16-bit mono sound, counted where it rises through a band around 0.
double periodsPerSecond(const QByteArray& bytes, int samplerate)
{
    constexpr std::int16_t kBand = 1000;
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    int periods = 0;
    bool isLow = false;
    for (qsizetype i = 0; i < count; ++i) {
        if (samples[i] < -kBand)
            isLow = true;
        else if (samples[i] > kBand && std::exchange(isLow, false))
            ++periods;
    }
    return count > 0 ? periods * double(samplerate) / double(count) : 0;
}

TEST_F(FilterRole, TurnsStereoSoundIntoNarrowbandMono)
{
    script.wantedSound = {.unitSize = 2000,
                          .format = TAMLIN_FOURCC_WAVE_PCM,
                          .channels = 1,
                          .samplerate = 8000,
                          .blockAlign = 2,
                          .bitsPerSample = 16};
    script.slowness = std::chrono::milliseconds(2);
    const QString tone = support::makeTone("tone.wav", 2, {"-ar", "22050", "-ac", "2"});

    EXPECT_EQ(convert(tone), IMMCU::STATUS_COMPLETE);
    EXPECT_THAT(unit.errors(), testing::IsEmpty());
    EXPECT_NEAR(script.received.size(), 2 * 8000 * 2, 2 * 8000 * 2 / 50);
    EXPECT_NEAR(periodsPerSecond(script.received, 8000), 440, 3);
}

/// Ten frames of 128 x 96, red above blue.
QString flagPictures()
{
    return support::makeMedia("flag.yuv",
                              {"-f", "lavfi", "-i", "color=red:s=128x48:r=10:d=1", "-f", "lavfi",
                               "-i", "color=blue:s=128x48:r=10:d=1", "-filter_complex", "vstack",
                               "-f", "rawvideo", "-pix_fmt", "yuv420p"});
}

constexpr int kQuarterPicture = 64 * 48 * 3 / 2;

/// Checks the luma of each of ten frames of 64 x 48, in the red half and in the blue.
void expectHalfFlags(const QByteArray& received)
{
    ASSERT_EQ(received.size(), 10 * kQuarterPicture);
    const auto lumaAt = [&](int frame, int row) {
        return quint8(received[frame * kQuarterPicture + row * 64 + 32]);
    };
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_NEAR(lumaAt(frame, 10), 81, 8) << frame;
        EXPECT_NEAR(lumaAt(frame, 40), 41, 8) << frame;
    }
}

class ShrinkingPictures : public FilterRole
{
protected:
    ShrinkingPictures()
    {
        script.pictures = {.framerate = 10, .width = 128, .height = 96};
        script.wantedPictures = {.unitSize = kQuarterPicture,
                                 .framerate = 10,
                                 .width = 64,
                                 .height = 48,
                                 .format = TAMLIN_FOURCC_I420};
        script.slowness = std::chrono::milliseconds(2);
    }
};

TEST_F(ShrinkingPictures, ByTheFilter)
{
    EXPECT_EQ(convert(flagPictures()), IMMCU::STATUS_COMPLETE);
    EXPECT_THAT(unit.errors(), testing::IsEmpty());
    expectHalfFlags(script.received);
    EXPECT_THAT(script.times, testing::ElementsAre(0, 100, 200, 300, 400, 500, 600, 700, 800, 900));
}

TEST_F(ShrinkingPictures, BySourceThatCanScale)
{
    script.halves = true;
    EXPECT_EQ(convert(flagPictures()), IMMCU::STATUS_COMPLETE);
    EXPECT_THAT(unit.errors(), testing::IsEmpty());
    expectHalfFlags(script.received);
    Logger::instance().flushLog();
    const QByteArray log = support::readFile(QString::fromStdString(Logger::filePath()));
    EXPECT_TRUE(QString(reinterpret_cast<const QChar*>(log.data()), log.size() / 2)
                    .contains("#I# Video dimensions from source changed"));
}

} // namespace
