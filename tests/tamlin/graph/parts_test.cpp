/*
 * Exercises single parts of the graph layer against small hand-made inputs: media type formats,
 * filter data, decoder ranking and the push source. The first tests call their subject directly
 * and compare what it reads or returns. The last one runs a whole graph, in which chunks go from a
 * pool through a puller into the source and on to a null renderer, and the outcome comes back as a
 * graph event. The two helpers supply the video format and the decoder records that several tests
 * share.
 */
#include "tamlin/capabilities/formatcapability.h"
#include "tamlin/graph/directshowfiltermanager.h"
#include "tamlin/graph/graphsource.h"
#include "tamlin/graph/mediatypeformat.h"
#include "tamlin/graph/systemfilters.h"
#include "tamlin/process/chunkpool.h"

#include "mediagraph/filterlibrary.h"
#include "support/wait.h"

#include <gtest/gtest.h>

using namespace tamlin;

namespace {

// Returns the object it was given, so the call can stand inside createVideoPin(). The unit size of
// 12 bytes is what the 64-byte chunk in the last test exceeds.
VideoFormatCapability& describeTinyVideo(VideoFormatCapability& format, int framerate)
{
    format.setWidth(2);
    format.setHeight(2);
    format.setUnitSize(12);
    format.setFramerate(framerate);
    return format;
}

// Files the record under the text form of its class id, with one and the same video type as both
// input and output.
void addDecoder(ParameterSet& filters, const Guid& classId, int merit, const Guid& subtype)
{
    ParameterSet& record = filters.createSubset(GuidToString(classId));
    record.setInteger(u"merit", merit);
    for (const char16_t* list : {u"input", u"output"}) {
        ParameterSet& type = record.createSubset(list).createSubset();
        type.setString(u"major", GuidToString(mg::majortypes::kVideo));
        type.setString(u"minor", GuidToString(subtype));
    }
}

} // namespace

TEST(MediaTypeFormat, ActsOnlyOnACompleteFormatBlock)
{
    AMMediatype_VideoFormatCapability video(AMMediatype_FormatCapability::blank(MediaKind::Video));
    video.setWidth(640);
    video.setHeight(360);
    video.setFramerate(30);
    EXPECT_EQ(video.getAspect(), 1);
    EXPECT_EQ(video.getFramerate(), 30);
    // At 100 bytes the block is no longer complete, so the getter answers 0 instead of the 640 set
    // above.
    video.type.format.resize(100);
    EXPECT_EQ(video.getWidth(), 0);

    AMMediatype_AudioFormatCapability audio({MediaKind::Audio, mg::MediaType::pcm16(2, 44100)});
    EXPECT_EQ(audio.getBitrate(), 1411200);
    // Without a format type the setter changes nothing and the getter answers 0, although the
    // block still describes two channels.
    audio.type.formatType = {};
    audio.setChannels(1);
    EXPECT_EQ(audio.getChannels(), 0);
}

TEST(FilterData, IsReadAsFarAsItGoes)
{
    std::vector<std::uint8_t> data = mg::EnumMatchingFilters(mg::kMeritUnlikely).front().filterData;
    // Each possible truncation is tried, the empty one included. The merit needs the first 16
    // bytes; anything shorter must leave it out of the record.
    for (std::size_t size = 0; size <= data.size(); ++size) {
        ParameterSet record;
        readFilterData(std::span(data).first(size), record);
        EXPECT_EQ(record.contains(u"merit"), size >= 16);
    }

    data[0] = 1;
    ParameterSet foreign;
    readFilterData(data, foreign);
    EXPECT_EQ(foreign.names(), std::vector<std::u16string>({u"merit"}));
}

TEST(FilterManager, RanksVerifiedThenExactThenByMerit)
{
    const auto id = [](std::uint32_t number) { return mg::guidOfCode(number); };
    ParameterSet system;
    addDecoder(system, id(1), 0x200000, mg::subtypes::kRgb24);
    addDecoder(system, id(2), 0x900000, {});
    addDecoder(system, id(3), 0x600000, mg::subtypes::kRgb24);
    addDecoder(system, id(4), 0x800000, mg::subtypes::kRgb24);
    // Equal to decoder 1 in merit and type, so only the verified entry below can tell the two
    // apart.
    addDecoder(system, id(5), 0x200000, mg::subtypes::kRgb24);
    addDecoder(system, id(6), 0x800000, mg::subtypes::kYuy2);

    ParameterSet verified;
    ParameterSet& trust =
        verified.createSubset(GuidToString(id(5))).createSubset(u"mediatypes").createSubset();
    trust.setString(u"major", GuidToString(mg::majortypes::kVideo));
    trust.setString(u"minor", GuidToString({}));
    trust.setInteger(u"factor", 1);

    CDirectShowFilterManager manager;
    manager.init(&system, &verified, nullptr);
    GraphSource source;
    VideoFormatCapability format;
    std::vector<std::uint32_t> order;
    for (const auto& candidate :
         manager.findDecoders(source.createVideoPin(describeTinyVideo(format, 25))))
        order.push_back(candidate.record->classId.data1);
    // Decoder 5 leads because it is verified, despite its low merit. 4 and 3 name the exact
    // subtype and follow by merit; 2 has the highest merit but an empty subtype, so it comes last.
    // 1 and 6 are not offered.
    EXPECT_EQ(order, std::vector<std::uint32_t>({5, 4, 3, 2}));
}

TEST(PushSource, TakesAnyFrameRate)
{
    // A rate of 0 yields one second per frame, and 5000, which would be 0.2 ms, is reported as 1
    // ms.
    for (const auto& [framerate, frameTime] :
         {std::pair(0, mg::kSecond), {5000, mg::kMillisecond}}) {
        GraphSource source;
        VideoFormatCapability format;
        const mg::CBasePin& pin = source.createVideoPin(describeTinyVideo(format, framerate));
        EXPECT_EQ(pin.EnumMediaTypes().front().videoInfo()->averageTimePerFrame, frameTime);
    }
}

TEST(PushSource, ChunkLargerThanItsFormatAbortsTheGraph)
{
    // Buffer and pool are declared before the graph and the source, so they are destroyed after
    // them; the pool's chunk keeps a pointer to the buffer.
    ChunkDataResource buffer(64);
    ChunkPool pool;
    pool.addChunk({.video = {.state = ChunkPart::Data, .resource = &buffer}});
    pool.markConsumerReady();
    const auto pull = [&](MediaKind kind) {
        Chunk* chunk = (pool.*kTakeFreeChunk[kind])();
        chunk->video.state |= ChunkPart::SyncPoint;
        chunk->video.size = 64;
        return chunk;
    };

    mg::FilterGraph graph;
    const auto source = GraphSource::createInstance();
    mg::FilterPtr renderer;
    ASSERT_EQ(mg::createFilter(mg::classes::kNullRenderer, renderer), mg::kOk);
    graph.AddFilter(source, "Source");
    graph.AddFilter(renderer, "Renderer");
    VideoFormatCapability format;
    ASSERT_EQ(ConnectPinToFilter(source->createVideoPin(describeTinyVideo(format, 25)), *renderer),
              mg::kOk);
    source->setChunkPuller({pull, [] {}});
    source->setChunkStream(&pool);

    graph.Run();
    std::optional<mg::Event> event;
    // State changes are skipped until another event arrives. An empty result means the wait ran
    // out, which the assertion below reports separately from a wrong event.
    do {
        event = graph.events().GetEvent(support::kPatience);
    } while (event && event->code == mg::EventCode::StateChange);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->code, mg::EventCode::ErrorAbort);
}
