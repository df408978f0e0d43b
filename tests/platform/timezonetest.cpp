#include "platform/timezone.h"

#include "support/pczone.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

constexpr auto kZones = "/usr/share/zoneinfo/";

/// Noon UTC on a summer's day, read as the process's local time.
QTime localNoon()
{
    return QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC).toLocalTime().time();
}

/// Points the link at another zone the way a change of the system's zone does: a new link takes
/// the old one's name in one step.
void relink(const QString& link, const QString& zone)
{
    const QString fresh = link + u".new"_qs;
    ASSERT_TRUE(QFile::link(kZones + zone, fresh));
    ASSERT_EQ(std::rename(fresh.toLocal8Bit(), link.toLocal8Bit()), 0);
}

class SystemTimeZone : public testing::Test
{
protected:
    // The test program follows the real zone file already.
    void SetUp() override
    {
        qunsetenv("TZ");
        QDir().mkpath(m_folder);
    }

    void TearDown() override { qunsetenv("TZ"); }

    QString m_folder = support::scratchPath("etc");
};

} // namespace

TEST_F(SystemTimeZone, IsTheZoneThatItsLinkNamesAndFollowsTheLink)
{
    const QString link = m_folder + u"/localtime"_qs;
    ASSERT_TRUE(QFile::link(kZones + u"Europe/Berlin"_qs, link));

    platform::followSystemTimeZone(link);
    EXPECT_EQ(qgetenv("TZ"), ":Europe/Berlin");
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), "Europe/Berlin");
    EXPECT_EQ(localNoon(), QTime(14, 0));

    relink(link, u"Asia/Tokyo"_qs);
    EXPECT_TRUE(support::waitUntil([] { return localNoon() == QTime(21, 0); }));
    EXPECT_EQ(QTimeZone::systemTimeZoneId(), "Asia/Tokyo");

    platform::followSystemTimeZone(link);
    EXPECT_EQ(qgetenv("TZ"), ":Asia/Tokyo") << "a second call changes nothing";
}

TEST_F(SystemTimeZone, IsACopiedZoneFileItself)
{
    const QString copy = m_folder + u"/localtime"_qs;
    ASSERT_TRUE(QFile::copy(kZones + u"Asia/Tokyo"_qs, copy));

    platform::followSystemTimeZone(copy);
    EXPECT_EQ(qgetenv("TZ"), ':' + copy.toLocal8Bit());
    EXPECT_EQ(localNoon(), QTime(21, 0));
}

TEST_F(SystemTimeZone, IsLeftToAZoneThatTheEnvironmentSets)
{
    const QString link = m_folder + u"/localtime"_qs;
    ASSERT_TRUE(QFile::link(kZones + u"Europe/Berlin"_qs, link));
    const support::PcZone zone("EAT-3");

    platform::followSystemTimeZone(link);
    EXPECT_EQ(qgetenv("TZ"), "EAT-3");
    EXPECT_EQ(localNoon(), QTime(15, 0));
}
