#include "tamlin/definitions/xmlimporter.h"
#include "tamlin/process/modulefactory.h"

#include <gmock/gmock.h>

using namespace tamlin;
using testing::ElementsAre;

namespace {

std::vector<std::u16string> contextsFor(ParameterSet& root)
{
    ParameterSet& contexts = root.createSubset(u"contexts");
    ModuleFactory::instance().importPath(contexts, u"DirectShow.configurationContext");
    std::vector<std::u16string> descriptions;
    for (ParameterSet* context : contexts.subsets())
        descriptions.push_back(context->ownElement()->getDescription());
    return descriptions;
}

TEST(Definitions, FillTheGlobalSet)
{
    ParameterSet& global = ModuleFactory::instance().get();
    EXPECT_EQ(global.findSubset(u"warningCodes")->size(), 21);
    EXPECT_EQ(global.getInteger(u"warningCodes.E0020"), 904);
    EXPECT_EQ(global.getInteger(u"callIdentifiers.E0009"), 9);
    EXPECT_EQ(global.getInteger(u"definitions.TAMLIN_FOURCC_DATATYPE_ANY"), 0x594E4144);
    EXPECT_EQ(global.getString(u"definitions.DirectXModule::CLSID::MEDIATYPE_Audio"),
              u"{73647561-0000-0010-8000-00AA00389B71}");
    EXPECT_TRUE(ModuleFactory::instance().registerDatatype(TAMLIN_FOURCC_DATATYPE_AVI, u"again"));
}

TEST(Definitions, DescribeTheProcessorItRunsOn)
{
    const std::uint32_t features = ModuleFactory::cpuFeatures();
#if defined(__x86_64__)
    // Every 64-bit processor of this family has these three.
    EXPECT_EQ(features & (ModuleFactory::kMmx | ModuleFactory::kSse | ModuleFactory::kSse2),
              ModuleFactory::kMmx | ModuleFactory::kSse | ModuleFactory::kSse2);
#endif
    ParameterSet& environment = ModuleFactory::instance().get().requireSubset(u"environment");
    EXPECT_EQ(environment.getInteger(u"SSE2"), (features & ModuleFactory::kSse2) ? 1 : 0);
    EXPECT_EQ(environment.getInteger(u"3DNOW"), (features & ModuleFactory::k3DNow) ? 1 : 0);
}

TEST(Definitions, OfferTheContextsThatFitTheSource)
{
    ParameterSet root;
    ParameterSet& source = root.createSubset(KEY::source);
    EXPECT_THAT(contextsFor(root), ElementsAre(u"AMR", u"AAC"));
    source.createSubset(KEY::audio).addInteger(KEY::channels, 2);
    EXPECT_THAT(contextsFor(root), ElementsAre(u"AMR", u"AAC", u"M4A"));
    source.createSubset(KEY::video);
    EXPECT_THAT(contextsFor(root), ElementsAre(u"M4A", u"3GP", u"MP4", u"MP4 (MPEG4-SP)"));
}

TEST(Definitions, BindAChosenResolutionAndShowDefaults)
{
    ParameterSet root;
    root.createSubset(KEY::source).createSubset(KEY::video).addInteger(KEY::width, 320);
    ParameterSet& destination = root.createSubset(KEY::destination);
    destination.createSubset(KEY::video).addInteger(KEY::bitrate, 0);
    ModuleFactory::instance().importPath(destination.createSubset(KEY::module),
                                         u"DirectShow.module");
    EXPECT_EQ(destination.findSubset(u"module.codec.AVC.resolution")->size(), 4);
    EXPECT_EQ(destination.findSubset(u"module.codec.MP4SP.resolution")->size(), 2);

    ASSERT_EQ(contextsFor(root).front(), u"3GP");
    ParameterSet& context = *root.findSubset(u"contexts.E0000");
    ParameterElement list(ParameterElement::PARAMETER_LIST);
    context.toList(list);
    EXPECT_EQ(list[KEY::videoBitrate].getIntegerValue(), 56000);
    EXPECT_EQ(list.getListElement(KEY::audioChannels), nullptr);

    EXPECT_TRUE(context.setParameter(KEY::resolution, list[KEY::resolution]));
    EXPECT_EQ(destination.getInteger(u"video.width"), 176);
    EXPECT_EQ(destination.getInteger(u"video.height"), 144);
}

TEST(XmlImporter, ReadsOrLeavesOutEachKindOfValue)
{
    const std::pair<std::string, int> cases[] = {
        {R"(<v type="INTEGER">12</v>)", 12},
        {R"(<v type="DOUBLE">3.5</v>)", 3},
        {R"(<v type="INTEGER" valueOf="global.definitions.IMMCU::ERROR_FATAL"/>)", 2},
        {R"(<v type="INTEGER" valueOf="global.nothing"/>)", -1},
        {R"(<v description="no type">1</v>)", -1},
        {R"(<v type="INTEGER">1</w>)", -1},
        {R"(<v type="INTEGER" visible="false" visible="five == 5">1</v>)", 1},
        {R"(<v type="INTEGER" visible="five != 5">1</v>)", -1},
        {R"(<v type="INTEGER" visible="missing <= 0">1</v>)", 1},
        {R"(<v type="INTEGER" visible="!five">1</v>)", -1},
        {R"(<v type="INTEGER" visible=">five">6</v>)", 6},
        {R"(<v type="INTEGER" visible=">five">4</v>)", -1},
        {R"(<v type="INTEGER">1</v><broken a=")", 1},
    };
    for (const auto& [tag, expected] : cases) {
        ParameterSet root;
        root.addInteger(u"five", 5);
        XMLImporter importer(ModuleFactory::instance(), root);
        importer.setDocument("<Tamlin><!-- remark -->" + tag + "</Tamlin>");
        importer.import({});
        importer.mergeInto(root, {});
        EXPECT_EQ(root.contains(u"v") ? root.getInteger(u"v") : -1, expected) << tag;
    }
}

} // namespace
