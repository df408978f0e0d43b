/*
 * Turns a bit mask into lines of text through a fixed table that ties groups of bits to string
 * ids.
 */
#include "syncmodel/xml/streamhandler.h"

#include "platform/resources/resourcemodule.h"

namespace syncmodel {

namespace {

struct DataTypeGroup
{
    std::uint16_t bits;
    std::uint32_t stringId;
};

/// In the order the texts are listed.
constexpr DataTypeGroup kGroups[] = {
    {0x000F, 20649}, {0x0010, 20646}, {0x0080, 20602}, {0x0040, 20601}, {0x0020, 20755}};

} // namespace

QString DescribeDataTypes(std::uint16_t mask, const platform::ResourceModule* strings)
{
    QStringList names;
    for (const DataTypeGroup& group : kGroups) {
        // One set bit of a group is enough, so 0x0001 and 0x000F both give the single text 20649.
        if ((mask & group.bits) == 0 || !strings)
            continue;
        const QString name = strings->string(group.stringId).value_or(QString());
        if (!name.isEmpty())
            names << name;
    }
    return names.join(u'\n');
}

} // namespace syncmodel
