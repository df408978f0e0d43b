/*
 * Negotiates and applies formats between two test modules joined by a ModuleConnection.
 * EndsLibrary announces a module for each listed EndSpec, and the fixture selects one function for
 * the producer and one for the consumer. The usual course is join(), negotiate(), then
 * nextAudioFormat() or nextVideoFormat() to fetch a pair and applyFormats() to set it; audio and
 * video each carry their own state throughout. No media data flows, since the agreement on formats
 * and buffers is what is checked.
 */
#include "tamlin/base/exception.h"
#include "tamlin/process/moduleconnection.h"
#include "tamlin/process/modulefactory.h"

#include <gtest/gtest.h>

using namespace tamlin;
using State = ModuleConnection::State;

namespace {

/// What a test module offers or takes, and whether it uses buffers that nobody else may supply.
struct EndSpec
{
    const char16_t* name;
    bool audio = true;
    bool video = true;
    // Type bits added to AllProcessTypes when the module is announced.
    std::uint32_t bits = 0;
};

constexpr EndSpec kTeller{.name = u"Teller"};
constexpr EndSpec kMute{.name = u"MuteTeller", .video = false};
constexpr EndSpec kHearer{.name = u"Hearer"};
constexpr EndSpec kBlindHearer{.name = u"BlindHearer", .video = false};
// The fixed ends can stream on both sides and run threaded, which leaves their buffers as the
// thing for setupStream() to refuse.
constexpr std::uint32_t kFixedStream = TypeBit::FixedChunkResources | TypeBit::StreamProducer
                                       | TypeBit::StreamConsumer | TypeBit::Threaded;
constexpr EndSpec kFixedTeller{.name = u"FixedTeller", .bits = kFixedStream};
constexpr EndSpec kFixedHearer{.name = u"FixedHearer", .bits = kFixedStream};

// A spec must be listed here or among the consumers to be announced; otherwise create() finds no
// function to select for it.
constexpr EndSpec kProducers[] = {kTeller, kMute, kFixedTeller};
constexpr EndSpec kConsumers[] = {kHearer, kBlindHearer, kFixedHearer};

void addFormats(IFunctionCapability& function, const EndSpec& spec, bool asInput)
{
    for (const auto& [wanted, code] : {std::pair{spec.audio, TAMLIN_FOURCC_WAVE_PCM},
                                       std::pair{spec.video, TAMLIN_FOURCC_I420}}) {
        if (wanted)
            asInput ? function.addInput(code) : function.addOutput(code);
    }
}

/// A module that takes whatever its function announces, unless told to refuse audio.
class End final : public Module
{
public:
    using Module::Module;

    const char16_t* name() const override { return u"End"; }
    bool setAudioInputFormat(IAudioFormatCapability& format) override
    {
        // A refusal returns before the base class is called, so the base class does not see the
        // refused format.
        return !refusesAudio && Module::setAudioInputFormat(format);
    }

    bool refusesAudio = false;
};

class EndsLibrary final : public ModuleLibrary
{
public:
    const char16_t* libraryName() const override { return u"ConnectionEnds"; }

    void announceModules(ILibraryCapability& library) override
    {
        for (const EndSpec& spec : kProducers) {
            IModuleCapability& module = library.createModuleCapability(spec.name);
            module.setTypeBits(TypeBit::AllProcessTypes | spec.bits);
            addFormats(module.addDecomposeFunction(TAMLIN_FOURCC_DATATYPE_ANY), spec, false);
        }
        for (const EndSpec& spec : kConsumers) {
            IModuleCapability& module = library.createModuleCapability(spec.name);
            module.setTypeBits(TypeBit::AllProcessTypes | spec.bits);
            // A consumer is a filter, so it lists the same formats as inputs and as outputs.
            IFunctionCapability& function = module.addFilterFunction();
            addFormats(function, spec, true);
            addFormats(function, spec, false);
        }
    }

    std::unique_ptr<Module> createModule(std::u16string_view, ParameterSet* parameters,
                                         ContentInfo*, ContentInfo*) override
    {
        return std::make_unique<End>(parameters);
    }
};

class ModuleConnectionTest : public testing::Test
{
protected:
    ModuleConnectionTest()
    {
        // The factory is shared and outlives the fixture, which is built anew for each test, so
        // the same library gets loaded once per test.
        ModuleFactory::instance().loadModuleLibrary(std::make_unique<EndsLibrary>());
        m_root.addSubsetReference(ModuleFactory::instance().get());
    }

    /// Joins two new modules of the library.
    ModuleConnection& join(const EndSpec& producer, const EndSpec& consumer)
    {
        // The old connection refers to the old modules, so it goes first, before either module is
        // replaced.
        m_connection.reset();
        m_consumer.reset();
        m_producer.reset();
        m_producer = create(producer, KEY::decomposeFunction);
        m_consumer = create(consumer, KEY::filterFunction);
        m_connection = std::make_unique<ModuleConnection>(*m_producer);
        m_connection->attachConsumer(*m_consumer);
        return *m_connection;
    }

    /// Applies the first pair of a kind.
    KEY applyFirst(MediaKind kind)
    {
        // The other kind is passed as null and left alone. KEY::none means that the pair was
        // accepted; otherwise the key names the end that refused.
        if (kind == MediaKind::Audio) {
            IAudioFormatCapability* format = m_connection->nextAudioFormat();
            EXPECT_NE(format, nullptr);
            return m_connection->applyFormats(format, nullptr);
        }
        IVideoFormatCapability* format = m_connection->nextVideoFormat();
        EXPECT_NE(format, nullptr);
        return m_connection->applyFormats(nullptr, format);
    }

    std::unique_ptr<End> create(const EndSpec& spec, KEY kind)
    {
        ParameterSet& parameters = m_root.createSubset(spec.name);
        // The selection puts the chosen function into the parameters, so it has to come before the
        // module is built on them.
        const bool selected = ModuleFactory::instance().selectFunction(
            spec.name, parameters, kind, FunctionQuery::kAnyProcessType);
        EXPECT_TRUE(selected);
        return std::make_unique<End>(&parameters);
    }

    // Members are destroyed from the bottom up: the connection, then the modules, and last the
    // root that holds their parameters.
    ParameterSet m_root;
    std::unique_ptr<End> m_producer;
    std::unique_ptr<End> m_consumer;
    std::unique_ptr<ModuleConnection> m_connection;
};

TEST_F(ModuleConnectionTest, PairsWhatBothEndsHandle)
{
    struct Case
    {
        const char* label;
        EndSpec producer;
        EndSpec consumer;
        State audio;
        State video;
        bool hasPairs;
    };
    const Case cases[] = {
        {"both kinds", kTeller, kHearer, State::Paired, State::Paired, true},
        // Video that is not offered takes no part.
        {"no video offered", kMute, kHearer, State::Paired, State::Absent, true},
        // Video that the consumer cannot take needs a conversion, which outweighs paired audio.
        {"no video taken", kTeller, kBlindHearer, State::Paired, State::NeedsConversion, false},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.label);
        ModuleConnection& connection = join(given.producer, given.consumer);
        connection.negotiate();
        EXPECT_EQ(connection.state(MediaKind::Audio), given.audio);
        EXPECT_EQ(connection.state(MediaKind::Video), given.video);
        EXPECT_EQ(connection.hasPairs(), given.hasPairs);
        // Audio is paired in all three cases, so the video state alone decides here.
        EXPECT_EQ(connection.needsConversion(), given.video == State::NeedsConversion);
    }
}

TEST_F(ModuleConnectionTest, KeepsAnAppliedKindThroughTheNextNegotiation)
{
    ModuleConnection& connection = join(kTeller, kHearer);
    connection.negotiate();
    EXPECT_EQ(applyFirst(MediaKind::Audio), KEY::none);
    EXPECT_EQ(connection.state(MediaKind::Audio), State::Applied);
    EXPECT_NE(m_consumer->currentFormat(KEY::audioIn), nullptr);

    // Negotiating again must not undo the applied audio; the video, still open, is simply paired.
    connection.negotiate();
    EXPECT_EQ(connection.state(MediaKind::Audio), State::Applied);
    EXPECT_EQ(connection.state(MediaKind::Video), State::Paired);
    EXPECT_EQ(applyFirst(MediaKind::Video), KEY::none);
    EXPECT_TRUE(connection.isEstablished());
}

TEST_F(ModuleConnectionTest, NamesTheEndThatRefusesAFormat)
{
    ModuleConnection& connection = join(kTeller, kHearer);
    m_consumer->refusesAudio = true;
    connection.negotiate();
    // The refused audio stops the video that comes with it.
    IAudioFormatCapability* audio = connection.nextAudioFormat();
    IVideoFormatCapability* video = connection.nextVideoFormat();
    ASSERT_TRUE(audio && video);
    // The refused audio ends the call before the consumer is given a video format. Both kinds stay
    // Paired rather than half applied, and the returned key tells that the consumer's audio input
    // was the one to refuse.
    EXPECT_EQ(connection.applyFormats(audio, video), KEY::audioIn);
    EXPECT_EQ(connection.state(MediaKind::Audio), State::Paired);
    EXPECT_EQ(connection.state(MediaKind::Video), State::Paired);
    EXPECT_EQ(m_consumer->currentFormat(KEY::videoIn), nullptr);
}

TEST_F(ModuleConnectionTest, TellsEachEndTheOther)
{
    ModuleConnection& connection = join(kTeller, kHearer);
    // Built without parameters: it serves just as an address that is not part of the connection.
    const End stranger(nullptr);
    EXPECT_EQ(connection.otherEnd(*m_producer), m_consumer.get());
    EXPECT_EQ(connection.otherEnd(*m_consumer), m_producer.get());
    EXPECT_EQ(connection.otherEnd(stranger), nullptr);
}

TEST_F(ModuleConnectionTest, JoinsNoTwoModulesWithFixedBuffersByAStream)
{
    ModuleConnection& connection = join(kFixedTeller, kFixedHearer);
    // The exception type alone does not tell which check failed, so the whole text is compared,
    // leading space included.
    try {
        connection.setupStream();
        ADD_FAILURE() << "The stream was set up";
    } catch (const FatalException& exception) {
        EXPECT_EQ(std::u16string_view(exception.message()),
                  u" Modules using fixed chunk resources cannot connect directly");
    }
    // A refused setup leaves no pool behind.
    EXPECT_EQ(connection.pool(), nullptr);
}

} // namespace
