// Reading and writing contacts.

#include "synchapp.h"

#include "sync/engines/windowspim/contacts/contacthelper.h"

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/text/failuredetail.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/unreadable.h"

#include "platform/atomicfile.h"
#include "platform/componentfactory.h"
#include "platform/disksync.h"
#include "platform/folders.h"
#include "platform/stagedfile.h"
#include "platform/storage/memorystream.h"
#include "platform/storage/storageerror.h"
#include "platform/utf16.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cerrno>

namespace windowspim {

using namespace syncmodel;
using namespace wincontacts;

namespace {

constexpr int kAddFailedString = 20151;
constexpr int kReplaceFailedString = 20152;
constexpr int kDeleteFailedString = 20153;
constexpr int kNoFileNameString = 20154;
constexpr int kReadBackString = 20157;
constexpr int kDiskFullString = 20155;
constexpr int kReadFailedString = 20156;
constexpr int kNotChangeableString = 20159;
constexpr int kHeldString = 20158;
constexpr int kFolderGoneString = 20160;
constexpr int kFolderGoneAdviceString = 20161;
constexpr int kContactFileEmptyString = 20162;
constexpr int kContactFileUnreadableString = 20163;
constexpr int kContactFileAdviceString = 20164;
constexpr int kNotOnDiskString = 20165;
/// The new contact files made ahead while the engine writes: enough that the writer seldom
/// finds none on a busy machine, where the thread that makes them waits its turn for a processor
/// and the system takes longest over the first files of a folder; few enough to cost nothing when
/// the run ends.
constexpr std::size_t kContactFilesAhead = 64;
/// The system's "The process cannot access the file because it is being used by another process".
constexpr HRESULT kSharingViolation = HRESULT(0x80070020u);
/// The contacts store is not there: the engine cannot have been started for contacts.
constexpr HRESULT kNoContactStore = HRESULT(0x80040154u);
/// The system's "The system cannot find the path specified".
constexpr HRESULT kFolderGone = HRESULT(0x80070003u);
/// The system's "There is not enough space on the disk", as the store answers a full disk.
constexpr HRESULT kDiskFull = HRESULT(0x80070070u);
/// The system's "The request could not be performed because of an I/O device error": the
/// contacts written could not be put on the disk.
constexpr HRESULT kNotOnDisk = HRESULT(0x8007045Du);

/// Why the system refused a new file, in the terms that the checks of a failed write take.
QFileDevice::FileError writeErrorOf(int error, QFileDevice::FileError refusal)
{
    if (error == ENOSPC || error == EDQUOT)
        return QFileDevice::ResourceError;
    if (error == EACCES || error == EPERM || error == EROFS)
        return refusal;
    return QFileDevice::WriteError;
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The change as the log tells it: a change that leaves the name alone carries none, so the
/// name of the contact as the store holds it goes first.
std::unique_ptr<CEntry> namedChange(const CEntry& change, const CEntry& held)
{
    auto named = std::make_unique<CEntry>(0, kVCard);
    const CvProperty* name = change.GetData()->Find(u"N"_qs);
    const CvProperty* heldName = held.GetData()->Find(u"N"_qs);
    if ((!name || name->GetValue().isEmpty()) && heldName)
        named->GetData()->AddProperty(heldName->Clone());
    for (const auto& property : change.GetData()->Properties()) {
        if (property.get() != name || !name->GetValue().isEmpty() || !heldName)
            named->GetData()->AddProperty(property->Clone());
    }
    return named;
}

template<typename Interface>
platform::ComponentPtr<Interface> adopt(Interface* raw)
{
    platform::ComponentPtr<Interface> held(raw);
    if (raw)
        raw->release();
    return held;
}

} // namespace

std::int32_t CSynchApp::startContacts()
{
    platform::HResult failure = 0;
    m_pContactManagerObject = platform::createComponent(kContactManagerClass, &failure);
    if (!m_pContactManagerObject)
        return failure ? failure : kNoContactStore;
    m_pContactManager = m_pContactManagerObject.as<IContactManager>();
    if (!m_pContactManager)
        return E_NOINTERFACE;
    const QString name = QFileInfo(library().modulePath()).fileName();
    const QString version = ModuleVersionText();
    const HRESULT initialised =
        m_pContactManager->Initialize(platform::utf16Of(name), platform::utf16Of(version));
    if (initialised != S_OK)
        return initialised;
    m_bContactsReady = true;
    // Not made here: a folder that is not there must be seen to be missing.
    m_strContactsFolder = platform::knownFolderPath(platform::Folder::Contacts);
    return kSynchAppDone;
}

/// A folder that was never made holds no contacts yet, and the first contact written makes it.
/// One that went since a run read it fails the run before anything is compared.
std::int32_t CSynchApp::openContacts()
{
    if (!m_bContactsReady || QFileInfo(m_strContactsFolder).isDir() || !hasReadBefore(kContacts))
        return kSynchAppDone;
    return contactsFolderGone();
}

std::int32_t CSynchApp::readContacts(CvStream& stream)
{
    // A store that cannot be read fails the read: an empty answer would delete the phone's
    // contacts.
    if (!m_bContactsReady || !m_pContactManager)
        return kNoContactStore;
    IContactCollection* raw = nullptr;
    const HRESULT got = m_pContactManager->GetContacts(&raw);
    const platform::ComponentPtr<IContactCollection> contacts = adopt(raw);
    if (failed(got) || !contacts)
        return contactsUnreadable(failed(got) ? got : E_FAIL);
    stream.WriteBegin(GetContainerKind(kContacts));
    contacts->Reset();
    HRESULT next = S_OK;
    while ((next = contacts->Next()) == S_OK) {
        IContact* rawContact = nullptr;
        const HRESULT current = contacts->GetCurrent(&rawContact);
        const platform::ComponentPtr<IContact> contact = adopt(rawContact);
        if (failed(current) || !contact)
            return contactsUnreadable(failed(current) ? current : E_FAIL);
        CEntry entry(0, kVCard);
        const HRESULT converted = ContactToEntry(contact.get(), &entry);
        if (succeeded(converted)) {
            stream.WriteEntry(entry, false);
            continue;
        }
        // Left out, the contact would read as deleted; without its id it cannot even be named.
        if (!entry.GetUid() || entry.GetUid()->GetValue().isEmpty())
            return contactsUnreadable(converted);
        CEntry unreadable(0, kVCard);
        MakeUnreadableEntry(unreadable, entry.GetUid()->GetValue(), {});
        stream.WriteEntry(unreadable, false);
    }
    if (next == kContactInvalidData && nameUnreadableContactFiles())
        return next;
    if (failed(next))
        return contactsUnreadable(next);
    stream.WriteEnd(GetContainerKind(kContacts));
    return kSynchAppDone;
}

/// The path of the contact file `name`, the first of its kind; after it, "name (1)" and on.
QString CSynchApp::contactFilePath(const QString& name, int number) const
{
    return number == 0 ? u"%1/%2.contact"_qs.arg(m_strContactsFolder, name)
                       : u"%1/%2 (%3).contact"_qs.arg(m_strContactsFolder, name).arg(number);
}

std::int32_t CSynchApp::addContact(CvStream& stream, CEntry& entry)
{
    if (!m_pContactManager)
        return kNoContactStore;
    const platform::ComponentPtr<IContact> contact =
        platform::createComponent(kContactClass).as<IContact>();
    const auto persist = contact.as<IPersistStreamInit>();
    if (!contact || !persist || failed(persist->InitNew()))
        return E_FAIL;
    QString name;
    const QList<engineshell::GivenValue> given = engineshell::ValuesGiven(entry);
    EntryToContact(contact.get(), &entry, name, kSynchAppAdd);
    contact->CommitChanges(0);
    CleanFileName(name, u'_');
    std::int32_t result = kSynchAppNotServed;
    QString id;
    QString path;
    bool refusedFolder = false;
    if (!name.isEmpty()) {
        const platform::ComponentPtr<platform::IStream> memory = platform::createMemoryStream();
        const QByteArray bytes = memory && succeeded(persist->Save(memory.get(), false))
                                     ? platform::streamContent(memory.get())
                                     : QByteArray();
        QFileDevice::FileError error = QFileDevice::NoError;
        if (!bytes.isEmpty() && writeNewContactFile(name, bytes, path, error))
            result = kSynchAppDone;
        else if (!bytes.isEmpty() && platform::isDiskFull(error, path, bytes.size()))
            return contactsDiskFull();
        else if (platform::isChangeRefused(error, path))
            refusedFolder = true;
    }
    if (result == kSynchAppDone)
        CContactHelper().GetContactId(contact.get(), id, true);
    if (result != kSynchAppDone) {
        const QString reason = name.isEmpty()  ? string(kNoFileNameString)
                               : refusedFolder ? string(kNotChangeableString)
                                               : QString();
        logContactFailure(kAddFailedString, entry, &reason);
        // A folder that takes no file takes none of the run's contacts: the run fails, named,
        // and what waits goes next time.
        return refusedFolder ? wincontacts::kContactAccessDenied : result;
    }
    if (id.isEmpty() || !m_bContactsReady)
        return result;
    // Loaded by its new file too, so that the store need not look for the id.
    const QStringList written = cardLines(contact.get());
    result =
        replyWithContact(stream, u"%1 /PATH:\"%2\""_qs.arg(id.trimmed(), path), written, given);
    if (result != kSynchAppDone) {
        // A file that does not read back would fail every later read of the folder.
        QFile::remove(path);
        const QString reason = string(kReadBackString);
        logContactFailure(kAddFailedString, entry, &reason);
    }
    return result;
}

/// Writes the file of a new contact under the first of its names that no file has, and answers
/// that `path`: a file of the name that another program makes meanwhile is never replaced. A
/// process killed meanwhile leaves no part of it. The file is put on the disk with the others
/// written since, by one flush, before the synchronizer commits a record that counts it, and at
/// the latest when the store closes: a flush of each file would cost one wait for the disk for
/// every contact.
bool CSynchApp::writeNewContactFile(const QString& name, const QByteArray& bytes, QString& path,
                                    QFileDevice::FileError& error)
{
    path = contactFilePath(name, 0);
    platform::StagedFile file(path);
    bool created = m_madeContactFiles ? file.create(std::nullopt, *m_madeContactFiles)
                                      : file.create(std::nullopt);
    if (!created && errno == ENOENT && QDir().mkpath(m_strContactsFolder))
        created = file.create(std::nullopt);
    if (!created) {
        error = writeErrorOf(errno, QFileDevice::OpenError);
        return false;
    }
    if (!file.write(bytes.constData(), bytes.size())) {
        error = writeErrorOf(errno, QFileDevice::WriteError);
        return false;
    }
    bool named = file.commitAsNew(path);
    for (int number = 1; !named && errno == EEXIST; ++number) {
        path = contactFilePath(name, number);
        named = file.commitAsNew(path);
    }
    if (!named) {
        error = writeErrorOf(errno, QFileDevice::RenameError);
        return false;
    }
    m_contactFlushes.note(file.handle());
    // The synchronizer's next commit counts the contact: the file must be on the disk before.
    if (!platform::noteUnflushedFile(file.handle()) && !platform::syncFile(file.handle())) {
        error = writeErrorOf(errno, QFileDevice::WriteError);
        // Not counted, the file would come back as a contact of the PC's own.
        QFile::remove(path);
        return false;
    }
    // A store that takes one new contact often takes many: the next files are made meanwhile.
    if (!m_madeContactFiles)
        m_madeContactFiles =
            std::make_unique<platform::UnnamedFiles>(m_strContactsFolder, kContactFilesAhead);
    return true;
}

/// A removed file is gone from its folder on the disk only once the folder is flushed: the
/// synchronizer's next commit, which counts the contact as deleted, flushes it first, so that a
/// power cut does not bring the contact back as one that the PC added.
/// False when the removal could not be put on the disk either.
bool CSynchApp::noteRemovedContactFile(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    m_contactFlushes.note(folder);
    return platform::noteUnflushedFolder(folder);
}

/// Puts the contacts written since the last flush on the disk. A flush that fails fails the
/// store's closing, so that the next run reads the store whole and writes again what it lacks.
std::int32_t CSynchApp::flushContacts()
{
    m_madeContactFiles.reset();
    if (m_contactFlushes.flush())
        return kSynchAppDone;
    logContactsWarning(kNotOnDiskString);
    return kNotOnDisk;
}

/// The contact as a card, without its UID: what its file must read back as. A file keeps a
/// line break as its own kind of break and leaves out what no XML file can hold, so those do
/// not count.
QStringList CSynchApp::cardLines(IContact* contact)
{
    CEntry card(0, kVCard);
    if (failed(ContactToEntry(contact, &card)))
        return {};
    return cardLines(card);
}

QStringList CSynchApp::cardLines(const CEntry& card)
{
    QStringList lines;
    for (const auto& property : card.GetData()->Properties()) {
        QString value = property->GetValue();
        value.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n');
        value.removeIf([](QChar c) {
            return (c.unicode() < 0x20 && c != u'\n' && c != u'\t') || c.isSurrogate()
                   || c.unicode() >= 0xFFFE;
        });
        lines << property->GetName() + u';' + property->GetParameters() + u':' + value;
    }
    return lines;
}

/// Answers the contact as its file gives it back: done, or not served when the file does not
/// read back as `written`, the contact that was stored. The run names what of the `given`
/// values the contact has no place for.
std::int32_t CSynchApp::replyWithContact(CvStream& stream, const QString& id,
                                         const QStringList& written,
                                         const QList<engineshell::GivenValue>& given)
{
    IContact* raw = nullptr;
    if (failed(m_pContactManager->Load(platform::utf16Of(id), &raw)))
        return kSynchAppNotServed;
    const platform::ComponentPtr<IContact> contact = adopt(raw);
    CEntry reply(0, kVCard);
    if (failed(ContactToEntry(contact.get(), &reply)) || cardLines(reply) != written)
        return kSynchAppNotServed;
    engineshell::LogFieldsNotKept(progress(), engineshell::ValuesNotKept(given, reply), reply,
                                  kContacts, library().resources());
    stream.WriteEntry(reply, false);
    return kSynchAppDone;
}

std::int32_t CSynchApp::replaceContact(CvStream& stream, CEntry& entry)
{
    if (!m_pContactManager)
        return kNoContactStore;
    const QString uid = entry.GetUid() ? entry.GetUid()->GetValue() : QString();
    // A contact that cannot be found is not replaced: the change stays to be sent again.
    if (uid.isEmpty() || !m_bContactsReady)
        return kSynchAppNotServed;
    IContact* raw = nullptr;
    if (failed(m_pContactManager->Load(platform::utf16Of(uid), &raw)))
        return kSynchAppNotServed;
    platform::ComponentPtr<IContact> contact = adopt(raw);
    CEntry held(0, kVCard);
    ContactToEntry(contact.get(), &held);
    const std::unique_ptr<CEntry> logged = namedChange(entry, held);
    QString oldPath;
    CContactHelper().GetContactPath(contact.get(), oldPath);
    const QByteArray oldBytes = readWhole(oldPath);
    const QStringList heldLines = cardLines(contact.get());
    QString name;
    const QList<engineshell::GivenValue> given = engineshell::ValuesGiven(entry);
    HRESULT result = EntryToContact(contact.get(), &entry, name, kSynchAppReplace);
    // A replace that says what the contact holds already leaves its file as it is, unwritten and
    // under its name, and is answered from it.
    if (succeeded(result) && cardLines(contact.get()) == heldLines) {
        contact = {};
        result = replyWithContact(stream, u"%1 /PATH:\"%2\""_qs.arg(uid.trimmed(), oldPath),
                                  heldLines, given);
    } else if (succeeded(result)) {
        result = contact->CommitChanges(0);
        if (succeeded(result)) {
            const QStringList written = cardLines(contact.get());
            QString path;
            CContactHelper().GetContactPath(contact.get(), path);
            contact = {};
            CleanFileName(name, u'_');
            CContactHelper().RenameContactFile(path, name, &path);
            // Loaded by its file too, so that the store need not look for the id.
            result = replyWithContact(stream, u"%1 /PATH:\"%2\""_qs.arg(uid.trimmed(), path),
                                      written, given);
            if (result != kSynchAppDone) {
                // The contact goes back to what it was, so that the folder still reads.
                if (path != oldPath)
                    QFile::remove(path);
                if (!oldBytes.isEmpty())
                    platform::replaceFile(oldPath, oldBytes);
                const QString reason = string(kReadBackString);
                logContactFailure(kReplaceFailedString, *logged, &reason);
                return result;
            }
        } else if (result == kDiskFull) {
            return contactsDiskFull();
        }
    }
    if (result != kSynchAppDone) {
        const QString reason =
            result == wincontacts::kContactAccessDenied ? string(kNotChangeableString) : QString();
        logContactFailure(kReplaceFailedString, *logged, &reason);
    }
    return result;
}

std::int32_t CSynchApp::deleteContact(CEntry& entry)
{
    if (!m_pContactManager)
        return kNoContactStore;
    const QString uid = entry.GetUid() ? entry.GetUid()->GetValue() : QString();
    if (uid.isEmpty() || !m_bContactsReady)
        return kSynchAppDone;
    IContact* raw = nullptr;
    if (failed(m_pContactManager->Load(platform::utf16Of(uid), &raw)))
        return kSynchAppDone;
    const platform::ComponentPtr<IContact> contact = adopt(raw);
    QString id;
    CContactHelper().GetContactId(contact.get(), id, false);
    const qsizetype mark = id.indexOf(u"/PATH:"_qs);
    if (mark < 0)
        return kSynchAppDone;
    QString path = id.mid(mark + 7);
    while (path.endsWith(u'"'))
        path.chop(1);
    QFile file(path);
    const bool removed = file.remove();
    if (removed && noteRemovedContactFile(path))
        return kSynchAppDone;
    if (!removed && !file.exists())
        return kSynchAppDone;
    // The deletion stays to be carried next time; the run names what it could not do. A folder
    // or file that may not be changed fails the run, as it fails every change of the store.
    const bool refused = !removed
                         && (platform::isChangeRefused(file.error(), path)
                             || file.error() == QFileDevice::RemoveError);
    const QString reason = refused ? string(kNotChangeableString) : QString();
    // A deletion carries only the UID: the log names the contact as the store holds it.
    CEntry held(0, kVCard);
    const bool read = succeeded(ContactToEntry(contact.get(), &held));
    logContactFailure(kDeleteFailedString, read ? held : entry, &reason);
    return refused ? wincontacts::kContactAccessDenied : kSynchAppNotServed;
}

void CSynchApp::logContactFailure(int stringId, const CEntry& entry, const QString* reason)
{
    if (!progress())
        return;
    const QString format = string(stringId);
    if (format.isEmpty())
        return;
    const QString description =
        GetEngineDisplayName(library().descriptor().engineKey, side(), &mainSettings(),
                             &library().environment(), library().resources());
    QString entryText;
    if (failed(EntryToText(entryText, &entry, nullptr, false)))
        return;
    progress()->LogEx(kLogWrnUpd, 0, kContacts, 0, QString(format).replace(u"%s"_qs, description),
                      entryText, reason ? *reason : QString());
}

void CSynchApp::logContactsWarning(int stringId)
{
    if (!progress())
        return;
    const QString description =
        GetEngineDisplayName(library().descriptor().engineKey, side(), &mainSettings(),
                             &library().environment(), library().resources());
    progress()->LogEx(kLogWrn, 0, kContacts, 0, description,
                      string(stringId).replace(u"%s"_qs, description), QString());
}

std::int32_t CSynchApp::contactsFolderGone()
{
    if (progress()) {
        const QString description =
            GetEngineDisplayName(library().descriptor().engineKey, side(), &mainSettings(),
                                 &library().environment(), library().resources());
        // The window shows the sentence and the advice; the log keeps the folder's place too.
        const QString name = QFileInfo(m_strContactsFolder).fileName();
        progress()->LogEx(kLogWrn, 0, kContacts, kFolderGone, description,
                          string(kFolderGoneString).replace(u"%s"_qs, name),
                          failureDetail(string(kFolderGoneAdviceString), m_strContactsFolder));
    }
    return kFolderGone;
}

std::int32_t CSynchApp::contactsDiskFull()
{
    logContactsWarning(kDiskFullString);
    return platform::STG_E_MEDIUMFULL;
}

std::int32_t CSynchApp::contactsUnreadable(HRESULT failure)
{
    logContactsWarning(failure == kSharingViolation ? kHeldString : kReadFailedString);
    return failure;
}

/// The store stops its list at a file that holds no contact, without naming it: each file of
/// the folder that the store cannot load by its path is named, with why. False when none is.
bool CSynchApp::nameUnreadableContactFiles()
{
    bool named = false;
    QDirIterator walk(m_strContactsFolder, {u"*.contact"_qs}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        IContact* raw = nullptr;
        const HRESULT loaded =
            m_pContactManager->Load(platform::utf16Of(u"/PATH:\"%1\""_qs.arg(path)), &raw);
        const platform::ComponentPtr<IContact> contact = adopt(raw);
        if (loaded != kContactInvalidData)
            continue;
        logContactFileUnreadable(path);
        named = true;
    }
    return named;
}

void CSynchApp::logContactFileUnreadable(const QString& path)
{
    if (!progress())
        return;
    const QFileInfo file(path);
    const int text = file.size() == 0 ? kContactFileEmptyString : kContactFileUnreadableString;
    const QString description =
        GetEngineDisplayName(library().descriptor().engineKey, side(), &mainSettings(),
                             &library().environment(), library().resources());
    progress()->LogEx(kLogWrn, 0, kContacts, kContactInvalidData, description,
                      string(text).replace(u"%s"_qs, file.fileName()),
                      failureDetail(string(kContactFileAdviceString), path));
}

std::int32_t CSynchApp::CheckStore()
{
    if (!m_bContactsReady || !m_pContactManager)
        return kSynchAppDone;
    CContactHelper helper;
    CDuplicateIDArray duplicates;
    helper.FindDuplicateIds(m_pContactManager.get(), duplicates);
    HRESULT result = kSynchAppDone;
    for (const auto& duplicate : duplicates) {
        IContact* raw = nullptr;
        result = m_pContactManager->Load(platform::utf16Of(duplicate->m_strFullId), &raw);
        if (succeeded(result) && raw)
            helper.AssignNewContactId(raw);
    }
    return result;
}

} // namespace windowspim
