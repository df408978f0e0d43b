#pragma once

#include "syncmodel/setup/blocksetup.h"

#include "platform/export.h"

#include <cstddef>
#include <cstdint>

namespace syncmodel {

struct PimSetupBlock
{
    std::uint8_t reserved[1552];
    char16_t calendarName[260];
};
static_assert(sizeof(PimSetupBlock) == 2072);
static_assert(offsetof(PimSetupBlock, calendarName) == 1552);

/// The calendar that the Windows Contacts and Calendar engine synchronises: the path of its
/// iCalendar file. The two builds of the engine differ only in tag and dump texts.
class KAVREL_EXPORT CPimCalendarSetup : public CBlockSetup<PimSetupBlock>
{
public:
    int Dump(QString* text, bool all) override;

    QString GetCalendarName() const;
    /// Marks the calendar types on a change.
    bool SetCalendarName(const QString& path);

protected:
    CPimCalendarSetup(const QString& tag, const QString& sectionName, CBaseSetup* parent);

private:
    QString m_sectionName;
};

class KAVREL_EXPORT CVistaPIMSetup : public CPimCalendarSetup
{
public:
    explicit CVistaPIMSetup(CBaseSetup* parent = nullptr);
};

class KAVREL_EXPORT CWindows7PIMSetup : public CPimCalendarSetup
{
public:
    explicit CWindows7PIMSetup(CBaseSetup* parent = nullptr);
};

} // namespace syncmodel
