#include "syncmodel/icalendar/icalhelper.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/folders.h"

#include <QFile>

using namespace syncmodel;

namespace {

QString scratchFile(const char* name)
{
    return platform::knownFolder(platform::Folder::Temporary) + u'/' + QString::fromLatin1(name);
}

/// Every component to the phone's form and back, merged with itself.
void convertEvery(CICalHelper& calendar)
{
    for (int type = kAppointments; type <= kToDos; ++type) {
        const int count = calendar.Collection(type).GetSize();
        for (int index = 0; index < count && index < calendar.Collection(type).GetSize(); ++index) {
            const CEntry* component = calendar.Collection(type).GetAt(index);
            const auto phone = type == kToDos ? calendar.TodoToVCal(component)
                                              : calendar.EventToVCal(component, type);
            if (!phone)
                continue;
            auto back = type == kToDos ? calendar.TodoToICal(phone.get(), component)
                                       : calendar.EventToICal(phone.get(), component, type);
            if (back)
                calendar.Collection(type).Replace(component, std::move(back));
        }
    }
}

} // namespace

/// Any bytes read as a calendar file, every entry converted both ways, and the calendar written:
/// what the store writes it must read again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = scratchFile("fuzz-input.ics");
    const QString output = scratchFile("fuzz-output.ics");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    // The zone table is read once; each read empties what the last input left.
    static CICalHelper calendar;
    static CICalHelper again;
    if (failed(calendar.ReadCalendar(input)))
        return 0;
    calendar.LoadTimeZones();
    convertEvery(calendar);
    QFile::remove(output);
    if (calendar.WriteCalendar(output) != S_OK)
        __builtin_trap();
    if (failed(again.ReadCalendar(output)))
        __builtin_trap();
    return 0;
}
