// Without any kill: after both users' edits are carried, the phone's user renames an entry that
// the phone keeps otherwise than the PC: its yearly birthday, whose description the PC's user
// changed and which the phone keeps no description of, and a PC's to-do that is only due, which
// the phone starts at its due time. The next run carries the new name to the PC store, and the
// rest stays as the PC holds it.

#include "killing.h"

#include "support/files.h"
#include "support/fixedday.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace killing;

const QString kBirthday = u"Alice Whitlow"_qs;
const QString kToDo = u"Sounds before it is due"_qs;
const QString kRenamed = u" (renamed)"_qs;

/// The entry's summary line of `name`, renamed.
QByteArray renamed(const QByteArray& entry, const QString& name)
{
    QByteArray changed = entry;
    return changed.replace("SUMMARY:" + name.toUtf8() + "\r\n",
                           "SUMMARY:" + (name + kRenamed).toUtf8() + "\r\n");
}

/// After the first run and both users' edits, the phone's user renames its entry of the
/// summary, and a run carries it: the PC store's item of the new name, as `items.py` reads it,
/// in lines; empty where something failed, which the test is told of.
QStringList afterAPhoneRename(const KillPath& path, const QString& name)
{
    const support::FixedDay day;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    Scenario scenario(path, day.day());
    EXPECT_EQ(scenario.prepare(), QString());
    EXPECT_EQ(scenario.runOnce(environment), QString());
    EXPECT_EQ(scenario.editBothSides(), QString());
    EXPECT_EQ(scenario.runOnce(environment), QString());

    const QString failure = scenario.changePhoneEntry(
        name, [&name](const QByteArray& entry) { return renamed(entry, name); });
    EXPECT_EQ(failure, QString());
    if (!failure.isEmpty())
        return {};
    EXPECT_EQ(scenario.runOnce(environment), QString());

    const Sides sides = readSides(scenario.dumpSides(u"renamed"_qs));
    for (const QString& item : sides.pc) {
        const QStringList lines = item.split(u'\n');
        if (lines.contains(u"SUMMARY;:"_qs + name + kRenamed))
            return lines;
    }
    ADD_FAILURE() << "the PC store has no item renamed:\n" << sides.pc.join(u'\n').toStdString();
    return {};
}

class PhoneEdit : public testing::TestWithParam<KillPath>
{
};

TEST_P(PhoneEdit, ThePhonesNewNameOfABirthdayLeavesThePcsDescription)
{
    const QStringList birthday = afterAPhoneRename(GetParam(), kBirthday);
    EXPECT_TRUE(birthday.contains(u"DESCRIPTION;:Changed on the PC before the run"_qs))
        << birthday.join(u'\n').toStdString();
}

std::vector<KillPath> calendarsWithAPhoneOfSyncML()
{
    std::vector<KillPath> paths;
    for (const KillPath& path : killPaths()) {
        if (path.content == roundtrip::Content::Calendar && QStringView(path.model) == u"KV-500")
            paths.push_back(path);
    }
    return paths;
}

INSTANTIATE_TEST_SUITE_P(Paths, PhoneEdit, testing::ValuesIn(calendarsWithAPhoneOfSyncML()),
                         [](const auto& info) { return testName(info.param); });

// Windows Calendar alone keeps an alarm as a time before the due.
TEST(PhoneEditOfAToDo, ThePhonesNewNameOfAToDoThatIsOnlyDueLeavesItsAlarmAsWindowsCalendarHoldsIt)
{
    const std::vector<KillPath> paths = calendarsWithAPhoneOfSyncML();
    const auto windowsCalendar =
        std::ranges::find(paths, roundtrip::Store::WindowsCalendar, &KillPath::store);
    ASSERT_NE(windowsCalendar, paths.end());
    const QStringList todo = afterAPhoneRename(*windowsCalendar, kToDo);
    EXPECT_TRUE(todo.contains(u"VALARM.TRIGGER;RELATED=END:-PT2H"_qs))
        << todo.join(u'\n').toStdString();
    EXPECT_FALSE(std::ranges::any_of(todo, [](const QString& line) {
        return line.startsWith(u"DTSTART"_qs);
    })) << todo.join(u'\n').toStdString();
}

} // namespace
