#include "harvane/base/componentinfo.h"
#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/dialogs/webupdate/webupdatedialog.h"
#include "harvane/dialogs/webupdate/webupdateitem.h"
#include "harvane/dialogs/webupdate/webupdatelist.h"
#include "harvane/grid/applicationlistmodel.h"
#include "harvane/processes/waitforprocessthread.h"
#include "harvane/webupdate/updatehandler.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "support/files.h"
#include "support/httpsserver.h"
#include "support/modal.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace harvane;
using namespace std::chrono_literals;

namespace {

const QString kServerKey = u"Software\\Kavrel\\ConfServer\\WU"_qs;

QString temporary(const QString& name)
{
    return QDir::toNativeSeparators(platform::knownFolder(platform::Folder::Temporary)) + u'/'
           + name;
}

QString writeList(const QString& name, const QByteArray& content)
{
    const QString path = temporary(name);
    support::writeFile(path, content);
    return path;
}

/// The configuration server keeps a file for each phone model that it knows.
void knowPhoneModel(const QString& model)
{
    support::writeFile(platform::knownFolder(platform::Folder::CommonAppData)
                           + u"/Harvane/ConfServer/Kavrel;Vellisk;%1;0042.xml"_qs.arg(model),
                       "<Conf/>");
}

class UpdateOffers : public testing::Test
{
protected:
    bool configure()
    {
        server.trust();
        const platform::Registry machine = platform::Registry::machine();
        machine.setString(kServerKey, u"WebUpdateEnabled"_qs, u"1"_qs);
        machine.setString(kServerKey, u"XMLWebDownload"_qs, server.url(u"lists/"_qs).toString());
        machine.setString(kServerKey, u"XMLFileName"_qs, u"applications.xml"_qs);
        machine.setString(kServerKey, u"WebDownload_eng"_qs,
                          server.url(u"packages/"_qs).toString());
        WaitForProcessThread::setTimes(50ms, 50ms);
        return true;
    }

    void TearDown() override
    {
        WaitForProcessThread::setTimes(5000ms, 1000ms);
        support::dropWaitingAnswers();
    }

    bool waitForDownloads()
    {
        return support::waitUntil([&] { return handler.runningDownloads == 0; });
    }

    support::HttpsServer server;
    bool configured = configure();
    QellUpdateHandler handler;
};

} // namespace

TEST_F(UpdateOffers, TheApplicationsListOffersWhatIsNewerThanWhatIsInstalled)
{
    const platform::Registry machine = platform::Registry::machine();
    const QString packages = server.url(u"packages/"_qs).toString();
    const struct
    {
        const char* name;
        const char* installed;
        const char* systemVersion;
        const char* nextSuiteBuild;
        QByteArray list;
        int kind;
        QString localName;
        QString address;
        QString sha256;
        int size;
    } cases[] = {
        {"same build",
         "7.1.18.0",
         "6.1.7601",
         "",
         R"(<L><Component ComponentName="Kavrel Harvane" ComponentVersion="7.1.18.0"
                FileName="Setup" FileExtension="msi"/></L>)",
         0,
         {},
         {},
         {},
         0},
        {"fewer parts compare as far as they go", "7.1.18.0", "6.1.7601", "",
         R"(<L><Component ComponentName="Kavrel Harvane" ComponentVersion="7.1.19"
                FileName="Setup" FileExtension="msi" PackageSize="12.5 MB" SHA256="ab"
                SHA256_eng="cd"/></L>)",
         QellComponentInfo::SuitePackage, u"Setupeng.msi"_qs, packages + u"Setupeng.msi"_qs,
         u"cd"_qs, 12},
        {"a size beyond any number is the largest", "7.1.18.0", "6.1.7601", "",
         R"(<L><Component ComponentName="Kavrel Harvane" ComponentVersion="7.1.19"
                FileName="Setup" FileExtension="msi" PackageSize="1e22 MB" SHA256="ab"
                SHA256_eng="cd"/></L>)",
         QellComponentInfo::SuitePackage, u"Setupeng.msi"_qs, packages + u"Setupeng.msi"_qs,
         u"cd"_qs, std::numeric_limits<int>::max()},
        {"a name of the server stays in the temporary folder",
         "7.9",
         "6.1.7601",
         "",
         R"(<L><Component ComponentName="Kavrel Harvane" ComponentVersion="7.10"
                FileName="../../Setup" FileExtension="sh" PackageSize="0.5 MB"/></L>)",
         QellComponentInfo::SuitePackage,
         u"Setupeng.sh"_qs,
         packages + u"dld_file../../Setupeng.sh"_qs,
         {},
         0},
        {"the patch of Windows XP", "7.1", "5.1.2600", "",
         R"(<L><WebUpdate Version="2.0"/>
              <Component ComponentName="Kavrel Harvane Patch XP" ComponentVersion="7.2"
                FileName=".patch" FileExtension="exe" SHA256="ef"/></L>)",
         QellComponentInfo::SystemPatch, u"dld_file.patch.exe"_qs,
         packages + u"dld_file.patch.exe"_qs, u"ef"_qs, 0},
        {"no patch in a list of another format",
         "7.1",
         "5.1.2600",
         "",
         R"(<L><WebUpdate Version="2.1"/>
              <Component ComponentName="Kavrel Harvane Patch XP" ComponentVersion="7.2"
                FileName="patch" FileExtension="exe"/></L>)",
         0,
         {},
         {},
         {},
         0},
        {"no patch on Windows 7",
         "7.1",
         "6.1.7601",
         "",
         R"(<L><WebUpdate Version="2.0"/>
              <Component ComponentName="Kavrel Harvane Patch Vista" ComponentVersion="7.2"/>
              <Component ComponentName="Kavrel Harvane Patch XP" ComponentVersion="7.2"/></L>)",
         0,
         {},
         {},
         {},
         0},
        {"a component listed twice is not offered",
         "7.1",
         "6.1.7601",
         "",
         R"(<L><Component ComponentName="Kavrel Harvane" ComponentVersion="7.2"/>
              <Component ComponentName="Kavrel Harvane" ComponentVersion="7.2"/></L>)",
         0,
         {},
         {},
         {},
         0},
        {"the successor suite over an older build", "7.1", "6.1.7601", "1.0",
         R"(<L><Component ComponentName="Kavrel Brolla Suite 2" ComponentVersion="2.0"
                FileName="Brolla" FileExtension="exe" URL="https://example.org/b.exe"
                URL64="" SHA256="12"/></L>)",
         QellComponentInfo::SuitePackage, u"Brolla.exe"_qs, u"https://example.org/b.exe"_qs,
         u"12"_qs, 0},
        {"the successor suite at its build",
         "7.1",
         "6.1.7601",
         "2.0",
         R"(<L><Component ComponentName="Kavrel Brolla Suite 2" ComponentVersion="2.0"
                URL="https://example.org/b.exe"/></L>)",
         0,
         {},
         {},
         {},
         0},
    };
    // Nothing found goes on with the add-on list, which is not configured here.
    machine.setString(kServerKey, u"XMLFileNameAddOns"_qs, QString());
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        machine.setString(u"Software\\Kavrel"_qs, u"SystemVersion"_qs,
                          QLatin1String(entry.systemVersion));
        machine.setString(u"SOFTWARE\\Kavrel\\Kavrel Brolla Suite"_qs, u"BrollaSuiteBuildNumber"_qs,
                          QLatin1String(entry.nextSuiteBuild));
        handler.installedBuild = QLatin1String(entry.installed);
        handler.evaluateApplicationList(writeList(u"applications.xml"_qs, entry.list));
        EXPECT_TRUE(handler.appListChecked);
        EXPECT_EQ(handler.suiteUpdateFound || handler.nextSuiteOffered, entry.kind != 0);
        if (entry.kind == 0) {
            EXPECT_TRUE(handler.items.isEmpty());
            continue;
        }
        ASSERT_EQ(handler.items.size(), 1);
        const QellComponentInfo& item = *handler.items.first();
        EXPECT_EQ(item.kind, entry.kind);
        EXPECT_EQ(item.fifthText(), temporary(entry.localName));
        EXPECT_EQ(item.thirdText().toStdString(), entry.address.toStdString());
        EXPECT_EQ(item.sha256(), entry.sha256);
        EXPECT_EQ(item.size, entry.size);
        qDeleteAll(handler.items);
        handler.items.clear();
    }
    machine.setString(u"Software\\Kavrel"_qs, u"SystemVersion"_qs, u"6.1.7601"_qs);
}

TEST_F(UpdateOffers, AnAddOnIsOfferedForAKnownPhoneWithItsIconFetchedAtOnce)
{
    knowPhoneModel(u"Vara 9"_qs);
    server.serve(u"icons/map.png"_qs, "not really a picture");
    const QByteArray list =
        u"<AddOns><WebUpdate Version=\"1\"/>"
        "<Component Displayname=\"Map\" Version=\"2.1\" Size=\"3.5\" SupportedPhones=\"Vara 9, "
        "Vara 10\""
        " UpgradeCode=\"{11111111-2222-3333-4444-555555555555}\" "
        "URL=\"https://example.org/x/../map.msi\""
        " Description=\"Maps\" Description_eng=\"Maps for the phone\" SHA256=\"aa\" Icon=\"%1\"/>"
        "<Component Displayname=\"Radio\" Version=\"1.0\" SupportedPhones=\"Tolva 2\""
        " UpgradeCode=\"{11111111-2222-3333-4444-555555555556}\" "
        "URL=\"https://example.org/r.msi\"/>"
        "<Component Displayname=\"Notes\" Version=\"1.0\" SupportedPhones=\"Vara 9\""
        " UpgradeCode=\"no code\" URL=\"https://example.org/n.msi\"/>"
        "</AddOns>"_qs.arg(server.url(u"icons/map.png"_qs).toString())
            .toUtf8();
    handler.reportAddOnResult = false;
    handler.evaluateAddOnList(writeList(u"addons.xml"_qs, list));

    EXPECT_TRUE(handler.addOnListChecked);
    EXPECT_TRUE(handler.addOnUpdatesFound);
    EXPECT_FALSE(handler.dialogPending) << "an automatic check only tells";
    ASSERT_EQ(handler.items.size(), 2) << "a phone the server knows no file of, or a code that "
                                          "is no GUID, offers nothing";
    const QellComponentInfo& icon = *handler.items.at(0);
    EXPECT_EQ(icon.kind, QellComponentInfo::AddOnIcon);
    EXPECT_EQ(icon.fifthText(), temporary(u"map.png"_qs));
    EXPECT_EQ(icon.seventhText(), u"Map"_qs);
    EXPECT_EQ(icon.eighthText(), u"{11111111-2222-3333-4444-555555555555}"_qs);
    const QellComponentInfo& package = *handler.items.at(1);
    EXPECT_EQ(package.kind, QellComponentInfo::AddOnPackage);
    EXPECT_EQ(package.fifthText(), temporary(u"map.msi"_qs));
    EXPECT_EQ(package.fourthText(), u"Maps for the phone"_qs);
    EXPECT_EQ(package.sha256(), u"aa"_qs);
    EXPECT_EQ(package.size, 3);

    ASSERT_TRUE(waitForDownloads());
    EXPECT_EQ(support::readFile(temporary(u"map.png"_qs)), "not really a picture");
    EXPECT_EQ(handler.items.size(), 1) << "the icon went to the grid";
}

/// The user's check goes on after an add-on's icon failed: the dialog still offers the add-on,
/// and the check ends only when the dialog closes.
TEST_F(UpdateOffers, AClickedAddOnCheckWhoseIconFailsLastsUntilItsDialogCloses)
{
    knowPhoneModel(u"Vara 9"_qs);
    platform::Registry::machine().setString(kServerKey, u"XMLFileNameAddOns"_qs, u"addons.xml"_qs);
    server.serve(
        u"lists/addons.xml"_qs,
        u"<AddOns><Component Displayname=\"Map\" Version=\"2.1\" SupportedPhones=\"Vara 9\""
        " UpgradeCode=\"{11111111-2222-3333-4444-555555555555}\""
        " URL=\"https://example.org/map.msi\" SHA256=\"aa\" Icon=\"%1\"/></AddOns>"_qs
            .arg(server.url(u"icons/missing.png"_qs).toString())
            .toUtf8());
    QString failure;
    support::whenModal<QellMessageBox>([&](QellMessageBox& box) {
        failure = box.label->text();
        box.done(0);
    });
    QStringList offered;
    bool checkingWhileShown = false;
    support::whenModal<QellWebUpdateDialog>([&](QellWebUpdateDialog& dialog) {
        for (const QellWebUpdateItem* entry : dialog.ui.itemsList->items)
            offered.append(entry->labelRadio->text());
        checkingWhileShown = handler.fakeClickActive;
        dialog.reject();
    });

    handler.fakeAddOnClicked();
    ASSERT_TRUE(support::waitUntil([&] { return !offered.isEmpty() && !handler.dialogOpen; }, 20s));
    EXPECT_TRUE(failure.contains(u"missing.png"_qs)) << failure.toStdString();
    EXPECT_EQ(offered.size(), 1);
    EXPECT_TRUE(checkingWhileShown) << "the failed icon ended the check before its dialog";
    EXPECT_FALSE(handler.fakeClickActive);
    EXPECT_FALSE(handler.addOnMode);
}

/// A package that says that it ran, and with what.
QByteArray recordingPackage(const QString& marker)
{
    return "#!/bin/sh\necho \"ran $*\" >> '" + marker.toUtf8() + "'\n";
}

TEST_F(UpdateOffers, AManualCheckOffersTheNewerSuiteAndRunsItsPackageOnce)
{
    const QString marker = temporary(u"ran.txt"_qs);
    const QString sha =
        QString::fromLatin1(server.serve(u"packages/Setupeng.sh"_qs, recordingPackage(marker)));
    server.serve(
        u"lists/applications.xml"_qs,
        u"<L><Component ComponentName=\"Kavrel Harvane\" ComponentVersion=\"9.0\" "
        "FileName=\"Setup\" FileExtension=\"sh\" PackageSize=\"1 MB\" SHA256_eng=\"%1\"/></L>"_qs
            .arg(sha)
            .toUtf8());
    qsizetype offered = 0;
    support::whenModal<QellWebUpdateDialog>([&](QellWebUpdateDialog& dialog) {
        offered = dialog.ui.itemsList->items.size();
        dialog.uiButtons.buttonUpdate->click();
    });
    handler.manualCheck = true;
    handler.timerTimeout();
    // The dialog runs its own loop: it has been and gone when the wait sees it.
    ASSERT_TRUE(support::waitUntil([&] { return offered > 0 && !handler.dialogOpen; }, 20s))
        << "the dialog closes itself once the package has run";
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(support::readFile(marker), "ran \n");
    EXPECT_TRUE(handler.items.isEmpty());
    EXPECT_EQ(handler.installSemaphore.available(), 1);
    EXPECT_EQ(handler.waitCount, handler.releaseCount);
}

TEST_F(UpdateOffers, APackageThatIsNotTheOneTheListDescribesNeverRuns)
{
    const QString marker = temporary(u"ran.txt"_qs);
    QFile::remove(marker);
    const QString https = server.url(u"packages/"_qs).toString();
    const QString sha =
        QString::fromLatin1(server.serve(u"packages/Setupeng.sh"_qs, recordingPackage(marker)));
    const QString otherSha = QString(sha).replace(0, 1, sha.startsWith(u'0') ? u'1' : u'0');
    const struct
    {
        const char* name;
        QString folder;
        QString sha256;
    } cases[] = {
        {"a changed byte", https, otherSha},
        {"no checksum", https, {}},
        {"an http address", QString(https).replace(u"https:"_qs, u"http:"_qs), sha},
        {"a missing file", https + u"none/"_qs, sha},
        {"a cut body", server.url(u"short/packages/"_qs).toString(), sha},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        platform::Registry::machine().setString(kServerKey, u"WebDownload_eng"_qs, entry.folder);
        server.serve(
            u"lists/applications.xml"_qs,
            u"<L><Component ComponentName=\"Kavrel Harvane\" ComponentVersion=\"9.0\" "
            "FileName=\"Setup\" FileExtension=\"sh\" SHA256_eng=\"%1\"/></L>"_qs.arg(entry.sha256)
                .toUtf8());
        QString failure;
        bool shown = false;
        support::whenModal<QellWebUpdateDialog>([&](QellWebUpdateDialog& dialog) {
            shown = true;
            dialog.uiButtons.buttonUpdate->click();
        });
        support::whenModal<QellMessageBox>([&](QellMessageBox& box) {
            failure = box.label->text();
            box.done(0);
        });
        handler.manualCheck = true;
        handler.timerTimeout();
        ASSERT_TRUE(support::waitUntil([&] { return shown && !handler.dialogOpen; }, 20s))
            << "a failed download closes the dialog";
        EXPECT_TRUE(failure.contains(u"Setupeng.sh"_qs)) << failure.toStdString();
        EXPECT_FALSE(QFile::exists(temporary(u"Setupeng.sh"_qs)));
        EXPECT_FALSE(QFile::exists(marker));
        EXPECT_EQ(handler.installSemaphore.available(), 1);
        support::dropWaitingAnswers();
    }
}

TEST(FakeAddOns, EachIsRecordedInASectionOfItsOwnAndGoesWhenNoneIsOffered)
{
    const QString file = temporary(u"fake-addons/Settings.xml"_qs);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile::remove(file);
    QellSettings settings(file, false);
    QellUtil::setStandaloneSettings(&settings);
    const QString frequency =
        settings.values(QLatin1String(kWebUpdate), QLatin1String(kCheckFrequency));
    ASSERT_FALSE(frequency.isEmpty());
    {
        QellApplicationListModel model;
        ASSERT_TRUE(support::waitUntil([&] { return model.applicationCount() > 0; }));
        for (const char* name : {"WebUpdate", "Map_Pro", "Map"})
            model.addFakeAddon(QLatin1String(name), u"https://example.org/a.msi"_qs,
                               temporary(u"none.png"_qs), u"1.0"_qs,
                               u"{11111111-2222-3333-4444-555555555557}"_qs);
        EXPECT_EQ(model.addonCount(), 3);
        EXPECT_EQ(settings.values(QLatin1String(kFakeAddons), QLatin1String(kFakeAddonsList)),
                  u"Addon_WebUpdate,Addon_Map_Pro,Addon_Map"_qs)
            << "\"Map\" is an entry of its own, not a part of \"Map_Pro\"";
        EXPECT_EQ(settings.values(u"Addon_WebUpdate"_qs, u"DownloadSrc"_qs),
                  u"https://example.org/a.msi"_qs);
        EXPECT_EQ(settings.values(QLatin1String(kWebUpdate), QLatin1String(kCheckFrequency)),
                  frequency);
        ASSERT_TRUE(settings.saveSettings());
    }
    {
        // After a restart the records bring the entries back.
        QellApplicationListModel model;
        ASSERT_TRUE(support::waitUntil([&] { return model.addonCount() == 3; }));
        model.clearFakeAddons();
        EXPECT_EQ(model.addonCount(), 0);
        EXPECT_TRUE(settings.values(u"Addon_Map"_qs, u"DisplayName"_qs).isEmpty());
        EXPECT_EQ(settings.values(QLatin1String(kWebUpdate), QLatin1String(kCheckFrequency)),
                  frequency)
            << "an add-on named as a section of the launcher leaves that section alone";
    }
    QellUtil::setStandaloneSettings(nullptr);
}
