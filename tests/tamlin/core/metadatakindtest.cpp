#include "support/files.h"
#include "tamlin/io/mcuio.h"
#include "tamlin/roles/metadata.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>
#include <optional>

using namespace tamlin;

namespace {

struct KindCase
{
    const char* name;
    QByteArray content; ///< empty: the location is only named, never opened
    FourCC kind;
    std::optional<bool> hasTag; ///< unset where the tag itself decides what an empty file is
};

class MetadataKind : public testing::TestWithParam<KindCase>
{
};

/// The extension decides before the bytes do, so neither a WMA nor a CD track is read.
TEST_P(MetadataKind, FollowsTheExtensionAndThenTheFirstBytes)
{
    const KindCase& given = GetParam();
    mcuIO file;
    if (given.content.isEmpty()) {
        file.setLocation(QString(given.name).toStdU16String());
    } else {
        const QString path = support::writeFile(given.name, given.content);
        file.openLocation(path.toStdU16String(), mcuIO::Mode::Read, false);
    }
    ParameterSet metadata;
    metadata.ensureSubset(KEY::config);

    CMetaData reader(file, metadata);
    const bool hasTag = reader.read();
    if (given.hasTag) {
        EXPECT_EQ(hasTag, *given.hasTag);
    }
    EXPECT_EQ(static_cast<FourCC>(metadata.getInteger(u"config.type")), given.kind);
}

const QByteArray kNoTag = QByteArray("\xff\xfb\x90\x64") + QByteArray(600, 0);
const QByteArray kId3Head = QByteArray("id3\x03\x00\x00\x00\x00\x00\x00", 10) + QByteArray(600, 0);

INSTANTIATE_TEST_SUITE_P(
    Files, MetadataKind,
    testing::Values(KindCase{"loud.WMA", {}, TAMLIN_FOURCC_METADATA_WM, {}},
                    KindCase{"CD:/Track05.cda", {}, TAMLIN_FOURCC_METADATA_CDA, false},
                    KindCase{"plain.mp3", kNoTag, 0, false},
                    KindCase{"tagged.dat", kId3Head, TAMLIN_FOURCC_METADATA_ID3, true},
                    KindCase{"clip.M4A", kNoTag, TAMLIN_FOURCC_METADATA_UDTA, {}}));

TEST(MetadataKind, KeepsTheWholeSizeOfALargeFile)
{
    constexpr std::int64_t kSize = 5LL << 30;
    const QString path = support::writeFile("large.mp3", kId3Head);
    ASSERT_TRUE(QFile::resize(path, kSize)); // sparse: it takes no room on the disk
    mcuIO file;
    file.openLocation(path.toStdU16String(), mcuIO::Mode::Read, false);
    ParameterSet metadata;
    metadata.ensureSubset(KEY::config);

    const CMetaData reader(file, metadata);
    std::int64_t size = 0;
    std::memcpy(&size, metadata.getValuePtr(KEY::filesize), sizeof size);
    EXPECT_EQ(size, kSize);
}

} // namespace
