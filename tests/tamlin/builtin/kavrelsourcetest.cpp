/*
 * Checks how the module factory finds the built-in library and how its source chooses parsers for
 * a file. describe() loads the library, opens the file, lets the factory create the source and
 * returns the content that the source filled in. refusalOf() turns a refusal into its message, so
 * that a test can tell at which stage a file was turned down; an empty message stands for an
 * accepted file.
 */
#include "tamlin/builtin/kavrelsource.h"
#include "support/files.h"
#include "support/media.h"
#include "tamlin/base/exception.h"
#include "tamlin/builtin/kavrelmodulelibrary.h"
#include "tamlin/io/mcuio.h"
#include "tamlin/process/module.h"

#include <gmock/gmock.h>

namespace tamlin {
namespace {

/// Has the module factory choose and create the source, as the source role does.
ContentDescription describe(const QString& path, int processType = IMMCU::PROCESS_TYPE_METAONLY)
{
    // The factory is one instance for the whole program, so the library may already be loaded from
    // an earlier test.
    ModuleFactory& factory = ModuleFactory::instance();
    factory.loadModuleLibrary(std::make_unique<KavrelModuleLibrary>());
    ParameterSet root;
    ParameterSet& process = root.createSubset(KEY::process);
    process.createSubset(KEY::control);
    process.addInteger(KEY::type, processType);

    mcuIO reader;
    // Functions are collected for metadata only, whatever processType is, so that a source is
    // found for a conversion too and refuses by itself in initialise().
    reader.openLocation(path.toStdU16String(), mcuIO::Mode::Read);
    const auto functions =
        factory.collectFunctions({KEY::decomposeFunction, TAMLIN_FOURCC_DATATYPE_MP3,
                                  TAMLIN_FOURCC_INFORMATION, IMMCU::PROCESS_TYPE_METAONLY});
    ContentInfo content;
    factory.createModule(functions.at(0), root.createSubset(KEY::source), &content, nullptr)
        ->initialise(&reader);
    return content;
}

/// The message of the exception with which the source refuses a file.
std::string refusalOf(const QString& path, int processType = IMMCU::PROCESS_TYPE_METAONLY)
{
    try {
        describe(path, processType);
    } catch (const Exception& refusal) {
        return refusal.what();
    }
    return {};
}

TEST(ModuleFactory, FindsALibraryByItsOwnNameOrByThatOfOneOfItsModules)
{
    ModuleFactory& factory = ModuleFactory::instance();
    factory.loadModuleLibrary(std::make_unique<KavrelModuleLibrary>());
    LibraryCapability* library = factory.findLibraryCapability(u"KavrelModuleLibrary");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(factory.findLibraryCapability(KavrelSource::kName), library);
    EXPECT_EQ(factory.libraryInstance(KavrelSource::kName), &library->library());
    EXPECT_TRUE(factory.isLibraryLoaded(u"KavrelModuleLibrary"));

    EXPECT_EQ(factory.findLibraryCapability(u"NoSuchLibrary"), nullptr);
    EXPECT_EQ(factory.libraryInstance(u"NoSuchLibrary"), nullptr);
    EXPECT_FALSE(factory.isLibraryLoaded(u"NoSuchLibrary"));
}

TEST(KavrelSource, TriesEveryParserOnlyForKnownExtensions)
{
    using testing::HasSubstr;

    // Without its file type box, the content detection finds nothing.
    const QByteArray hidden =
        support::readFile(support::makeTone("tone.m4a")).replace("ftypM4A ", "skipM4A ");
    // The replaced box type has as many bytes as the original, so later boxes keep their offsets.
    // The case of the extension matters: MP4 leads to a try with the parsers, Mp4 does not.
    EXPECT_EQ(refusalOf(support::writeFile("hidden.MP4", hidden)), "");
    EXPECT_THAT(refusalOf(support::writeFile("hidden.Mp4", hidden)),
                HasSubstr("parsing prevented"));
    // The extension .awb is known, so the parsers are tried, but none accepts 600 zero bytes.
    EXPECT_THAT(refusalOf(support::writeFile("zeros.awb", QByteArray(600, 0))),
                HasSubstr("for content found"));
    EXPECT_THAT(refusalOf(support::makeTone("tone.wma")), HasSubstr("for predetected content"));
    EXPECT_THAT(refusalOf(support::makeTone("tone.mp3"), IMMCU::PROCESS_TYPE_CONVERT),
                HasSubstr("not in use"));
}

} // namespace
} // namespace tamlin
