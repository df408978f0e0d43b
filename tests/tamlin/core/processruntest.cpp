/*
 * Runs a whole processing unit against modules whose behaviour a test scripts, and checks the
 * statuses, errors, warnings and control calls that come out. The fixture loads ScriptedLibrary
 * into the module factory, and opening a file of zero bytes makes the unit pick modules from it.
 * Script is the shared state: a test sets it, and the modules read it and note there what they
 * saw. In an analysis the unit pumps chunks from SilenceSource to Listener; in playback Listener
 * stands in for the player, and the test moves it by changing the progress set and notifying.
 */
#include "../unit/recordingunit.h"

#include "support/files.h"
#include "support/wait.h"
#include "tamlin/base/exception.h"
#include "tamlin/base/logger.h"
#include "tamlin/process/ichunkstreamer.h"
#include "tamlin/process/module.h"
#include "tamlin/process/modulefactory.h"
#include "tamlin/unit/mmcu.h"

#include <gmock/gmock.h>

#include <cstring>
#include <semaphore>
#include <thread>

using namespace tamlin;
using testing::ElementsAre;

/// Holds the callback thread inside a callback, once, until the test lets it go on.
class CallbackGate
{
public:
    /// In the callback.
    void pass()
    {
        // Marks the gate as used on the first pass, so later callbacks go straight through instead
        // of waiting for a second permit.
        if (m_passed.exchange(true))
            return;
        // The entry is signalled before the wait; the other way round, the test would wait for the
        // callback and the callback for the test. A semaphore keeps its permit, so open may also
        // come before the wait.
        m_entered.release();
        m_proceed.acquire();
    }
    /// On the test's thread.
    [[nodiscard]] bool waitUntilEntered() { return m_entered.try_acquire_for(support::kPatience); }
    void open() { m_proceed.release(); }

private:
    std::binary_semaphore m_entered{0};
    std::binary_semaphore m_proceed{0};
    std::atomic<bool> m_passed = false;
};

namespace {

constexpr std::uint32_t kChunkTime = 100;
constexpr int kSamplerate = 8000;
// One chunk is kChunkTime of 16-bit mono sound: 8000 / 10 = 800 samples of 2 bytes are 1600 bytes.
// The divisor 10 stands for the 100 ms, so the two constants must change together.
constexpr int kChunkSize = kSamplerate / 10 * 2;

/// What the modules below do, and what they saw.
struct Script
{
    std::uint32_t duration = 10000;
    FourCC soundFormat = TAMLIN_FOURCC_WAVE_PCM;
    // The time at which the source throws instead of filling a chunk. Unset, it equals no time,
    // and nothing is thrown.
    std::optional<std::uint32_t> failAt;
    std::vector<std::uint32_t> times;
    std::uint32_t bytes = 0;
    std::vector<std::string> controls;
    std::atomic<int> status = IMMCU::STATUS_STOPPED;
    // Points into the unit's parameter tree and is not owned. The Listener sets it when it is
    // made, so it is null until an open has got that far.
    ParameterSet* progress = nullptr;
    /// The source reads on and on when it is opened, until it is told to give up.
    std::atomic<bool> hangsInOpen = false;
    /// Two sources that are tried before the silence fail when they are opened.
    bool othersFail = false;
    bool silenceIsMissing = false;
    /// The source runs the process as well as the player does.
    bool sourceConducts = false;
    std::vector<std::string> sourcesTried;
};

class SilenceSource : public Module
{
public:
    SilenceSource(Script& script, ParameterSet* parameters, ContentInfo* in, ContentInfo* out)
        : Module(parameters, in, out)
        , m_script(script)
    {}

    void initialise(mcuIO* reader) override
    {
        while (m_script.hangsInOpen) {
            // The loop ends through an exception from seek or a cleared flag, so seek is the place
            // where a jammed open can be broken off.
            reader->seek(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (IAudioFormatCapability* format :
             {&mediaContent()->addAudioIn(), &mediaContent()->addAudioOut()}) {
            format->setFormat(m_script.soundFormat);
            format->setDuration(m_script.duration);
            format->setSamplerate(kSamplerate);
            format->setChannels(1);
            format->setBlockAlign(2);
            format->setUnitSize(kChunkSize);
            connectionCapability()->addFormat(format);
        }
    }

    Chunk* produce(Chunk* chunk) override
    {
        // A call without a chunk rewinds the source. Without this, a second run would go on where
        // the first ended.
        if (!chunk) {
            m_time = 0;
            return nullptr;
        }
        if (m_script.failAt == m_time)
            throw NotSupportedException("damaged");
        // With a duration of 10000, the times 0 to 9900 give 100 chunks of data, and the call at
        // 10000 gives the one that ends the run.
        chunk->audio.state = m_time < m_script.duration ? ChunkPart::Data : ChunkPart::Last;
        chunk->audio.size = kChunkSize;
        chunk->audio.time = m_time;
        m_time += kChunkTime;
        return chunk;
    }

private:
    Script& m_script;
    std::uint32_t m_time = 0;
};

/// A silence that would run the process by itself.
class ConductingSource final : public SilenceSource, public IChunkStreamer
{
public:
    ConductingSource(Script& script, ParameterSet* parameters, ContentInfo* in, ContentInfo* out)
        : SilenceSource(script, parameters, in, out)
    {
        // Registering a control interface is what makes this source a second candidate for running
        // the process, beside the player.
        setControlInterface(this);
    }
};

/// Fails to open as the script says.
class FailingSource final : public Module
{
public:
    FailingSource(std::u16string_view name, ParameterSet* parameters)
        : Module(parameters)
        , m_isGreedy(name == u"Greedy")
    {}

    void initialise(mcuIO*) override
    {
        if (m_isGreedy)
            throw std::bad_alloc();
        throw NotSupportedException("not this one");
    }

private:
    bool m_isGreedy;
};

/// As an analysis filter it notes the chunks; as a destination, how it is controlled.
class Listener final : public Module, public IChunkStreamer
{
public:
    Listener(Script& script, ParameterSet* parameters)
        : Module(parameters)
        , m_script(script)
    {
        setControlInterface(this);
        connectionCapability()->addAudioIn();
        script.progress = parameters->root().findSubset(u"process.progress");
    }

    void processAudio(Chunk* input, Chunk*) override
    {
        m_script.times.push_back(input->audio.time);
        m_script.bytes += input->audio.size;
    }

    bool getStatus(int& status) override
    {
        status = m_script.status;
        return true;
    }
    bool start() override { return note("start", IMMCU::STATUS_RUNNING); }
    bool pause() override { return note("pause", m_script.status); }
    void play() override { note("play", m_script.status); }
    void stop() override { note("stop", IMMCU::STATUS_STOPPED); }
    void seek(int time) override { note("seek " + std::to_string(time), m_script.status); }

private:
    bool note(std::string call, int status)
    {
        m_script.controls.push_back(std::move(call));
        // The status is stored before the notification, because the unit reads it through
        // getStatus when it hears of progress.
        m_script.status = status;
        m_script.progress->notify();
        return true;
    }

    Script& m_script;
};

// Announces the modules with their priorities and makes them by name. A null from createModule
// means that the module cannot be had, and the unit goes on to the next one.
class ScriptedLibrary final : public ModuleLibrary
{
public:
    explicit ScriptedLibrary(Script& script)
        : m_script(script)
    {}

    const char16_t* libraryName() const override { return u"Scripted"; }

    void announceModules(ILibraryCapability& library) override
    {
        IModuleCapability& source = library.createModuleCapability(u"Silence");
        source.setTypeBits(TypeBit::AllProcessTypes);
        IFunctionCapability& reading = source.addDecomposeFunction(TAMLIN_FOURCC_DATATYPE_ANY);
        reading.addOutput(TAMLIN_FOURCC_WAVE_PCM);
        reading.addOutput(TAMLIN_FOURCC_INFORMATION);
        reading.setPriority(100000);

        // Refusing offers two functions, and is tried once.
        for (const auto& [name, functions] : {std::pair(u"Refusing", 2), std::pair(u"Greedy", 1)}) {
            IModuleCapability& failing = library.createModuleCapability(name);
            failing.setTypeBits(TypeBit::AllProcessTypes);
            for (int i = 0; i < functions; ++i) {
                IFunctionCapability& function =
                    failing.addDecomposeFunction(TAMLIN_FOURCC_DATATYPE_ANY);
                function.addOutput(TAMLIN_FOURCC_INFORMATION);
                // Higher numbers are tried first. Refusing gets 300000 and 299000, and Greedy
                // 300000 - 100000 = 200000, which places both between Conductor at 400000 and
                // Silence at 100000.
                function.setPriority(std::uint32_t(300000 - 1000 * i - (name[0] == u'G') * 100000));
            }
        }

        IModuleCapability& conductor = library.createModuleCapability(u"Conductor");
        conductor.setTypeBits(TypeBit::AllProcessTypes | TypeBit::Threaded | TypeBit::Standalone);
        IFunctionCapability& conducting =
            conductor.addDecomposeFunction(TAMLIN_FOURCC_DATATYPE_ANY);
        conducting.addOutput(TAMLIN_FOURCC_WAVE_PCM);
        conducting.setPriority(400000);

        IModuleCapability& listener = library.createModuleCapability(u"Listener");
        listener.setTypeBits(TypeBit::SourceAnalyze);
        IFunctionCapability& listening = listener.addFilterFunction();
        listening.addInput(TAMLIN_FOURCC_WAVE_PCM);
        listening.addOutput(TAMLIN_FOURCC_WAVE_PCM);

        IModuleCapability& player = library.createModuleCapability(u"Player");
        player.setTypeBits(TypeBit::Playback | TypeBit::Threaded | TypeBit::Standalone);
        player.addPlaybackFunction().addInput(TAMLIN_FOURCC_WAVE_PCM);
    }

    std::unique_ptr<Module> createModule(std::u16string_view name, ParameterSet* parameters,
                                         ContentInfo* in, ContentInfo* out) override
    {
        // Noted before anything is made, so a module that is answered with null counts as tried
        // too.
        if (name == u"Refusing" || name == u"Greedy" || name == u"Silence")
            m_script.sourcesTried.push_back(
                QString::fromStdU16String(std::u16string(name)).toStdString());
        if (name == u"Conductor")
            return m_script.sourceConducts
                       ? std::make_unique<ConductingSource>(m_script, parameters, in, out)
                       : nullptr;
        if (name == u"Refusing" || name == u"Greedy")
            return m_script.othersFail ? std::make_unique<FailingSource>(name, parameters)
                                       : nullptr;
        if (name == u"Silence")
            return m_script.silenceIsMissing
                       ? nullptr
                       : std::make_unique<SilenceSource>(m_script, parameters, in, out);
        return std::make_unique<Listener>(m_script, parameters);
    }

private:
    Script& m_script;
};

class ProcessRunTest : public testing::Test
{
protected:
    ProcessRunTest()
    {
        ModuleFactory::instance().loadModuleLibrary(std::make_unique<ScriptedLibrary>(script));
    }

    int open()
    {
        return unit->open(support::writeFile("any", QByteArray(600, 0)).toStdU16String().c_str());
    }

    /// Chooses the listener the way a client chooses any analysis function.
    int openForAnalysis()
    {
        constexpr const char16_t* context = u"process.configurationContext.Listener";
        unit.set(u"process.type", int(IMMCU::PROCESS_TYPE_SOURCEANALYZE));
        ParameterElement list(ParameterElement::PARAMETER_LIST);
        // The context is read and written back unchanged; no value needs editing to make the
        // choice. What head points at after the first call is what must be passed to the second.
        ParameterElement* head = &list;
        unit->getParameters(context, &head);
        unit->setParameters(context, head);
        return open();
    }

    /// Returns the last status.
    int runToEnd()
    {
        // Counted first, because after an earlier run the list still ends with that run's final
        // status, which would end the wait at once. The comparison also keeps back from being
        // called on an empty list.
        const std::size_t before = unit.statuses().size();
        EXPECT_EQ(unit->process(), IMMCU::ERROR_NONE);
        EXPECT_TRUE(support::waitUntil([&] {
            const std::vector<int> statuses = unit.statuses();
            return statuses.size() > before && statuses.back() != IMMCU::STATUS_STARTING
                   && statuses.back() != IMMCU::STATUS_RUNNING;
        }));
        return unit.statuses().back();
    }

    // Declared before the unit and so destroyed after it, because the unit's modules hold
    // references to it.
    Script script;
    RecordingUnit unit{IMMCU::PROCESS_TYPE_PLAYBACK};
};

TEST_F(ProcessRunTest, PumpsToTheEndInStepsAndAgain)
{
    ASSERT_EQ(openForAnalysis(), IMMCU::ERROR_NONE);
    EXPECT_EQ(runToEnd(), IMMCU::STATUS_COMPLETE);
    EXPECT_EQ(unit.statuses().front(), IMMCU::STATUS_STARTING);
    EXPECT_EQ(std::ranges::count(unit.statuses(), IMMCU::STATUS_RUNNING), 33);
    EXPECT_EQ(doubleParameter(*unit, u"process.progress.percentage"), 100.0);

    EXPECT_EQ(runToEnd(), IMMCU::STATUS_COMPLETE);
    // Each run hands the listener 100 chunks, at the times 0 to 9900; the closing chunk is not
    // passed on. The second run starts from zero without a new open.
    EXPECT_EQ(script.times.size(), 200u);
}

TEST_F(ProcessRunTest, GivesUpAMetadataOpenThatTakesTooLong)
{
    // The limit is shared by all units, so the usual one is put back as soon as open has returned.
    const std::chrono::milliseconds usual = MMCU::metadataOpenLimit();
    MMCU::setMetadataOpenLimit(std::chrono::milliseconds(300));
    unit.set(u"process.type", int(IMMCU::PROCESS_TYPE_METAONLY));
    script.hangsInOpen = true;

    EXPECT_EQ(open(), IMMCU::ERROR_OPERATION_TIMEOUT);
    MMCU::setMetadataOpenLimit(usual);
    EXPECT_THAT(unit.errors(), ElementsAre(IMMCU::ERROR_OPERATION_TIMEOUT));
    // The message may wait in the logger until it is flushed. The file is read as UTF-16, hence
    // half as many characters as bytes.
    Logger::instance().flushLog();
    const QByteArray log = support::readFile(QString::fromStdString(Logger::filePath()));
    EXPECT_TRUE(QString(reinterpret_cast<const QChar*>(log.data()), log.size() / 2)
                    .contains("Source initialization seems jammed with '"));
    EXPECT_EQ(unit.integer(u"source.duration"), -1);
    EXPECT_EQ(unit->process(), IMMCU::ERROR_NOTPERMITTED);

    script.hangsInOpen = false;
    EXPECT_EQ(open(), IMMCU::ERROR_NONE);
    EXPECT_EQ(unit.integer(u"source.duration"), 10000);
}

TEST_F(ProcessRunTest, TriesEachSourceModuleOnceAndReportsTheMostGraveFailure)
{
    unit.set(u"process.type", int(IMMCU::PROCESS_TYPE_METAONLY));
    script.othersFail = true;
    ASSERT_EQ(open(), IMMCU::ERROR_NONE);
    EXPECT_THAT(script.sourcesTried, ElementsAre("Refusing", "Greedy", "Silence"));
    EXPECT_EQ(unit.integer(u"source.duration"), 10000);
    EXPECT_EQ(unit->close(), IMMCU::ERROR_NONE);

    // The built-in and the movie source fail fatally on these bytes, which is graver than out of
    // memory or an unsupported file; a module that is not made tells nothing.
    script.sourcesTried.clear();
    script.silenceIsMissing = true;
    EXPECT_EQ(open(), IMMCU::ERROR_FATAL);
    EXPECT_THAT(script.sourcesTried, ElementsAre("Refusing", "Greedy", "Silence"));
    EXPECT_THAT(unit.errors(), ElementsAre(IMMCU::ERROR_FATAL));
}

TEST_F(ProcessRunTest, WarnsOfSoundThatNoDestinationTakes)
{
    script.soundFormat = 0x5A5A5A5A;
    EXPECT_EQ(open(), IMMCU::ERROR_NOTSUPPORTED);
    EXPECT_THAT(unit.warnings(), ElementsAre(IMMCU::WARNING_MODULE_MISSING));
    const ParameterCopy warning = readParameter(*unit, u"process.warning.E0000");
    ASSERT_TRUE(warning && warning->getDescription());
    // A format that was never registered has no name.
    EXPECT_EQ(std::u16string(warning->getDescription()),
              u"Missing support module for Audio/@Destination");
    EXPECT_EQ(unit.text(u"process.error.E0000_info.description"),
              u"No destination support module for content");
}

TEST_F(ProcessRunTest, RefusesAChainWithTwoModulesThatWouldRunIt)
{
    // Conductor has the highest priority and becomes the source, while the player at the other end
    // registers a control interface as well. The chain is refused on opening, before either is
    // started.
    script.sourceConducts = true;
    EXPECT_EQ(open(), IMMCU::ERROR_FATAL);
    EXPECT_EQ(
        unit.text(u"process.error.E0000_info.description"),
        u"Modules being connected to standalone process implement multiple control interfaces");
    EXPECT_THAT(script.controls, testing::IsEmpty());
}

TEST_F(ProcessRunTest, CutsToSegments)
{
    ASSERT_EQ(openForAnalysis(), IMMCU::ERROR_NONE);
    ParameterElement list(ParameterElement::PARAMETER_LIST);
    const std::uint32_t ranges[][2] = {{0, 150}, {3000, 3200}};
    for (const auto& range : ranges) {
        ParameterElement packed(0);
        std::memcpy(packed.getValuePtr(), range, sizeof range);
        list.addListElement(packed, range[0] == 0 ? u"E0000" : u"E0001");
    }
    ASSERT_EQ(unit->setParameters(u"process.segments", &list), IMMCU::ERROR_NONE);

    EXPECT_EQ(runToEnd(), IMMCU::STATUS_COMPLETE);
    // Times run on without the gap. The first segment gives a chunk at 0 and one at 100 that is
    // cut to 50 ms; the chunks at 3000 and 3100 then become 150 and 250. Together that is 350 ms,
    // or 350 * 1600 / 100 = 5600 bytes.
    EXPECT_THAT(script.times, ElementsAre(0, 100, 150, 250));
    EXPECT_EQ(script.bytes, 350u * kChunkSize / kChunkTime);
}

TEST_F(ProcessRunTest, ReportsAFailingSourceAndCanRunAgain)
{
    script.failAt = 500;
    ASSERT_EQ(openForAnalysis(), IMMCU::ERROR_NONE);
    EXPECT_EQ(runToEnd(), IMMCU::STATUS_STOPPED);
    EXPECT_THAT(unit.errors(), ElementsAre(IMMCU::ERROR_NOTSUPPORTED));
    script.failAt.reset();
    EXPECT_EQ(runToEnd(), IMMCU::STATUS_COMPLETE);
}

TEST_F(ProcessRunTest, StopsFromItsOwnCallback)
{
    script.duration = 0x7FFFFFFF;
    ASSERT_EQ(openForAnalysis(), IMMCU::ERROR_NONE);
    // The calls come from inside a callback, so stop must not wait for that callback to finish.
    // The pause before it shows that a paused run can be stopped, and the huge duration keeps the
    // run from completing by itself.
    unit.reaction = [this](const RecordingUnit::Event& event) {
        if (event.code == IMMCU::STATUS_STARTING) {
            unit->pause();
            unit->stop();
        }
    };
    EXPECT_EQ(runToEnd(), IMMCU::STATUS_STOPPED);
    EXPECT_EQ(unit.integer(u"process.control.stop"), 0);
    EXPECT_EQ(unit.integer(u"process.control.seek"), -1);
}

TEST_F(ProcessRunTest, PassesControlToAStandaloneModule)
{
    ASSERT_EQ(open(), IMMCU::ERROR_NONE);
    unit->play();
    unit.set(u"process.control.seek", 500);
    unit->pause();
    unit->play();
    unit->stop();
    // The first play also starts the module, since no process call came before. The seek during
    // play is wrapped in pause and play, the next pause and play pass through without another
    // start, and stop is followed by a seek to 0.
    EXPECT_THAT(script.controls, ElementsAre("start", "play", "pause", "seek 500", "play", "pause",
                                             "play", "stop", "seek 0"));
    EXPECT_EQ(unit.set(u"destination.playback.rate", 1.5), IMMCU::ERROR_NONE);
}

TEST_F(ProcessRunTest, PostsStatusChangesButNoPositionsAtResolutionZero)
{
    unit.set(u"process.callback.resolution", 0);
    ASSERT_EQ(open(), IMMCU::ERROR_NONE);
    unit->process();
    // At resolution 0 this change reaches the unit but adds no callback, while the two changes of
    // status below are each posted.
    script.progress->changeInteger(KEY::position, 5000);
    script.status = IMMCU::STATUS_COMPLETE;
    script.progress->notify();
    script.status = IMMCU::STATUS_STOPPED;
    script.progress->notify();
    unit->close();
    EXPECT_THAT(unit.statuses(), ElementsAre(1, 2, 3, 0));
}

TEST_F(ProcessRunTest, ALateCallbackDoesNotSetTheModulesPositionBack)
{
    ASSERT_EQ(open(), IMMCU::ERROR_NONE);
    CallbackGate busy;
    CallbackGate late;
    std::vector<double> percentages;
    unit.reaction = [&](const RecordingUnit::Event&) {
        // Both reads give the values that belong to this callback, not the newest ones: with the
        // module already at 6000, the callback for 1000 still sees 10 percent.
        const int position = unit.integer(u"process.progress.position");
        percentages.push_back(doubleParameter(*unit, u"process.progress.percentage").value());
        if (position == 500)
            busy.pass();
        if (position == 1000)
            late.pass();
    };
    unit->process();
    const auto moveTo = [&](int position) {
        script.progress->setInteger(KEY::position, position);
        script.progress->notify();
    };

    // Two positions are posted while the callback thread is busy, and the module moves on.
    moveTo(500);
    ASSERT_TRUE(busy.waitUntilEntered());
    moveTo(1000);
    moveTo(5000);
    script.progress->setInteger(KEY::position, 6000);
    busy.open();

    ASSERT_TRUE(late.waitUntilEntered());
    // The callback for 1000 is being handled now. If that had written 1000 into the module's
    // progress, this notification would post 10 percent again instead of 60.
    script.progress->notify();
    late.open();
    unit->close();
    // Of 10000, the positions 500, 1000, 5000 and 6000 give 5, 10, 50 and 60. The two zeros come
    // from the start of the run and the last 60 from the close.
    EXPECT_THAT(percentages, ElementsAre(0, 0, 5, 10, 50, 60, 60));
}

TEST_F(ProcessRunTest, ACallbackReadsItsOwnValuesWhileACloseResetsThem)
{
    // Set before the run, whose callbacks are then on their way.
    std::optional<double> percentage;
    unit.reaction = [&](const RecordingUnit::Event& event) {
        if (event.code != IMMCU::STATUS_STOPPED)
            return;
        // The close resets the crop last, after the run has posted this callback.
        const auto deadline = std::chrono::steady_clock::now() + support::kPatience;
        // The crop read here shows the reset made by the closing thread, while the percentage read
        // after it still comes from this callback's own values. The deadline keeps the test from
        // hanging if the reset does not come.
        while (unit.integer(u"process.progress.crop") != 0
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        percentage = doubleParameter(*unit, u"process.progress.percentage");
    };
    ASSERT_EQ(open(), IMMCU::ERROR_NONE);
    unit->process();
    // Set without a notification, so that the change of position is reported with both in place:
    // 4000 of 8000 is 50 percent, where the full duration would give 40.
    script.progress->setInteger(u"crop", 8000);
    script.progress->changeInteger(KEY::position, 4000);
    EXPECT_EQ(unit->close(), IMMCU::ERROR_NONE);
    EXPECT_EQ(percentage, 50);
    EXPECT_EQ(unit.integer(u"process.progress.percentage"), 0);
}

TEST_F(ProcessRunTest, ClosesWhenTheTypeChangesDuringARun)
{
    ASSERT_EQ(open(), IMMCU::ERROR_NONE);
    unit->process();
    EXPECT_EQ(unit->process(), IMMCU::ERROR_NOTPERMITTED);
    // The call returns an error and still closes the unit: the module is stopped and the source is
    // gone, so a caller must open again. Unlike a client's stop, the close sends no seek to 0.
    EXPECT_EQ(unit.set(u"process.type", int(IMMCU::PROCESS_TYPE_CONVERT)),
              IMMCU::ERROR_NOTPERMITTED);
    EXPECT_THAT(script.controls, ElementsAre("start", "stop"));
    EXPECT_EQ(unit.integer(u"source.duration"), -1);
}

} // namespace
