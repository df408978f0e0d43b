/*
 * Supplies the wording for reading from or writing to an application, taken by number from the
 * string module the caller passes. The key is matched, case included, against a fixed table whose
 * row gives the text for each direction and, for some keys, a second text to format into it. A key
 * the table lacks gives an empty text.
 */
#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/text/formattext.h"

#include "platform/resources/resourcemodule.h"

#include <array>

namespace syncmodel {
namespace {

/// The texts an application's own language library gives for reading and writing, with the
/// text that fills them where they have a place for one (0 for none).
struct KnownApplication
{
    const char16_t* key;
    std::uint32_t reading;
    std::uint32_t writing;
    std::uint32_t filler;
};

constexpr std::array kKnownApplications{
    KnownApplication{u"DRAVEK", 12000, 12001, 0},
    KnownApplication{u"SYNCML", 12000, 12001, 0},
    KnownApplication{u"NOTES45", 6001, 6003, 0},
    KnownApplication{u"NOTES50", 6001, 6003, 0},
    KnownApplication{u"ORG50", 8006, 8007, 8000},
    KnownApplication{u"OUTLOOK", 9014, 9016, 0},
    KnownApplication{u"OUTLOOK2", 9014, 9016, 0},
    KnownApplication{u"OUTLOOKX", 10000, 10001, 0},
    KnownApplication{u"VISTAPIM", 14001, 14002, 0},
    KnownApplication{u"WINDOWS7PIM", 15001, 15002, 0},
    KnownApplication{u"WADRB", 10000, 10001, 1996},
};

QString stringOf(const platform::ResourceModule* strings, std::uint32_t id)
{
    // A null module and a missing string both end as an empty text.
    return strings ? strings->string(id).value_or(QString()) : QString();
}

} // namespace

QString KnownApplicationStageText(const QString& key, bool reading,
                                  const platform::ResourceModule* strings)
{
    for (const KnownApplication& known : kKnownApplications) {
        if (key != QString::fromUtf16(known.key))
            continue;
        const QString text = stringOf(strings, reading ? known.reading : known.writing);
        // ORG50 when reading fills text 8006 with text 8000; DRAVEK, whose filler is 0, returns
        // text 12000 as it stands.
        return known.filler ? FormatText(text, {stringOf(strings, known.filler)}) : text;
    }
    return {};
}

} // namespace syncmodel
