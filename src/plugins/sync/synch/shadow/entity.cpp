/*
 * Stores and restores one paired item of the shadow as a binary record: a header of type, reserved
 * word and format flags, then a summary, then the entry of each side. Load and Save must keep the
 * same order and widths, since nothing in the header marks where a part begins.
 */
#include "sync/synch/shadow/entity.h"

#include "syncmodel/setup/synchsetupblock.h"
#include "syncmodel/vobject/binaryform.h"

#include <exception>

using namespace syncmodel;

namespace synch {

namespace {

constexpr std::uint32_t kCurrentFormat = VBF_UTF8 | VBF_MBINT;
constexpr std::uint32_t kFormatVersion = 0x20002;

template<typename Value>
bool readValue(platform::IStream* stream, Value& value)
{
    std::uint32_t read = 0;
    // A short read can still report success, so the byte count is what reveals a record cut short.
    return stream->read(&value, sizeof value, &read) >= 0 && read == sizeof value;
}

template<typename Value>
std::int32_t writeValue(platform::IStream* stream, const Value& value)
{
    return stream->write(&value, sizeof value);
}

} // namespace

QString ShadowStreamName(int type, std::uint32_t number)
{
    // Type 26 with number 300 gives "1A0000012C".
    return u"%1%2"_qs.arg(QString::number(type, 16).toUpper().rightJustified(2, u'0'),
                          QString::number(number, 16).toUpper().rightJustified(8, u'0'));
}

CEntity::CEntity(std::int16_t entityType, const QString& entityId, std::int32_t objectCode)
    : type(entityType)
    , id(entityId)
    , summary(std::make_unique<CvSummary>(objectCode))
{
    entry[0] = std::make_unique<CEntry>(0, objectCode);
    entry[1] = std::make_unique<CEntry>(0, objectCode);
}

int CEntity::Load(platform::IStream* stream)
{
    try {
        std::uint32_t reserved = 0;
        if (!readValue(stream, type) || !readValue(stream, reserved)
            || !readValue(stream, formatFlags))
            return 1;
        // The type later indexes per-type tables, so one out of range ends the load here.
        if (type < 0 || type >= kTypeSlots)
            return 1;
        if (summary->Load(stream, formatFlags) < 0)
            return 1;
        for (auto& side : entry) {
            if (side && side->Load(stream, formatFlags) < 0)
                return 1;
        }
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

std::int32_t CEntity::Save(platform::IStream* stream, std::uint32_t settingsVersion)
{
    // Flags are only ever added: under older settings an entity keeps those it was loaded with.
    if (settingsVersion >= kFormatVersion)
        formatFlags |= kCurrentFormat;
    const std::uint32_t reserved = 0;
    // All three writes run, in this order, before the first result is looked at.
    for (std::int32_t result : {writeValue(stream, type), writeValue(stream, reserved),
                                writeValue(stream, formatFlags)}) {
        if (result < 0)
            return result;
    }
    // A blank summary goes out in place of the live one, so key properties must be rebuilt from an
    // entry after loading.
    if (std::int32_t result = CvSummary(summary->GetType()).Save(stream, formatFlags); result < 0)
        return result;
    for (const auto& side : entry) {
        if (!side)
            continue;
        if (std::int32_t result = side->Save(stream, formatFlags); result < 0)
            return result;
    }
    return 0;
}

CEntity* CEntityArray::add(std::unique_ptr<CEntity> entity)
{
    m_entities.push_back(std::move(entity));
    // The pointer survives later growth of the vector, until removeIf drops the entity.
    return m_entities.back().get();
}

} // namespace synch
