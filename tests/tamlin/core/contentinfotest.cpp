#include "tamlin/process/contentinfo.h"
#include "tamlin/parameters/parameterset.h"

#include <gtest/gtest.h>

using namespace tamlin;

namespace {

TEST(ContentInfo, PublishesItsFieldsAndLoadsThemBack)
{
    ParameterSet set;
    set.ensureSubset(KEY::metadata);
    ContentInfo written(&set, ContentInfo::Kind::Out, true);
    written.hasAudio = written.hasVideo = true;
    written.audio.duration = 900;
    written.audio.channels = 2;
    written.audio.samplerate = 8000;
    written.audio.blockAlign = 4;
    written.video.duration = 1200;
    written.video.width = 176;
    written.publish();

    EXPECT_EQ(set.getInteger(u"content-out.container.duration"), 1200);
    EXPECT_EQ(set.getInteger(u"metadata.samplerate"), 8000);
    // Always written, and its presence alone means rows from the top.
    EXPECT_EQ(set.getInteger(u"content-out.video.top-down"), 0);

    ContentInfo read(&set, ContentInfo::Kind::Out);
    read.load();
    EXPECT_TRUE(read.video.topDown);
    EXPECT_EQ(read.video.width, 176);
    EXPECT_EQ(read.audio.bitsPerSample, 16);

    set.setInteger(u"content-out.audio.channels", 0);
    ContentInfo silent(&set, ContentInfo::Kind::Out);
    silent.audio.bitsPerSample = 12;
    silent.load();
    EXPECT_EQ(silent.audio.bitsPerSample, 12);
}

TEST(ContentInfo, HasNoSubsetWithoutOneOrTheRightToCreateIt)
{
    ParameterSet set;
    ContentInfo content(&set, ContentInfo::Kind::Out);
    content.hasAudio = true;
    content.publish();
    content.load();
    EXPECT_EQ(content.subset(), nullptr);
    EXPECT_FALSE(set.contains(KEY::contentOut));
    EXPECT_FALSE(content.setPreferredFormat(TAMLIN_FOURCC_KAVREL_H263));
}

} // namespace
