// Package 0: the server asks the phone to open a session, as the OMA DS 1.2 notification for
// SyncML 1.2, or as a message of Alerts for SyncML 1.0 and 1.1.

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/server/controller/synchronizerobject.h"
#include "sync/duzezudaruzi/server/session/datatypes.h"

#include "syncml/commands/alertobject.h"
#include "syncml/objects/md5encoder.h"

#include "syncapi/logtypes.h"
#include "syncapi/synchu.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/syncmlsetup.h"

#include "platform/codepage.h"

namespace duzezudaruzi {

namespace {

constexpr int kMostAlerts = 15;
constexpr std::int32_t kAlertMessageLimit = 0x100000;
const QByteArray kNotificationStart = QByteArray::fromHex("03180000000000");
const QString kDefaultServer = u"Harvane"_qs;

/// One store as package 0 alerts it.
struct AlertedStore
{
    int storeIndex;
    const char16_t* defaultUri;
    std::uint32_t contentType;
    const char* contentLine;
    std::uint16_t uriMask12;
    std::uint16_t uriMask11;
    std::uint16_t unsupportedBit;
};

constexpr AlertedStore kStores[] = {
    {0, u"Contacts", 0x000007, "Content Type - 0x000007 (text/x-vcard)\n", 0x0002, 0x0002, 0x10},
    {1, u"Calendar", 0x000006, "Content Type - 0x000006 (text/x-vcalendar)\n", 0x0311, 0x0311,
     0x0F},
    {2, u"Notes", 0x000003, "Content Type - 0x000003 (text/plain)\n", 0x0048, 0x0048, 0x80},
    {3, u"Email", 0x000306, "Content Type - 0x000306 (application/vnd.omads-email+xml)\n", 0x0C04,
     0x0804, 0x40},
    {4, u"Bookmarks", 0x000000, "Content Type - 0x000000 (x-vbookmark)\n", 0x0020, 0x0020, 0x20},
};

bool storeEnabled(const syncmodel::CSynchSetup& setup, int store)
{
    switch (store) {
    case 0:
        return setup.IsContactsEnabled();
    case 1:
        return setup.IsAppointmentsEnabled() || setup.IsEventsEnabled()
               || setup.IsAnniversariesEnabled() || setup.IsToDoEnabled();
    case 2:
        return setup.IsNotesEnabled();
    case 3:
        return setup.IsEmailEnabled();
    default:
        return setup.IsBookmarksEnabled();
    }
}

int modeIndexOf(int store)
{
    static constexpr int kIndexes[] = {4, 0, 7, 6, 5};
    return kIndexes[store];
}

QString metaTypeOf(int store, std::uint16_t serverType)
{
    switch (store) {
    case 0:
        return u"text/x-vcard"_qs;
    case 1:
        return serverType & 0x0300 ? u"text/calendar"_qs : u"text/x-vcalendar"_qs;
    case 2:
        return serverType & 0x0040 ? u"text/vNote"_qs : u"text/plain"_qs;
    default:
        return u"message/x-rfc822"_qs;
    }
}

QByteArray md5(const QByteArray& bytes)
{
    syncml::CMD5Encoder encoder;
    return encoder.Digest(syncmodel::CByteStream(bytes)).bytes();
}

/// One profile's two settings records, read through the synchronizer.
struct Profile
{
    syncmodel::CSynchSetup synch;
    syncmodel::CSyncMLSetup syncml;
};

bool readProfileSettings(const QString& path, Profile& profile)
{
    platform::ComponentPtr<ISynchU> synchronizer = CreateSynchronizer();
    if (!synchronizer)
        return false;
    const bool opened = synchronizer->Init(path, 0) >= 0;
    if (opened) {
        profile.synch.Load(synchronizer->ReadSetup(std::int16_t(SetupStream::Main)));
        profile.syncml.Load(synchronizer->ReadSetup(std::int16_t(SetupStream::Application0)));
    }
    synchronizer->Term();
    return opened;
}

QString hexDump(const QByteArray& bytes)
{
    QString dump;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            dump += i % 32 == 0 ? u'\n' : u' ';
        dump += QString::asprintf("%02X", std::uint8_t(bytes[i]));
    }
    return dump;
}

} // namespace

HRESULT CSMLController::SendPackage0(const QStringList& setupPaths, const QString& deviceAddress,
                                     std::uint16_t versionCode, std::uint16_t binary)
{
    timingMark(u"Sending Package #0"_qs);
    m_bSendingPackage0 = 1;
    const HRESULT result = sendPackage0(setupPaths, deviceAddress, versionCode, binary != 0);
    m_bSendingPackage0 = 0;
    return result;
}

HRESULT CSMLController::sendPackage0(const QStringList& setupPaths, const QString& deviceAddress,
                                     std::uint16_t versionCode, bool binary)
{
    if (!m_pParser || setupPaths.isEmpty())
        return kRefused;
    m_pParser->SetWbxml(binary);
    m_SessionInfo.m_bWbxml = binary ? 1 : 0;
    m_ProtocolMode = syncmodel::CProtocolMode(versionCode == 0x10   ? syncml::kSyncML10
                                              : versionCode == 0x12 ? syncml::kSyncML12
                                                                    : syncml::kSyncML11);
    m_SessionInfo.m_bServerAlerted = 1;
    m_SessionInfo.m_nMsgCount = 1;
    m_SessionInfo.m_strSessionID = u"1"_qs;

    QString server;
    Profile first;
    if (readProfileSettings(setupPaths.first(), first))
        server = first.syncml.GetServerLocURI();
    if (server.isEmpty())
        server = kDefaultServer;
    if (m_ProtocolMode.GetMode() == syncml::kSyncML12)
        return sendNotification(setupPaths, server);
    return sendAlertMessage(setupPaths, deviceAddress, server);
}

HRESULT CSMLController::sendNotification(const QStringList& setupPaths, const QString& server)
{
    QString log = u"OMA DS 1.2 SAN\r\n\r\n"_qs;
    QByteArray credentials;
    for (const QString& path : setupPaths) {
        Profile profile;
        if (!readProfileSettings(path, profile))
            continue;
        const QString password = profile.syncml.GetAuthPassword();
        credentials = server.toUtf8() + ':';
        log += u"Server Credentials:-\r\n\""_qs + QString::fromUtf8(credentials)
               + QString(password.size(), u'*') + u"\"\r\n\r\n"_qs;
        credentials += password.toUtf8();
        credentials = md5(credentials).toBase64() + ':' + profile.syncml.GetNextNonce().toUtf8();
        break;
    }

    const QByteArray serverBytes = platform::toSystemCodePage(server).left(255);
    QByteArray notification = kNotificationStart;
    notification.append(char(serverBytes.size()));
    notification.append(serverBytes);
    log += u"Notification Header:-\r\nVersion 1.2\r\nUI-Mode '1' (background) and  Server "
           "Initiated Action '1'\r\nSessionID 0\r\n\r\n"_qs;

    QByteArray alerts;
    QString alertLog;
    int count = 0;
    std::uint16_t normalMask = 0;
    std::uint16_t refreshMask = 0;
    for (const QString& path : setupPaths) {
        Profile profile;
        if (!readProfileSettings(path, profile))
            continue;
        for (const AlertedStore& store : kStores) {
            if (!storeEnabled(profile.synch, store.storeIndex))
                continue;
            const std::uint16_t mode =
                profile.synch.GetDataSynchMode(modeIndexOf(store.storeIndex));
            const std::uint16_t syncCap =
                profile.syncml.GetClientSupportedSyncModes(store.storeIndex);
            std::uint16_t code = 0;
            std::uint8_t sanType = 0;
            syncmodel::CByteStream modeText;
            if (!GetServerAlertedSyncType(std::int16_t(mode), std::int16_t(syncCap), &code,
                                          &sanType, &modeText)) {
                (mode & 0x100 ? refreshMask : normalMask) |= store.unsupportedBit;
                continue;
            }
            QString uri = profile.syncml.GetServerDatabase(store.storeIndex);
            if (uri.isEmpty()
                || !(profile.syncml.GetServerDataType(store.storeIndex) & store.uriMask12))
                uri = QString::fromUtf16(store.defaultUri);
            const QByteArray uriBytes = platform::toSystemCodePage(uri).left(255);
            alerts.append(char(sanType));
            alerts.append(char((store.contentType >> 16) & 0xFF));
            alerts.append(char((store.contentType >> 8) & 0xFF));
            alerts.append(char(store.contentType & 0xFF));
            alerts.append(char(uriBytes.size()));
            alerts.append(uriBytes);
            alertLog +=
                u"Sync Alert:-\n"_qs + QString::fromLatin1(modeText.bytes())
                + QString::fromLatin1(store.contentLine)
                + u"Data Store Length - %1\nServer Data Store - %2\n\n"_qs.arg(uriBytes.size())
                      .arg(uri);
            ++count;
        }
        if (normalMask || refreshMask) {
            reportUnsupportedModes(normalMask, refreshMask);
            alertLog += u"Unsupported Sync Mode!\r\n\r\n"_qs;
        }
    }
    count = std::min(count, kMostAlerts);
    const QString countLine = u"Number of Sync Alerts - %1\r\n\r\n"_qs.arg(count);
    if (count == 0) {
        reportNothingToAlert();
        return kRefused;
    }
    notification.append(char(count * 16));
    notification.append(alerts);
    credentials += ':' + md5(notification).toBase64();
    const QByteArray package = md5(credentials) + notification;

    syncmodel::CStreamHandler* stream = m_pParser->GetStreamHandler();
    if (!stream)
        return kRefused;
    stream->SetWbxml(m_SessionInfo.m_bWbxml != 0);
    const syncmodel::CByteStream bytes{QByteArray(package)};
    stream->SetOutput(&bytes);
    std::unique_ptr<syncmodel::CByteStream> output = stream->TakeOutput();
    // A notification that did not reach the phone fails the start of the session.
    if (!output || !handOverPackage0(output->bytes()))
        return kConnectionFailed;
    if (m_pHelper && (module().environment().GetLoggingLevel() & kLogPackages)) {
        m_pHelper->HelperLogText(u"Sent Package #0..."_qs);
        const QString record = u"<Data><![CDATA["_qs + log + countLine + alertLog
                               + u"Binary Data:-\r\n"_qs + hexDump(package) + u"]]></Data>\r\n"_qs;
        m_pHelper->HelperLogPackage(syncmodel::CByteStream(record, 0), false, false, 0);
    }
    return 0;
}

HRESULT CSMLController::sendAlertMessage(const QStringList& setupPaths,
                                         const QString& deviceAddress, const QString& server)
{
    syncml::CSMLMessageHandler message;
    message.SetParser(m_pParser);
    message.SetOutputFormat(m_SessionInfo.m_bWbxml != 0, &m_ProtocolMode);
    message.SetMaxMessageSize(kAlertMessageLimit);
    message.SetReceiveLimit(kLargestMessageTaken);
    const QString target = deviceAddress.isEmpty() ? u"/"_qs : deviceAddress;
    message.StartMessage(m_SessionInfo.m_strSessionID, m_SessionInfo.m_nMsgCount, target, server,
                         {}, false);
    int alerts = 0;
    for (const QString& path : setupPaths) {
        Profile profile;
        if (!readProfileSettings(path, profile))
            continue;
        for (const AlertedStore& store : kStores) {
            if (store.storeIndex == 4 || !storeEnabled(profile.synch, store.storeIndex))
                continue;
            const std::uint16_t mode =
                profile.synch.GetDataSynchMode(modeIndexOf(store.storeIndex));
            const std::uint16_t syncCap =
                profile.syncml.GetClientSupportedSyncModes(store.storeIndex);
            std::uint16_t code = 0;
            std::uint8_t sanType = 0;
            if (!GetServerAlertedSyncType(std::int16_t(mode), std::int16_t(syncCap), &code,
                                          &sanType)) {
                if (m_pHelper)
                    m_pHelper->HelperLogText(u"Alertcode Overridden, The Client does not support "
                                             "the requested sync mode."_qs);
                continue;
            }
            const std::uint16_t serverType = profile.syncml.GetServerDataType(store.storeIndex);
            QString uri = profile.syncml.GetServerDatabase(store.storeIndex);
            if (uri.isEmpty() || !(serverType & store.uriMask11))
                uri = QString::fromUtf16(store.defaultUri);
            auto alert = std::make_unique<syncml::CSMLAlertObject>();
            alert->SetAlertCode(code);
            alert->CreateItems();
            auto item = std::make_unique<syncml::CSMLItemObject>();
            item->SetSourceLocURI(uri);
            const auto& client = profile.syncml.block().clientDataStore[store.storeIndex];
            const QString clientUri = QString::fromUtf16(client.clientDatabase);
            if ((client.dataType & store.uriMask11) && !clientUri.isEmpty())
                item->SetTargetLocURI(clientUri);
            item->CreateMeta();
            item->GetMeta()->SetType(metaTypeOf(store.storeIndex, serverType));
            alert->GetItems()->Add(std::move(item));
            std::unique_ptr<syncmodel::CXMLObject> command = std::move(alert);
            if (message.AddCommand(command) == 0)
                ++alerts;
        }
    }
    if (alerts == 0) {
        message.Reset();
        reportNothingToAlert();
        return kRefused;
    }
    syncmodel::CByteStream body;
    message.GetMessageBody(&body, m_SessionInfo.m_bWbxml != 0);
    m_pParser->SetWbxml(m_SessionInfo.m_bWbxml != 0);
    if (m_pParser->WriteMessage(&body, &m_ProtocolMode) != 0)
        return kRefused;
    std::unique_ptr<syncmodel::CByteStream> output = m_pParser->GetStreamHandler()->TakeOutput();
    if (!output)
        return kRefused;
    if (m_pHelper) {
        m_pHelper->HelperLogText(u"Sent Package #0..."_qs);
        m_pHelper->HelperLogPackage(*output, false, m_SessionInfo.m_bWbxml != 0, 0);
    }
    if (!handOverPackage0(output->bytes()))
        return kRefused;
    return 0;
}

bool CSMLController::handOverPackage0(const QByteArray& package)
{
    if (m_pTransport && m_pTransport->SendData(package, 0) >= 0)
        return true;
    m_bPackage0Refused = true;
    return false;
}

void CSMLController::reportUnsupportedModes(std::uint16_t normalMask, std::uint16_t refreshMask)
{
    if (!m_pHelper)
        return;
    bool reported = false;
    for (const auto& [mask, text] : {std::pair{normalMask, 4049}, std::pair{refreshMask, 4050}}) {
        const QString names = syncmodel::DescribeDataTypes(mask, module().resources());
        if (!mask || !module().hasString(text) || names.isEmpty())
            continue;
        m_pHelper->HelperLogMessage(module().string(4004),
                                    u"%1\n\n%2"_qs.arg(module().string(text), names), kLogWrn, true,
                                    {}, 0x22020000);
        reported = true;
    }
    if (!reported)
        m_pHelper->HelperLogError(4004, 4045, kLogWrn, true, 0, 0x22020000);
}

/// The phone was there: what the run lacks is data that it may synchronise, which the record
/// says, rather than that the phone could not be reached.
void CSMLController::reportNothingToAlert()
{
    if (m_pHelper && m_pProgress)
        m_pProgress->LogEx(kLogWrn, 1, 0, 0x22030000, module().string(20714), module().string(1031),
                           {});
}

} // namespace duzezudaruzi
