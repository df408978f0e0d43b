#include "tamlin/base/exception.h"
#include "tamlin/capabilities/formatcapability.h"
#include "tamlin/capabilities/mediacontentcapability.h"
#include "tamlin/capabilities/modulecapability.h"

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
    EXPECT_TRUE(wanted.matches(offered));

    offered.setWidth(320);
    offered.setHeight(240);
    KeyPath differences;
    EXPECT_FALSE(wanted.matches(offered, differences));
    EXPECT_EQ(differences.text(), u"videoHeight.videoWidth");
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
    EXPECT_EQ(media.getInformation(KEY::audioOut), &format);
    EXPECT_THROW(other.setInformation(&format), FatalException);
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
    EXPECT_EQ(scores(TAMLIN_FOURCC_DATATYPE_MP3, IMMCU::PROCESS_TYPE_SOURCEINFO),
              (std::vector{5000, 15000}));
    EXPECT_EQ(scores(TAMLIN_FOURCC_DATATYPE_AVI, FunctionQuery::kAnyProcessType),
              std::vector{5000});
    EXPECT_TRUE(scores(TAMLIN_FOURCC_DATATYPE_QT, IMMCU::PROCESS_TYPE_SOURCEINFO).empty());
    EXPECT_TRUE(scores(TAMLIN_FOURCC_DATATYPE_MP3, IMMCU::PROCESS_TYPE_SOURCEANALYZE).empty());
}

} // namespace
