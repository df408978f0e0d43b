#include "syncmodel/setup/pimsetup.h"

#include "syncmodel/setup/dumpformat.h"

#include "platform/utf16.h"

namespace syncmodel {

namespace {

constexpr std::uint16_t kCalendarTypes = 0x0F;

} // namespace

CPimCalendarSetup::CPimCalendarSetup(const QString& tag, const QString& sectionName,
                                     CBaseSetup* parent)
    : CBlockSetup(tag, parent)
    , m_sectionName(sectionName)
{}

QString CPimCalendarSetup::GetCalendarName() const
{
    return platform::fromUtf16Field(block().calendarName);
}

bool CPimCalendarSetup::SetCalendarName(const QString& path)
{
    if (path.size() >= qsizetype(std::size(block().calendarName)))
        return false;
    if (path == GetCalendarName())
        return true;
    MarkParentNewShadow(*this, kCalendarTypes);
    bool changed = false;
    StoreFieldText(editableBlock().calendarName, int(std::size(block().calendarName)), path,
                   changed);
    SetModified();
    return true;
}

int CPimCalendarSetup::Dump(QString* text, bool)
{
    if (!text)
        return 1;
    *text += u"\nMicrosoft Windows %1 Section\n"_qs.arg(m_sectionName);
    *text += DumpLineText(u"Calendar Name"_qs, GetCalendarName());
    *text += u"End Microsoft Windows %1 Section\n"_qs.arg(m_sectionName);
    return 0;
}

CVistaPIMSetup::CVistaPIMSetup(CBaseSetup* parent)
    : CPimCalendarSetup(u"VISTAPIMSETUP"_qs, u"Vista"_qs, parent)
{}

CWindows7PIMSetup::CWindows7PIMSetup(CBaseSetup* parent)
    : CPimCalendarSetup(u"WINDOWS7PIMSETUP"_qs, u"7"_qs, parent)
{}

} // namespace syncmodel
