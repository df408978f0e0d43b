// Without any kill: after both users' edits are carried, the phone's user renames the phone's
// yearly birthday, whose description the PC's user changed and which the phone keeps no
// description of. The next run carries the new name to the PC store, whose description stays.

#include "killing.h"

#include "support/files.h"
#include "support/printers.h"
#include "support/surroundings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

using namespace killing;

const QString kBirthday = u"Alice Whitlow"_qs;
const QString kRenamed = u"Alice Whitlow-Grey"_qs;

/// The phone's calendar entry of that summary as its export writes it, renamed; empty without one.
QByteArray renamedEntry(const QByteArray& exported)
{
    const QByteArray summary = "SUMMARY:" + kBirthday.toUtf8() + "\r\n";
    const qsizetype at = exported.indexOf(summary);
    if (at < 0)
        return {};
    const qsizetype begin = exported.lastIndexOf("BEGIN:VCALENDAR", at);
    const QByteArray end = "END:VCALENDAR\r\n";
    const qsizetype stop = exported.indexOf(end, at);
    QByteArray entry = exported.mid(begin, stop + end.size() - begin);
    return entry.replace(summary, "SUMMARY:" + kRenamed.toUtf8() + "\r\n");
}

class PhoneEdit : public testing::TestWithParam<KillPath>
{
};

TEST_P(PhoneEdit, ThePhonesNewNameOfABirthdayLeavesThePcsDescription)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    Scenario scenario(GetParam());
    ASSERT_EQ(scenario.prepare(), QString());
    ASSERT_EQ(scenario.runOnce(environment), QString());
    ASSERT_EQ(scenario.editBothSides(), QString());
    ASSERT_EQ(scenario.runOnce(environment), QString());

    const QByteArray renamed = renamedEntry(scenario.phone().run(u"export"_qs, {u"Calendar"_qs}));
    ASSERT_FALSE(renamed.isEmpty()) << "the phone holds no birthday of " << kBirthday.toStdString();
    QString uid;
    for (const QJsonValue& item : scenario.phone().dump(u"calendar"_qs)) {
        if (item.toObject().value(u"subject"_qs).toString() == kBirthday)
            uid = item.toObject().value(u"uid"_qs).toString();
    }
    ASSERT_FALSE(uid.isEmpty());
    scenario.phone().run(
        u"edit"_qs,
        {uid, support::writeFile(support::scratchPath(u"edit/birthday.vcs"_qs), renamed)});
    ASSERT_EQ(scenario.runOnce(environment), QString());

    const Sides sides = readSides(scenario.dumpSides(u"renamed"_qs));
    const auto birthday = std::find_if(sides.pc.begin(), sides.pc.end(), [](const QString& item) {
        return item.split(u'\n').contains(u"SUMMARY;:"_qs + kRenamed);
    });
    ASSERT_NE(birthday, sides.pc.end()) << sides.pc.join(u'\n').toStdString();
    EXPECT_TRUE(
        birthday->split(u'\n').contains(u"DESCRIPTION;:Changed on the PC before the run"_qs))
        << birthday->toStdString();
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

} // namespace
