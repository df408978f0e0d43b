#include "sync/synch/shadow/names.h"
#include "synch.h"
#include "synchapp.h"

#include <array>

namespace synch {

namespace {

constexpr int kStringReadingFrom = 1061;
constexpr int kStringWritingTo = 1062;

/// The texts an application's own language library gives for reading and writing, with the
/// text that fills them where they have a place for one (0 for none).
struct KnownApplication
{
    const char16_t* key;
    int reading;
    int writing;
    int filler;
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

QString knownApplicationText(const QString& key, bool reading)
{
    CSynchApp& module = CSynchApp::instance();
    for (const KnownApplication& known : kKnownApplications) {
        if (key != QString::fromUtf16(known.key))
            continue;
        const QString text = module.string(reading ? known.reading : known.writing);
        return known.filler ? FormatText(text, {module.string(known.filler)}) : text;
    }
    return {};
}

} // namespace

QString CSynch::stageText(int side, int type, bool reading)
{
    const QString description = displayName(side, type);
    if (!description.isEmpty()) {
        return FormatText(
            CSynchApp::instance().string(reading ? kStringReadingFrom : kStringWritingTo),
            {description});
    }
    return knownApplicationText(engineKey(side, type), reading);
}

} // namespace synch
