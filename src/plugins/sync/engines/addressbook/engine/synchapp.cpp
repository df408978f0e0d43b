#include "synchapp.h"

#include "engineshell/fieldsnotkept.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/setup/wadrbsetup.h"
#include "syncmodel/text/failuredetail.h"
#include "syncmodel/text/failurekind.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/unreadable.h"

#include "engineshell/reply.h"

#include "platform/componentfactory.h"
#include "platform/registry.h"
#include "platform/storage/storageerror.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace wadrb {

using namespace syncmodel;

namespace {

constexpr std::uint32_t kContactsMask = 16;
constexpr std::int32_t kUtf8 = 65001;
constexpr std::int16_t kDefaultLagMinutes = 120;
constexpr std::int64_t kFixedLagHours = 13;
constexpr int kDescriptionString = 1996;
constexpr int kNoStoreString = 11005;
constexpr int kReadFailedString = 11006;
constexpr int kPartNotReadString = 11034;
constexpr int kNotReadAdviceString = 11031;
constexpr int kEntryNotReadAdviceString = 11032;
constexpr int kNotReadableAdviceString = 11033;
constexpr int kWriteFailedString = 11007;
constexpr int kDeleteFailedString = 11008;
constexpr int kDiskFullString = 11009;
constexpr int kMailFailedString = 11010;
constexpr int kStartingString = 11011;
constexpr int kEndingString = 11012;
constexpr int kOpeningString = 11013;
constexpr int kClosingString = 11014;
constexpr int kReadingString = 11015;
constexpr int kWritingString = 11016;
constexpr int kStoreGoneString = 11029;
constexpr int kStoreGoneAdviceString = 11030;
/// The system's "The system cannot find the file specified".
constexpr std::int32_t kStoreGone = std::int32_t(0x80070002u);
const QString kMailEngine = u"%COMPANY%.%PRODUCT%.OutlookX.ISynchAppU"_qs;
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kUnixEpochSeconds = 11644473600;

QString formatted(QString format, const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        const qsizetype at = format.indexOf(u"%s"_qs);
        if (at < 0)
            break;
        format.replace(at, 2, argument);
    }
    return format;
}

struct KindWords
{
    FailureKind kind;
    int happened;
};

/// What happened to the address book or to the mail, by what the answer of either means.
constexpr auto kFailureWords = std::to_array<KindWords>({
    {FailureKind::AccessDenied, 11020},
    {FailureKind::NotFound, 11021},
    {FailureKind::DiskFull, 11022},
    {FailureKind::InUse, 11023},
    {FailureKind::NoMemory, 11024},
    {FailureKind::Damaged, 11025},
    {FailureKind::DiskFault, 11026},
    {FailureKind::NotInstalled, 11027},
    {FailureKind::Other, 11028},
});

int failureWordsOf(std::int32_t result)
{
    return std::ranges::find(kFailureWords, failureKindOf(result), &KindWords::kind)->happened;
}

/// What the user can do about contacts that could not be read.
int notReadAdviceOf(std::int32_t result)
{
    switch (failureKindOf(result)) {
    case FailureKind::Damaged:
        return kEntryNotReadAdviceString;
    case FailureKind::AccessDenied:
        return kNotReadableAdviceString;
    default:
        return kNotReadAdviceString;
    }
}

/// Where the address book that opens without a file name lies; empty before it was made.
QString usersOwnAddressBook()
{
    return platform::Registry::user().string(wab::kDefaultAddressBookKey).value_or(QString());
}

QByteArray identifierOf(const CEntry& entry)
{
    return IdentifierOfUid(entry.GetUid() ? entry.GetUid()->GetValue() : QString());
}

void clearProperties(CEntry& entry)
{
    entry.GetData()->Properties().DeleteAll();
    entry.GetData()->UpdateHash();
}

} // namespace

CSynchApp::CSynchApp() = default;

CSynchApp::~CSynchApp()
{
    Term(nullptr);
}

void CSynchApp::ClaimDataTypes(CSynchSetup& setup, int)
{
    for (int node = 0; node < 2; ++node) {
        if (setup.GetApplicationKey(node, kAnyType) == library().descriptor().engineKey) {
            m_wabSide = node;
            m_description = string(kDescriptionString);
            setup.SetApplicationKeys(node, kContactsMask, library().descriptor().engineKey);
            break;
        }
    }
    setup.AddUnsupFlags(0, kContactsMask);
    setup.SetPrefChar(m_wabSide, kContacts, kUtf8);
    if (setup.GetShadowLagDays(m_wabSide, kContacts) == 0
        && setup.GetShadowLagMinutes(m_wabSide, kContacts) == 0)
        setup.SetShadowLagMinutes(m_wabSide, kContacts, kDefaultLagMinutes);
    setup.AddUseShadowTimes(m_wabSide, kContactsMask);
    setup.AddUseUndeletes(m_wabSide, kContactsMask);
}

bool CSynchApp::mailServed() const
{
    return m_mail && mainSettings().IsEmailEnabled();
}

void CSynchApp::logMailResult(const QString& title, int activity, std::int32_t result)
{
    if (result >= 0 || !progress()
        || (library().environment().GetLoggingLevel() & kLogForwardedFailures) == 0)
        return;
    // The window shows the words; the code goes with the entry.
    const QString text =
        formatted(string(kMailFailedString),
                  {string(kDescriptionString), string(activity), string(failureWordsOf(result))});
    progress()->LogEx(kLogWrn, 0, 0, result, title, text, QString());
}

void CSynchApp::logOpenFailure(std::int32_t result)
{
    if (!progress())
        return;
    // The window shows why in words; the code goes with the entry.
    const QString text =
        formatted(string(kNoStoreString), {m_description, string(failureWordsOf(result))});
    progress()->LogEx(kLogWrn, 0, 0, result, m_description, text, QString());
}

void CSynchApp::logStoreGone(const QString& file)
{
    if (!progress())
        return;
    // The window shows the sentence and the advice; the log keeps the file's place too.
    progress()->LogEx(kLogWrn, 0, 0, kStoreGone, m_description,
                      formatted(string(kStoreGoneString), {QFileInfo(file).fileName()}),
                      failureDetail(string(kStoreGoneAdviceString), file));
}

void CSynchApp::logFailure(int stringId, const QString& name)
{
    if (!progress())
        return;
    const QStringList arguments =
        name.isNull() ? QStringList{m_description} : QStringList{name, m_description};
    progress()->LogEx(kLogWrn, 0, 0, 0, m_description, formatted(string(stringId), arguments),
                      QString());
}

void CSynchApp::logNotRead(std::int32_t result)
{
    if (!progress())
        return;
    // The window shows the sentence and the advice; the log keeps the place of the address book,
    // or of its folder or entry file that the address book named as the one that failed, and
    // the code too.
    const QString name = m_place.isEmpty() ? m_description : QFileInfo(m_place).fileName();
    const std::optional<mapi::MapiFailure> failure =
        m_store ? m_store->listFailure() : std::optional<mapi::MapiFailure>();
    const QString text =
        failure ? formatted(string(kPartNotReadString), {name, failure->why})
                : formatted(string(kReadFailedString), {name, string(failureWordsOf(result))});
    const QString place = failure && !failure->place.isEmpty() ? failure->place : m_place;
    progress()->LogEx(kLogWrn, 0, 0, result, m_description, text,
                      failureDetail(string(notReadAdviceOf(result)), place));
}

VCardOptions CSynchApp::vcardOptions()
{
    return {mainSettings().GetTrueCompositeFields() != 0, library().environment().IsJapanese()};
}

std::int32_t CSynchApp::StartEngine()
{
    const auto* settings = dynamic_cast<const CWadrbSetup*>(&engineSettings());
    const QString file = settings ? settings->GetWabfile() : QString();
    // Opening an address book that is not there makes it anew, and empty: one named in the
    // settings, or the user's own, whose place the library keeps once it has made it.
    const QString place = file.isEmpty() ? usersOwnAddressBook() : file;
    m_place = place;
    if (!place.isEmpty() && !QFileInfo::exists(place) && hasReadBefore(kContacts)) {
        logStoreGone(place);
        return kStoreGone;
    }
    m_store = std::make_unique<CWab>(file, settings ? settings->GetWabIdentity() : 0);
    if (!m_store->IsOpen()) {
        const std::int32_t result = m_store->openResult();
        m_store.reset();
        logOpenFailure(result);
        return E_FAIL;
    }
    if (engineSettingsStream() && mainSettings().IsEmailEnabled()) {
        m_mail = {};
        m_mail = platform::createComponent(CEnvironmentControl().ExpandProgID(kMailEngine))
                     .as<ISynchAppU>();
        if (m_mail)
            logMailResult(u"OutlookX->Init()"_qs, kStartingString,
                          m_mail->Init(progress() ? progress()->IsAttached() : nullptr,
                                       mainSettingsStream(), engineSettingsStream()));
    }
    return kSynchAppDone;
}

void CSynchApp::EndEngine()
{
    if (m_mail) {
        logMailResult(u"OutlookX->Term()"_qs, kEndingString, m_mail->Term(nullptr));
        m_mail = {};
    }
    m_store.reset();
}

std::int32_t CSynchApp::OpenStore()
{
    if (!mailServed() || (progress() && progress()->Aborted(false)))
        return kSynchAppDone;
    const std::int32_t result = m_mail->Open(nullptr);
    logMailResult(u"OutlookX->Open()"_qs, kOpeningString, result);
    return result;
}

std::int32_t CSynchApp::CheckStore()
{
    return mailServed() ? m_mail->CheckSource(nullptr) : kSynchAppDone;
}

std::int32_t CSynchApp::CloseStore()
{
    if (!m_mail)
        return kSynchAppDone;
    const std::int32_t result = m_mail->Close(nullptr);
    logMailResult(u"OutlookX->Close()"_qs, kClosingString, result);
    return result;
}

std::int32_t CSynchApp::ReadStore(platform::IComponent* stream, std::int16_t dataType,
                                  std::int16_t mode, const QString& text)
{
    if (dataType == kEmail && mailServed()) {
        const std::int32_t result = m_mail->ReadSource(nullptr, stream, dataType, mode, text);
        logMailResult(u"OutlookX->ReadSource()"_qs, kReadingString, result);
        return result;
    }
    if (dataType != kContacts)
        return kSynchAppNotServed;
    // Without an address book the contacts cannot be read: a failure, never an empty list.
    if (!m_store)
        return E_FAIL;
    CvStream records(stream);
    const std::int32_t result = readContacts(records, mode, text);
    m_store->contacts().clear();
    return result;
}

std::int32_t CSynchApp::readContacts(CvStream& stream, std::int16_t mode, const QString& text)
{
    if (mode != 0 && mode != 7)
        return kSynchAppNotServed;
    bool hasTime = false;
    mapi::FILETIME reference{};
    if (!text.isEmpty()) {
        CDateTime time;
        if (text.size() >= 8)
            ParseIsoDateTimeAsIs(&text, time);
        const std::int64_t lagMinutes =
            std::int64_t(mainSettings().GetShadowLagDays(m_wabSide, kContacts)) * 24 * 60
            + kFixedLagHours * 60 + mainSettings().GetShadowLagMinutes(m_wabSide, kContacts);
        time = time.AddMinutes(-lagMinutes);
        if (time.IsValid()) {
            const std::int64_t ticks = (time.ToUnixSeconds() + kUnixEpochSeconds) * kTicksPerSecond;
            reference = {std::uint32_t(std::uint64_t(ticks) & 0xFFFFFFFFu),
                         std::uint32_t(std::uint64_t(ticks) >> 32)};
            hasTime = true;
        }
    }
    const mapi::HRESULT loaded = m_store->LoadContacts(mode, hasTime, reference);
    if (loaded != 0) {
        logNotRead(loaded);
        return loaded;
    }
    engineshell::BeginReply(stream, kContacts, u"VERSION:2.1"_qs);
    for (const auto& contact : m_store->contacts()) {
        CEntry entry(mode, kVCard);
        if (mode == 0 && ContactToEntry(entry, *contact, vcardOptions()) != 0) {
            // A contact with nothing to read would read as one whose fields were emptied.
            CEntry unreadable(mode, kVCard);
            MakeUnreadableEntry(unreadable, ContactUid(*contact), ContactName(*contact));
            stream.WriteEntry(unreadable, false);
            continue;
        }
        if (mode != 0)
            entry.SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), ContactUid(*contact)));
        stream.WriteEntry(entry, false);
    }
    engineshell::EndReply(stream, kContacts);
    return kSynchAppDone;
}

std::int32_t CSynchApp::WriteStore(platform::IComponent* stream, std::int16_t dataType,
                                   std::int16_t action, const QString& text)
{
    if (dataType == kEmail && mailServed()) {
        const std::int32_t result = m_mail->WriteSource(nullptr, stream, dataType, action, text);
        logMailResult(u"OutlookX->WriteSource()"_qs, kWritingString, result);
        return result;
    }
    if (dataType != kContacts)
        return kSynchAppNotServed;
    if (!m_store)
        return E_FAIL;
    CvStream records(stream);
    std::unique_ptr<CEntry> entry;
    if (engineshell::TakeRequestEntry(records, action, entry) != 0)
        return kSynchAppNotServed;
    switch (action) {
    case kSynchAppAdd:
        return addContact(records, *entry);
    case kSynchAppReplace:
        return amendContact(records, *entry);
    case kSynchAppDelete:
        return deleteContact(records, *entry);
    default:
        return kSynchAppNotServed;
    }
}

void CSynchApp::reply(CvStream& stream, CEntry& entry, const CContact& contact)
{
    clearProperties(entry);
    ContactToEntry(entry, contact, vcardOptions());
    engineshell::WriteEntryReply(stream, kContacts, entry);
}

std::int32_t CSynchApp::refused(mapi::HRESULT result, int stringId, const QString& name)
{
    if (result == mapi::MAPI_E_NOT_ENOUGH_DISK) {
        logFailure(kDiskFullString);
        return platform::STG_E_MEDIUMFULL;
    }
    if (stringId != 0)
        logFailure(stringId, name);
    return kSynchAppNotServed;
}

void CSynchApp::logValuesNotKept(const QList<engineshell::GivenValue>& given, const CEntry& entry,
                                 const CContact& contact)
{
    CEntry kept(0, kVCard);
    ContactToEntry(kept, contact, vcardOptions());
    engineshell::LogFieldsNotKept(progress(), engineshell::ValuesNotKept(given, kept), entry,
                                  kContacts, library().resources());
}

std::int32_t CSynchApp::addContact(CvStream& stream, CEntry& entry)
{
    CContact contact;
    const QList<engineshell::GivenValue> given = engineshell::ValuesGiven(entry);
    EntryToContact(entry, contact, vcardOptions());
    if (const mapi::HRESULT added = m_store->AddContact(contact); added != mapi::S_OK)
        return refused(added, kWriteFailedString, ContactName(contact));
    logValuesNotKept(given, entry, contact);
    reply(stream, entry, contact);
    return kSynchAppDone;
}

std::int32_t CSynchApp::amendContact(CvStream& stream, CEntry& entry)
{
    const QByteArray identifier = identifierOf(entry);
    CContact contact;
    if (m_store->ReadContact(identifier, contact) != 0) {
        logFailure(kWriteFailedString, ContactName(contact));
        return kSynchAppNotServed;
    }
    const QList<engineshell::GivenValue> given = engineshell::ValuesGiven(entry);
    EntryToContact(entry, contact, vcardOptions());
    if (const mapi::HRESULT updated = m_store->UpdateContact(identifier, contact);
        updated != mapi::S_OK)
        return refused(updated, 0, {});
    CContact stored;
    if (m_store->ReadContact(identifier, stored) != 0)
        return kSynchAppNotServed;
    logValuesNotKept(given, entry, stored);
    reply(stream, entry, stored);
    return kSynchAppDone;
}

std::int32_t CSynchApp::deleteContact(CvStream& stream, CEntry& entry)
{
    const QByteArray identifier = identifierOf(entry);
    CContact contact;
    if (m_store->ReadContact(identifier, contact) == 0) {
        clearProperties(entry);
        CvCompoundValue name(5, mainSettings().GetTrueCompositeFields() != 0);
        name.SetComponent(0, contact.surname);
        name.SetComponent(1, contact.givenName);
        name.SetComponent(2, contact.middleName);
        name.SetComponent(3, contact.prefix);
        name.SetComponent(4, QString());
        QString value;
        name.Join(value, true);
        entry.GetData()->AddProperty(std::make_unique<CvProperty>(u"N"_qs, QString(), value));
        engineshell::WriteEntryReply(stream, kContacts, entry);
    }
    if (const mapi::HRESULT deleted = m_store->DeleteContact(identifier); deleted != mapi::S_OK)
        return refused(deleted, kDeleteFailedString, ContactName(contact));
    return kSynchAppDone;
}

} // namespace wadrb
