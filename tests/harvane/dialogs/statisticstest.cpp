#include "harvane/base/statistics.h"
#include "dialogsettings.h"
#include "harvane/base/constants.h"
#include "harvane/dialogs/statistics/statisticspermissiondialog.h"
#include "harvane/mainwindow/captionbutton.h"
#include "platform/folders.h"
#include "platform/registry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace harvane;

namespace {

QString permanentSelection()
{
    return platform::Registry::user()
        .string(QLatin1String(kStatisticsKey), QLatin1String(kPermanentSelection))
        .value_or(QString());
}

/// Stores one event as the launcher does, and counts the events that the library then keeps.
qsizetype eventsKeptAfterOneMore()
{
    QellStatistics::storeValues(u"Start"_qs, u"Harvane"_qs,
                                {{u"Version"_qs, u"1.0.0"_qs, u"string"_qs, u"Harvane"_qs}});
    QFile events(platform::knownFolder(platform::Folder::AppData) + u"/Pormica/events.json"_qs);
    if (!events.open(QIODevice::ReadOnly))
        return 0;
    return QJsonDocument::fromJson(events.readAll()).array().size();
}

} // namespace

using StatisticsPermission = DialogSettingsTest;

TEST_F(StatisticsPermission, ReturnAtOnceParticipatesAndStoresWhatTheStatisticsRead)
{
    QellStatisticsPermissionDialog dialog;
    EXPECT_TRUE(dialog.sendRadio->isChecked());
    EXPECT_TRUE(dialog.buttonSend->isEnabled());
    EXPECT_EQ(dialog.buttonSend->text(), u"Send data to Kavrel."_qs);
    EXPECT_EQ(dialog.buttonSend->accessibleName(), u"Send data to Kavrel."_qs);

    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.buttonClose->isVisible());
        EXPECT_FALSE(dialog.buttonDontSend->isVisible());
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(permanentSelection(), u"Yes"_qs);
    // The statistics are sent only where the settings file holds 1.
    EXPECT_EQ(savedValue(u"Pormica"_qs, u"EnablePormica"_qs), u"1"_qs);
    EXPECT_EQ(eventsKeptAfterOneMore(), 1);
}

TEST_F(StatisticsPermission, DoNotParticipateIsStoredAndRejects)
{
    QellStatisticsPermissionDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.dontSendRadio->click();
        QTest::mouseClick(dialog.buttonSend, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(permanentSelection(), u"No"_qs);
    EXPECT_EQ(savedValue(u"Pormica"_qs, u"EnablePormica"_qs), u"0"_qs);
    EXPECT_EQ(eventsKeptAfterOneMore(), 0);
}
