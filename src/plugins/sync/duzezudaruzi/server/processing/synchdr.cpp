// The phone's SyncHdr: its versions and addresses checked, and its credentials with them. Basic
// credentials are compared with the profile's user name and password; MD5 ones with a digest
// over them and the current nonce, which is drawn anew after every MD5 exchange and stored in
// the profile for the next session.

#include "sync/duzezudaruzi/server/processing/processing.h"

#include "sync/duzezudaruzi/server/controller/synchronizerobject.h"

#include "syncml/commands/headerobject.h"
#include "syncml/objects/md5encoder.h"

#include "syncapi/logtypes.h"
#include "syncapi/synchu.h"

#include "syncmodel/xml/streamhandler.h"

#include "platform/codepage.h"
#include "platform/storage/stream.h"

namespace duzezudaruzi {

namespace {

constexpr std::uint16_t kOk = 200;
constexpr std::uint16_t kAuthenticated = 212;
constexpr std::uint16_t kInvalidCredentials = 401;
constexpr std::uint16_t kMissingCredentials = 407;
constexpr std::uint16_t kIncompleteCommand = 412;
constexpr std::uint16_t kUnsupportedType = 415;
constexpr std::uint16_t kCommandFailed = 500;
constexpr std::uint16_t kUnsupportedDtd = 505;
constexpr std::uint16_t kUnsupportedProtocol = 513;
// Marks a version text outside the known three. The header checks test for it before they compare
// versions, so an unlisted text is refused whatever version the session itself runs.
constexpr std::int16_t kUnknownVersion = std::int16_t(0xFFFF);

const QString kBasicType = u"syncml:auth-basic"_qs;
const QString kMd5Type = u"syncml:auth-md5"_qs;
const QString kBase64Format = u"b64"_qs;

// The match is exact, so a text with a stray blank, such as "1.2 ", comes out as kUnknownVersion.
std::int16_t dtdCode(const QString& text)
{
    return text == u"1.2"   ? syncml::kSyncML12
           : text == u"1.1" ? syncml::kSyncML11
           : text == u"1.0" ? syncml::kSyncML10
                            : kUnknownVersion;
}

// Yields the same codes as dtdCode for the prefixed spelling, which lets both results be compared
// with the one m_version.
std::int16_t protoCode(const QString& text)
{
    return text == u"SyncML/1.2"   ? syncml::kSyncML12
           : text == u"SyncML/1.1" ? syncml::kSyncML11
           : text == u"SyncML/1.0" ? syncml::kSyncML10
                                   : kUnknownVersion;
}

// Returns the digest itself, not its Base64 form; digestMatches encodes it where one of the
// compared forms needs that.
QByteArray md5(const QByteArray& bytes)
{
    syncml::CMD5Encoder encoder;
    return encoder.Digest(syncmodel::CByteStream(bytes)).bytes();
}

void addItem(syncml::CSMLStatusObject& status, const QString& data)
{
    // The list has to be created first, because GetItems() is dereferenced two steps later without
    // a check.
    status.CreateItems();
    auto item = std::make_unique<syncml::CSMLItemObject>();
    item->SetDataText(data);
    status.GetItems()->Add(std::move(item));
}

// The counterpart of addItem for content that is already encoded; the header checks use it in
// WBXML sessions.
void addItemBytes(syncml::CSMLStatusObject& status, const QByteArray& bytes)
{
    status.CreateItems();
    auto item = std::make_unique<syncml::CSMLItemObject>();
    item->SetData(syncmodel::CByteStream(bytes));
    status.GetItems()->Add(std::move(item));
}

// Tells the phone which kind of credentials to send next. It leaves the status code alone, so each
// caller sets that itself, before or after this call.
void addChallenge(syncml::CSMLStatusObject& status, const QString& type, bool base64,
                  const QString& nonce = {})
{
    status.CreateChal();
    status.GetChal()->SetType(type);
    if (base64)
        status.GetChal()->SetFormat(kBase64Format);
    // The nonce travels in Base64, while digestMatches hashes its plain UTF-8 bytes, so the phone
    // has to decode it before hashing. With no nonce, as in a Basic challenge, the element is left
    // out.
    if (!nonce.isEmpty())
        status.GetChal()->SetNextNonce(QString::fromLatin1(nonce.toUtf8().toBase64()));
}

// Every code other than 1.0 and 1.2 reads as 1.1, so a refusal still names a version when the
// session's mode is 0.
QString versionText(std::int16_t version)
{
    return version == syncml::kSyncML10   ? u"1.0"_qs
           : version == syncml::kSyncML12 ? u"1.2"_qs
                                          : u"1.1"_qs;
}

} // namespace

/// The header checks and the login of one SyncHdr.
class HeaderCheck
{
public:
    // One object serves one header. What must outlast it is written through m_info and
    // m_controller, both references to the session's own state; only m_storeFailed is lost with
    // the object, so ProcessSyncHdr has to read it first.
    HeaderCheck(CSMLController& controller, CSMLControllerHelper* helper,
                const syncml::CSMLHeaderObject& header)
        : m_controller(controller)
        , m_info(controller.GetSessionInfo())
        , m_helper(helper)
        , m_header(header)
        , m_version(controller.GetProtocolMode().GetMode())
    {}

    HRESULT run(syncml::CSMLStatusObject& status);
    // Set by freshNonce alone. It is kept apart from run's result because a login can succeed
    // while storing the next nonce fails.
    bool storeFailed() const { return m_storeFailed; }

private:
    HRESULT checkVersionsAndAddresses(syncml::CSMLStatusObject& status);
    void authenticate(syncml::CSMLStatusObject& status);
    void challenge(syncml::CSMLStatusObject& status);
    void checkBasic(syncml::CSMLStatusObject& status);
    void checkMd5(syncml::CSMLStatusObject& status);
    bool digestMatches(const QByteArray& received) const;
    void accept(syncml::CSMLStatusObject& status, const QString& how);
    QString freshNonce();
    void log(const QString& text) const
    {
        if (m_helper)
            m_helper->HelperLogText(text);
    }

    CSMLController& m_controller;
    CSMLSessionInfo& m_info;
    // May be null; log() and each direct call test it, so a session without a helper runs the same
    // checks without log entries.
    CSMLControllerHelper* m_helper;
    const syncml::CSMLHeaderObject& m_header;
    // The session's version, against which both version fields of the header are measured.
    std::int16_t m_version;
    bool m_storeFailed = false;
};

// Returns 1 when a version or address is refused, and 0 otherwise. A failed login also gives 0: it
// shows only in the status code and in the session's authentication fields.
HRESULT HeaderCheck::run(syncml::CSMLStatusObject& status)
{
    const HRESULT refused = checkVersionsAndAddresses(status);
    if (refused != 0)
        return refused;
    // Once accept has cleared m_bAuthChallenge, later headers stop here and their credentials are
    // not looked at again. They get 212 if the session has logged in and 200 if no login was asked
    // for.
    if (!m_info.m_bAuthChallenge) {
        status.SetStatusCode(m_info.m_nAuthState == 1 ? kAuthenticated : kOk);
        return 0;
    }
    authenticate(status);
    return 0;
}

// The first failing check decides the status and ends the method, so a refused header carries one
// code and at most one item. The versions come first, then the source address, then the target
// address.
HRESULT HeaderCheck::checkVersionsAndAddresses(syncml::CSMLStatusObject& status)
{
    const std::int16_t dtd = dtdCode(m_header.GetVerDTD());
    // Knowing the version is not enough, it must be the session's own: a header with "1.1" in a
    // 1.2 session is refused with 505 and the item "1.2".
    if (dtd == kUnknownVersion || dtd != m_version) {
        status.SetStatusCode(kUnsupportedDtd);
        addItem(status, versionText(m_version));
        log(u"The phone's message header names a SyncML DTD version that this server does not "
            "support."_qs);
        return 1;
    }
    const std::int16_t proto = protoCode(m_header.GetVerProto());
    if (proto == kUnknownVersion || proto != m_version) {
        status.SetStatusCode(kUnsupportedProtocol);
        addItem(status, u"SyncML/"_qs + versionText(m_version));
        log(u"The phone's message header names a SyncML protocol version that this server does "
            "not support."_qs);
        return 1;
    }
    // Decides how the missing element is returned below: as encoded bytes in a WBXML session, as
    // markup text otherwise.
    const bool wbxml = m_info.m_bWbxml != 0;
    if (m_header.GetSourceLocURI().isEmpty()) {
        status.SetStatusCode(kIncompleteCommand);
        if (wbxml)
            addItemBytes(status, QByteArray::fromHex("67170101"));
        else
            addItem(status, u"<Source><LocURI></LocURI></Source>"_qs);
        log(u"The SyncML Client's <SyncHdr> does not contain a <Source><LocURI>."_qs);
        return 1;
    }
    if (m_header.GetTargetLocURI().isEmpty()) {
        status.SetStatusCode(kIncompleteCommand);
        if (wbxml)
            addItemBytes(status, QByteArray::fromHex("6E170101"));
        else
            addItem(status, u"<Target><LocURI></LocURI></Target>"_qs);
        log(u"The SyncML Client's <SyncHdr> does not contain a <Target><LocURI>."_qs);
        return 1;
    }
    return 0;
}

void HeaderCheck::authenticate(syncml::CSMLStatusObject& status)
{
    // The credentials or their Meta may be absent; the type is then empty and matches neither
    // known type. A match therefore proves that both exist, which checkBasic and checkMd5 rely on
    // when they dereference them.
    const syncml::CSMLCredObject* cred = m_info.m_pCred.get();
    const QString type = cred && cred->GetMeta() ? cred->GetMeta()->GetType() : QString();
    const bool md5Credentials = type == kMd5Type;
    // A stored nonce means that MD5 is in use for this profile, so Basic credentials are then
    // answered with an MD5 challenge instead of being compared.
    if (!m_info.m_bCredPresent || (!m_info.m_strNextNonce.isEmpty() && !md5Credentials)) {
        challenge(status);
        return;
    }
    if (type == kBasicType) {
        checkBasic(status);
    } else if (md5Credentials) {
        checkMd5(status);
    } else {
        // The type is neither Basic nor MD5, so the phone is told to fall back to Basic in Base64.
        addChallenge(status, kBasicType, true);
        status.SetStatusCode(kUnsupportedType);
        log(u"The SyncML Client's authentication credentials are of an unsupported type."_qs);
    }
}

// Asks for credentials in the scheme the profile is on: Basic while no nonce is stored, MD5 with a
// newly drawn nonce once there is one.
void HeaderCheck::challenge(syncml::CSMLStatusObject& status)
{
    if (m_info.m_strNextNonce.isEmpty()) {
        addChallenge(status, kBasicType, m_version == syncml::kSyncML10 || m_version == 0);
    } else {
        const QString nonce = freshNonce();
        addChallenge(status, kMd5Type, m_info.m_bWbxml != 0, nonce);
    }
    status.SetStatusCode(kMissingCredentials);
    // A first challenge is part of a normal login and only leaves the mark -1. When a challenge is
    // needed again with that mark still set, the helper logs a warning.
    if (m_controller.GetLastAuthFailure() == 0)
        m_controller.SetLastAuthFailure(-1);
    else if (m_controller.GetLastAuthFailure() == -1 && m_helper)
        m_helper->HelperLogError(4004, 4018, kLogWrn, true, 4019, 0x21010000);
}

void HeaderCheck::checkBasic(syncml::CSMLStatusObject& status)
{
    QString data = m_info.m_pCred->GetData();
    // A colon cannot occur in Base64, so WBXML data containing one is taken as plain text. All
    // other data is decoded first.
    if (!(m_info.m_bWbxml && data.contains(u':')))
        data = QString::fromUtf8(QByteArray::fromBase64(data.toUtf8()));
    // The split is at the first colon, so a password may contain colons but a user name may not:
    // "ann:a:b" gives the user "ann" and the password "a:b". Without a colon both stay empty.
    const qsizetype colon = data.indexOf(u':');
    const QString user = colon < 0 ? QString() : data.left(colon);
    const QString password = colon < 0 ? QString() : data.mid(colon + 1);
    const bool userMatches = m_info.m_strAuthUserName.isEmpty() || m_info.m_strAuthUserName == user;
    const bool passwordMatches =
        m_info.m_strAuthPassword.isEmpty() || m_info.m_strAuthPassword == password;
    if (userMatches && passwordMatches) {
        accept(status, u"Basic (B64)"_qs);
        return;
    }
    status.SetStatusCode(kInvalidCredentials);
    if (m_helper)
        m_helper->HelperLogError(4004, 4012, kLogWrn, true, 4013, 0x21020000);
    // Basic credentials get no second try: the first mismatch marks the session as rejected,
    // whereas checkMd5 allows for a retry.
    m_info.m_bAuthRejected = 1;
    m_info.m_wAuthStatus = kInvalidCredentials;
}

// Hashes with the nonce that the phone was given earlier, so it must run before freshNonce
// overwrites m_strNextNonce.
bool HeaderCheck::digestMatches(const QByteArray& received) const
{
    const QByteArray user = m_info.m_strAuthUserName.toUtf8();
    const QByteArray password = m_info.m_strAuthPassword.toUtf8();
    const QByteArray nonce = m_info.m_strNextNonce.toUtf8();
    const QByteArray inner = md5(user + ':' + password);
    // The digest over the Base64 form of the inner digest is what the phones and the other
    // peers send in every version; the other form of each version is kept beside it.
    if (received == md5(inner.toBase64() + ':' + nonce))
        return true;
    // In 1.0 the other form is a single digest over user, password and nonce, without an inner
    // digest.
    if (m_version == syncml::kSyncML10)
        return received == md5(user + ':' + password + ':' + nonce);
    // In 1.1, and for a mode that is neither 1.0 nor 1.2, the other form takes the inner digest as
    // it is, without Base64. For 1.2 the Base64 form above is the only one.
    if (m_version != syncml::kSyncML12)
        return received == md5(inner + ':' + nonce);
    return false;
}

void HeaderCheck::checkMd5(syncml::CSMLStatusObject& status)
{
    const syncml::CSMLCredObject* cred = m_info.m_pCred.get();
    const QString data = cred->GetData();
    // XML text can carry the digest only in Base64. WBXML may also carry it directly, so there the
    // format named in the Meta decides.
    const bool base64 = !m_info.m_bWbxml || cred->GetMeta()->GetFormat() == kBase64Format;
    const QByteArray received =
        base64 ? QByteArray::fromBase64(data.toUtf8()) : platform::toSystemCodePage(data);
    if (digestMatches(received)) {
        accept(status, u"MD5"_qs);
    } else {
        status.SetStatusCode(kInvalidCredentials);
        m_info.m_wAuthStatus = kInvalidCredentials;
        // The first wrong digest keeps 401 and leaves the mark 1, so the phone can try again with
        // the new nonce. A second one finds that mark, and the answer becomes 500 with the session
        // rejected.
        if (m_controller.GetLastAuthFailure() == 0) {
            m_controller.SetLastAuthFailure(1);
        } else if (m_controller.GetLastAuthFailure() == 1) {
            if (m_helper)
                m_helper->HelperLogError(4004, 4012, kLogWrn, true, 4019, 0x21030000);
            m_info.m_bAuthRejected = 1;
            m_info.m_wAuthStatus = kCommandFailed;
            status.SetStatusCode(kCommandFailed);
        }
    }
    // Runs after a match as well as after a mismatch, so each nonce serves for one digest. It has
    // to stay behind digestMatches, which needs the old nonce.
    addChallenge(status, kMd5Type, true, freshNonce());
}

void HeaderCheck::accept(syncml::CSMLStatusObject& status, const QString& how)
{
    status.SetStatusCode(kAuthenticated);
    m_info.m_bAuthRejected = 0;
    m_info.m_wAuthStatus = kAuthenticated;
    // Together these two fields make run answer the session's later headers with 212 without
    // calling authenticate.
    m_info.m_bAuthChallenge = 0;
    m_info.m_nAuthState = 1;
    log(u"The SyncML Client's %1 authentication credentials have been accepted.  The current "
        "session is now authenticated."_qs.arg(how));
}

// Draws a nonce, puts it into the session and tries to save it with the profile. The nonce is
// returned even if saving fails, so the phone still gets its challenge; the failure is reported
// through m_storeFailed.
QString HeaderCheck::freshNonce()
{
    const QString nonce = syncmodel::MakeNonce();
    m_info.m_strNextNonce = nonce;
    CSMLEngineSession* engine = m_controller.GetEngineSession();
    // Without an engine session there is no profile to write to. The nonce then lives in the
    // session only, and this does not count as a failure.
    if (!engine)
        return nonce;
    platform::ComponentPtr<ISynchU> synchronizer = CreateSynchronizer();
    if (!synchronizer) {
        m_controller.ReportSettingsNotSaved(syncmodel::E_FAIL);
        m_storeFailed = true;
        return nonce;
    }
    if (const std::int32_t opened = synchronizer->Init(engine->m_strSetupPath, 0); opened < 0) {
        m_controller.ReportSettingsNotSaved(opened);
        m_storeFailed = true;
    } else {
        platform::IComponent* stream =
            synchronizer->ReadSetup(std::int16_t(SetupStream::Application0));
        platform::ComponentPtr<platform::IStream> setupStream =
            platform::ComponentPtr<platform::IComponent>(stream).as<platform::IStream>();
        // Only the settings block is read again, so that what the session learnt stays.
        if (setupStream)
            engine->m_SyncMLSetup.LoadSetupBlock(setupStream.get());
        // The order matters: the stored block is loaded, the nonce is set on top of it, and only
        // then is the setup saved, so the load cannot undo the new value.
        engine->m_SyncMLSetup.GetSetup().SetNextNonce(nonce);
        if (m_controller.CommitSettings(*synchronizer.get(), engine->m_SyncMLSetup.Save(stream))
            < 0)
            m_storeFailed = true;
    }
    // Reached after a failed Init too, so every synchronizer that was created is terminated.
    synchronizer->Term();
    return nonce;
}

HRESULT ProcessSyncHdr(CSMLController& controller, CSMLControllerHelper* helper,
                       syncml::CSMLHeaderObject* header)
{
    // Nothing in the session has been touched yet, and no status is queued.
    if (!header)
        return syncmodel::E_FAIL;
    CSMLSessionInfo& info = controller.GetSessionInfo();
    info.m_nLastMsgID = header->GetMsgID();
    auto status = std::make_unique<syncml::CSMLStatusObject>();
    status->SetMsgRef(header->GetMsgID());
    // A SyncHdr has no command number of its own; SyncML refers to it as command 0.
    status->SetCmdRef(u"0"_qs);
    status->SetCmd(u"SyncHdr"_qs);
    status->SetTargetRef(header->GetTargetLocURI());
    status->SetSourceRef(header->GetSourceLocURI());

    HeaderCheck check(controller, helper, *header);
    HRESULT result = check.run(*status);
    // Has to be read before the status is moved into the queue below.
    controller.m_wHeaderStatus = StatusCodeOf(status->GetData());
    // Overrides a successful login: the phone is still sent its status, but the caller sees a
    // failure because the next nonce was not stored.
    if (check.storeFailed())
        result = syncmodel::E_FAIL;

    // The phone asked for no response, so the status is dropped here; its code remains in
    // m_wHeaderStatus.
    if (header->GetNoResp()) {
        info.m_bNoResp = 1;
    } else {
        HRESULT queued = 0;
        controller.QueueCommand(std::move(status), &queued, false, false);
        if (queued == syncml::kMessageFull)
            result = queued;
    }
    // Only E_FAIL stops the sync sessions. A refused version or address gives 1 and leaves them as
    // they are.
    if (result == syncmodel::E_FAIL && controller.GetEngineSession()
        && controller.GetEngineSession()->GetSyncSessions()) {
        for (const auto& session : *controller.GetEngineSession()->GetSyncSessions())
            session->m_bActive = 0;
    }
    return result;
}

} // namespace duzezudaruzi
