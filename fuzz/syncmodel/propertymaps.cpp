/*
 * Checks a round trip: a mapping stream that loads must save to a form that loads again and dumps
 * to the same text.
 */
#include "syncmodel/maps/mapsetup.h"

#include "platform/storage/memorystream.h"

using namespace syncmodel;

/// Any bytes loaded as a profile's "Mapping" stream, dumped, saved and loaded again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto input = platform::createMemoryStream(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    CMapSetup maps;
    if (failed(maps.Load(input.get())))
        return 0;
    QString dump;
    maps.Dump(&dump, true);
    auto copy = platform::createMemoryStream();
    maps.Save(copy.get());
    CMapSetup again;
    if (failed(again.Load(copy.get())))
        __builtin_trap();
    QString secondDump;
    again.Dump(&secondDump, true);
    // The dumps stand in for a field-by-field comparison, so a difference that Dump does not print
    // passes unnoticed.
    if (secondDump != dump)
        __builtin_trap();
    return 0;
}
