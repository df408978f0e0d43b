// The connection media of the PC (MCAPI).

#include "phone/api/conversions.h"
#include "phone/api/media.h"
#include "virtualphone/core/entry.h"
#include "virtualphone/core/family.h"
#include "virtualphone/core/heap.h"
#include "virtualphone/core/model.h"

using namespace phone;
using namespace virtualphone;

namespace {

Family& family = *new Family;

class MediaSession : public HandleObject
{
};

struct Medium
{
    std::uint32_t media;
    QStringView name;
    QStringView version;
};

/// What the PC of a virtual phone has: every medium by which a phone can be connected.
constexpr Medium kMedia[] = {
    {kMediaUsb, u"USB", u"2.0"},
    {kMediaBluetooth, u"Bluetooth stack", u"4.2"},
    {kMediaSerial, u"Serial port", u"1.0"},
    {kMediaInfrared, u"Infrared port", u"1.1"},
};

/// Identifiers count from 1.
const Medium* mediumOf(std::uint32_t identifier)
{
    return identifier >= 1 && identifier <= std::size(kMedia) ? &kMedia[identifier - 1] : nullptr;
}

} // namespace

VIRTUALPHONE_ENTRY(MCAPI_Initialize)(std::uint32_t, void*)
{
    return family.initialize();
}

VIRTUALPHONE_ENTRY(MCAPI_Terminate)(void*)
{
    return family.terminate();
}

VIRTUALPHONE_ENTRY(MCAPI_GetAPIVersion)()
{
    return Code(kMediaApiVersion);
}

VIRTUALPHONE_ENTRY(SARVOpenMM)(MediaHandle* handle, std::uint32_t)
{
    if (!handle)
        return ESARV_INVALID_POINTER;
    *handle = family.open<MediaHandle>(std::make_shared<MediaSession>());
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(SARVCloseMM)(MediaHandle handle)
{
    return family.close<MediaSession>(handle);
}

VIRTUALPHONE_ENTRY(SARVMMGetMedia)(MediaHandle handle, std::uint32_t* count, MediaRecord** media)
{
    if (!count || !media)
        return ESARV_INVALID_POINTER;
    return family.with<MediaSession>(handle, [&](MediaSession&) {
        auto* records = heap::newRecords<MediaRecord>(std::size(kMedia));
        for (std::size_t index = 0; index < std::size(kMedia); ++index) {
            records[index].media = kMedia[index].media;
            records[index].name = heap::copyText(kMedia[index].name);
            records[index].identifier = std::uint32_t(index + 1);
        }
        *count = std::uint32_t(std::size(kMedia));
        *media = records;
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(SARVMMFreeMediaStructures)(std::uint32_t count, MediaRecord* media)
{
    for (MediaRecord& record : std::span(media, media ? count : 0))
        heap::release(record.name);
    heap::release(media);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(MCAPI_GetMediaInfo)
(MediaHandle handle, std::uint32_t identifier, MediaInfo* info)
{
    if (!info)
        return ESARV_INVALID_POINTER;
    if (info->size != sizeof(MediaInfo))
        return ESARV_INVALID_PARAMETER;
    return family.with<MediaSession>(handle, [&](MediaSession&) {
        const Medium* medium = mediumOf(identifier);
        if (!medium)
            return ESARV_INVALID_PARAMETER;
        info->media = medium->media;
        info->name = heap::copyText(medium->name);
        info->version = heap::copyText(medium->version);
        info->maker = heap::copyText(kManufacturer);
        return SARV_OK;
    });
}

VIRTUALPHONE_ENTRY(MCAPI_FreeMediaInfo)(MediaInfo* info)
{
    if (info) {
        heap::release(info->name);
        heap::release(info->version);
        heap::release(info->maker);
    }
    return SARV_OK;
}
