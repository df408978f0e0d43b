/*
 * Times the writing and parsing of multipart messages in memory, with 10 to 10,000 parts of 16
 * KiB. Encoding writes one message into the same buffer again and again; decoding writes it once
 * and then parses that buffer repeatedly. Both report throughput and fit the time to a linear
 * cost.
 */
#include "gantry/mmscodec2.h"

#include <benchmark/benchmark.h>

using namespace gantry;

namespace {

constexpr int kPartSize = 16 * 1024;

void addParts(CMultipartContainer& body, std::int64_t count)
{
    const Octets data(kPartSize, 0x55);
    for (int index = 0; index < count; ++index) {
        auto* part = new CMultipartFile;
        part->PutFilename(("picture" + std::to_string(index) + ".jpg").c_str());
        part->PutFileData(data.data(), kPartSize);
        body.AttachMultipartFile(part);
    }
}

void encodeInto(CMMSCodec2& codec, Octets& buffer)
{
    std::FILE* stream = fmemopen(buffer.data(), buffer.size(), "wb");
    codec.WriteMMSHeaderToMessage(stream, codec.GetHeader());
    codec.WriteMultipartFilesToMessage(stream, codec.GetMultipartContainer());
    // Closing flushes the stream, so the buffer holds the whole message only after this.
    std::fclose(stream);
}

void encode(benchmark::State& state)
{
    CMMSCodec2 codec;
    addParts(*codec.GetMultipartContainer(), state.range());
    // Leaves 64 bytes a part for its headers and eight parts' room besides: 10 parts get 18 x
    // 16,448 = 296,064 bytes.
    Octets buffer((state.range() + 8) * (kPartSize + 64));
    for (auto _ : state)
        encodeInto(codec, buffer);
    state.SetBytesProcessed(state.iterations() * state.range() * kPartSize);
    state.SetComplexityN(state.range());
}

void decode(benchmark::State& state)
{
    CMMSCodec2 codec;
    addParts(*codec.GetMultipartContainer(), state.range());
    Octets buffer((state.range() + 8) * (kPartSize + 64));
    encodeInto(codec, buffer);
    // For 10,000 parts this is 164,611,584, which fits an int.
    const int size = int(buffer.size());
    for (auto _ : state) {
        // The returned offset is where the parts begin.
        const int offset = codec.ParseHeaderData(buffer.data(), size, codec.GetHeader());
        codec.ParseMultipartFiles(buffer.data() + offset, size - offset,
                                  codec.GetMultipartContainer());
    }
    state.SetBytesProcessed(state.iterations() * state.range() * kPartSize);
    state.SetComplexityN(state.range());
}

// Up to 100 parts the message and its copy stay in the processor's cache; from 1,000 parts on (16
// MB) they do not, and the throughput is that of memory. Linear cost shows between 1,000 and
// 10,000.
BENCHMARK(encode)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);
BENCHMARK(decode)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

} // namespace
