/*
 * Checks how capability sets, which hang in trees of ParameterSet, compare and find formats.
 * Single formats are matched property by property; above them a module collects functions with a
 * score for a query, a function looks up its inputs and outputs, and a connection links formats
 * and pairs its outputs with the inputs of another. The add methods hand back the object that the
 * tree holds, so the tests can compare addresses as well as values.
 */
#include "tamlin/base/exception.h"
#include "tamlin/capabilities/formatcapability.h"
#include "tamlin/capabilities/mediacontentcapability.h"
#include "tamlin/capabilities/modulecapability.h"
#include "tamlin/process/modulefactory.h"

#include <gtest/gtest.h>

using namespace tamlin;

namespace {

TEST(FormatCapability, NamesThePropertiesThatDiffer)
{
    VideoFormatCapability wanted;
    wanted.setWidth(176);
    wanted.setHeight(144);
    VideoFormatCapability offered;
    offered.setFramerate(15);
    // No property is set on both sides yet, so nothing can differ: a missing property counts as a
    // match.
    EXPECT_TRUE(wanted.matches(offered));

    offered.setWidth(320);
    offered.setHeight(240);
    KeyPath differences;
    EXPECT_FALSE(wanted.matches(offered, differences));
    EXPECT_EQ(differences.text(), u"videoHeight.videoWidth");
    // The path left by the failed match before is replaced, not extended. A difference in kind is
    // reported as the format alone, without the sizes.
    EXPECT_FALSE(AudioFormatCapability().matches(offered, differences));
    EXPECT_EQ(differences.text(), u"format");
    EXPECT_THROW(FormatCapability().setDuration(1), NotPermittedException);
}

TEST(MediaContentCapability, TakesOnlyItsOwnFormatsAsInformation)
{
    ParameterSet root;
    auto& media = root.adopt(u"one", std::make_unique<MediaContentCapability>());
    auto& other = root.adopt(u"other", std::make_unique<MediaContentCapability>());
    IAudioFormatCapability& format = media.addAudioOut();
    media.setInformation(&format);
    EXPECT_EQ(media.getAudioOutInformation(), &format);
    EXPECT_EQ(media.getAudioInInformation(), nullptr);
    // The format lives in media, so the sibling set refuses it as information although it is a
    // valid audio format.
    EXPECT_THROW(other.setInformation(&format), FatalException);
}

TEST(MediaContentCapability, TellsTheRolesThatItsOwnOperationsFilled)
{
    ParameterSet root;
    auto& media = root.adopt(u"media", std::make_unique<MediaContentCapability>());
    // Putting a format into the subset by hand bypasses the add methods, so the role does not
    // count as filled.
    media.ensureSubset(KEY::audioIn).adopt({}, std::make_unique<AudioFormatCapability>());
    EXPECT_FALSE(media.hasAudioIn());

    media.addVideoOut();
    media.addVideoOut();
    EXPECT_TRUE(media.hasVideoOut());
    EXPECT_FALSE(media.hasVideoIn());
    EXPECT_FALSE(media.hasAudioOut());
}

TEST(ModuleCapability, ScoresExactFormatsAboveWildcards)
{
    ParameterSet root;
    auto& module = root.adopt(u"module", std::make_unique<ModuleCapability>(u"module"));
    module.setTypeBits(TypeBit::SourceInfo);
    for (const FourCC input : {TAMLIN_FOURCC_DATATYPE_ANY, TAMLIN_FOURCC_DATATYPE_MP3}) {
        FunctionCapability& function = module.addDecomposeFunction(input);
        function.addOutput(kAnyAudioFormat);
        function.reject(TAMLIN_FOURCC_DATATYPE_QT);
    }
    module.addDecomposeFunction(TAMLIN_FOURCC_DATATYPE_MP3).setPriority(-1000);

    const auto scores = [&](FourCC input, int processType) {
        std::vector<ModuleFunction> found;
        module.collectFunctions({KEY::decomposeFunction, input, TAMLIN_FOURCC_ANY, processType},
                                found);
        std::vector<int> priorities;
        for (const ModuleFunction& function : found)
            priorities.push_back(function.priority);
        return priorities;
    };
    // The wildcard function scores 5000 and the exact one 15000, and the third, at priority -1000,
    // is not returned. The best score is not the first in the list.
    EXPECT_EQ(scores(TAMLIN_FOURCC_DATATYPE_MP3, IMMCU::PROCESS_TYPE_SOURCEINFO),
              (std::vector{5000, 15000}));
    EXPECT_EQ(scores(TAMLIN_FOURCC_DATATYPE_AVI, FunctionQuery::kAnyProcessType),
              std::vector{5000});
    // A rejected type stays out even though the wildcard would take it, and a process type that
    // the module's type bits do not include yields nothing.
    EXPECT_TRUE(scores(TAMLIN_FOURCC_DATATYPE_QT, IMMCU::PROCESS_TYPE_SOURCEINFO).empty());
    EXPECT_TRUE(scores(TAMLIN_FOURCC_DATATYPE_MP3, IMMCU::PROCESS_TYPE_SOURCEANALYZE).empty());
}

TEST(FunctionCapability, FindsTheFormatItselfBeforeAWildcard)
{
    ModuleFactory::instance().registerAudioFormat(TAMLIN_FOURCC_KAVREL_AMR, u"AMR");
    ParameterSet root;
    auto& module = root.adopt(u"module", std::make_unique<ModuleCapability>(u"module"));
    FunctionCapability& wide = module.addDecodeFunction();
    wide.addInput(kAnyAudioFormat);
    IFormatCapability* pcm = wide.addInput(TAMLIN_FOURCC_WAVE_PCM);
    FunctionCapability& narrow = module.addDecodeFunction();
    IFormatCapability* amr = narrow.addInput(TAMLIN_FOURCC_KAVREL_AMR);
    narrow.addInput(TAMLIN_FOURCC_WAVE_PCM);
    FunctionCapability& composer = module.addComposeFunction(TAMLIN_FOURCC_DATATYPE_ANY);
    composer.addInput(TAMLIN_FOURCC_DATATYPE_AVI);

    struct Case
    {
        const char* label;
        IFormatCapability* found;
        FourCC format;
    };
    // The lookups run while this table is built, so a failed one shows up as a null that must be
    // caught before its format is read.
    const Case cases[] = {
        {"listed exactly and by wildcard", wide.findInput(TAMLIN_FOURCC_WAVE_PCM),
         TAMLIN_FOURCC_WAVE_PCM},
        {"only by wildcard", wide.findInput(TAMLIN_FOURCC_KAVREL_AMR), kAnyAudioFormat},
        {"the wildcard itself", wide.findInput(kAnyAudioFormat), kAnyAudioFormat},
        {"wildcard among concrete ones", narrow.findInput(kAnyAudioFormat),
         TAMLIN_FOURCC_KAVREL_AMR},
        // The output search never looks at the inputs.
        {"a data type by the wildcard output", composer.findOutput(TAMLIN_FOURCC_DATATYPE_AVI),
         TAMLIN_FOURCC_DATATYPE_ANY},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.label);
        ASSERT_NE(given.found, nullptr);
        EXPECT_EQ(given.found->getFormat(), given.format);
    }
    // Comparing addresses shows that the very entry was found, not another of the same format. For
    // a wildcard query on narrow the entry added first wins: AMR stands before PCM.
    EXPECT_EQ(wide.findInput(TAMLIN_FOURCC_WAVE_PCM), pcm);
    EXPECT_EQ(narrow.findInput(kAnyAudioFormat), amr);
    // AMR is an input of narrow, and outputs are searched separately.
    EXPECT_EQ(narrow.findOutput(TAMLIN_FOURCC_KAVREL_AMR), nullptr);
}

TEST(ConnectionCapability, LinksAFormatAndAddsItsParentsPriority)
{
    ParameterSet root;
    ParameterSet& parent = root.createSubset(u"parent");
    parent.addInteger(KEY::priority, 3);
    ConnectionCapability& connection = ConnectionCapability::createIn(parent);
    connection.setPriority(2);
    // The connection's own 2 is added to the 3 of its parent.
    EXPECT_EQ(connection.getPriority(), 5);

    auto& media = root.adopt(u"media", std::make_unique<MediaContentCapability>());
    IAudioFormatCapability& held = media.addAudioOut();
    // The type depends on where the format is held: its role in the media set, none for a
    // configuration, and plain audio for one without a parent.
    EXPECT_EQ(held.getType(true), KEY::audioOut);
    EXPECT_EQ(media.addAudioConfiguration().getType(true), KEY::none);
    EXPECT_EQ(AudioFormatCapability().getType(true), KEY::audio);

    // A link, not a copy: what changes later shows through it.
    EXPECT_EQ(connection.addFormat(&held), &held);
    held.setSamplerate(16000);
    AudioFormatCapability probe;
    probe.setSamplerate(8000);
    EXPECT_FALSE(connection.findAudioOut(&probe));
    probe.setSamplerate(16000);
    KeyPath found;
    EXPECT_TRUE(connection.findAudioOut(&probe, &found));
    // The path leads from the root to the linked format itself, so it resolves to the same
    // address.
    EXPECT_EQ(root.findSubset(found), &held);
}

TEST(ConnectionCapability, PairsEachOutputWithTheFirstInputThatFitsIt)
{
    ParameterSet root;
    ConnectionCapability& producer = ConnectionCapability::createIn(root.createSubset(u"producer"));
    ConnectionCapability& consumer = ConnectionCapability::createIn(root.createSubset(u"consumer"));
    IConnectionCapability::FormatPairs pairs;
    EXPECT_FALSE(producer.matchAudio(consumer, pairs));

    const auto addAudio = [](IAudioFormatCapability* format, int samplerate) {
        format->setSamplerate(samplerate);
        return format;
    };
    const IAudioFormatCapability* offered8k = addAudio(producer.addAudioOut(), 8000);
    addAudio(producer.addAudioOut(), 44100);
    const IAudioFormatCapability* offered16k = addAudio(producer.addAudioOut(), 16000);
    const IAudioFormatCapability* taken8k = addAudio(consumer.addAudioIn(), 8000);
    const IAudioFormatCapability* takenAny = addAudio(consumer.addAudioIn(), 0);
    consumer.addVideoIn()->setWidth(176);

    // An output takes the first input that fits, and one input may serve several outputs. 8000
    // stops at the exact input although the open one would fit too; 44100 and 16000 both go to the
    // input with rate 0, which accepts any rate.
    EXPECT_TRUE(producer.matchAudio(consumer, pairs));
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].output, offered8k->key());
    EXPECT_EQ(pairs[0].input, taken8k->key());
    EXPECT_EQ(pairs[2].output, offered16k->key());
    EXPECT_EQ(pairs[2].input, takenAny->key());
    // The producer has no video output. The failed match leaves the pairs already collected in
    // place.
    EXPECT_FALSE(producer.matchVideo(consumer, pairs));
    EXPECT_EQ(pairs.size(), 3u);
}

} // namespace
