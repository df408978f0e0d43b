#pragma once

#include "syncmodel/icalendar/icalhelper.h"

#include "support/pczone.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

namespace windowspimtest {

/// The PC's zone is Berlin's, for conversions that do not depend on where the tests run.
class CalendarTest : public ::testing::Test
{
protected:
    void SetUp() override;

    /// A property from "NAME;PARAMETERS:VALUE".
    static std::unique_ptr<syncmodel::CvProperty> property(const QString& line);
    /// The components of iCalendar text, as the calendar store reads them.
    std::unique_ptr<syncmodel::CICalHelper> calendarOf(const QString& text);

    const support::PcZone m_zone{"Europe/Berlin"};
    std::unique_ptr<syncmodel::CICalHelper> m_calendar;
};

/// Writes the text into the test's scratch folder and answers its path.
QString writeCalendarFile(const QString& name, const QString& text);

} // namespace windowspimtest
