// vmapi: makes, fills and dumps the profiles of the messaging stand-in.
//
//     vmapi create PROFILE [--ansi] [--default]
//     vmapi seed PROFILE [--contacts N] [--appointments N] [--tasks N] [--notes N] [--mail N]
//     vmapi dump PROFILE FOLDER
//     vmapi add PROFILE FOLDER FILE
//     vmapi lock|full|damage|clear PROFILE
//     vmapi slow PROFILE MILLISECONDS
//
// FOLDER is Contacts, Calendar, Tasks, Notes, Inbox, Outbox, Drafts or Sent, in any letter case.
// A dump is JSON: each message with its entry identifier, its properties by tag, its
// recipients and attachments, and the names of the store's named properties. `add` puts a
// message into the folder as the user's own program would make it: FILE holds it as a dump does,
// a named property keyed by its set, its number or name and its type, "{set}#number/TYPE" or
// "{set}:name/TYPE", and the message's entry identifier is printed. Its recipients, each with
// its properties in the same form, and its attachments, each with its properties and an
// embedded message or none, are listed as a dump lists them, without their numbers. A property
// whose key or value does not read refuses the whole message, named.

#include "mapi/store/profilestore.h"
#include "mapi/store/seeding.h"

#include "faults/store/storefaults.h"
#include "usage/usage.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace mapistore;

int usage(bool asked = false)
{
    return standinusage::printUsage(
        QString::fromUtf8(
            "usage: vmapi create PROFILE [--ansi] [--default]\n"
            "       vmapi seed PROFILE [--contacts N] [--appointments N] [--tasks N] [--notes N]"
            " [--mail N]\n"
            "       vmapi dump PROFILE FOLDER\n"
            "       vmapi add PROFILE FOLDER FILE\n")
            + standinfaults::faultCommandUsage(u"vmapi"_qs, u"PROFILE"_qs),
        asked);
}

int fail(const QString& text, HRESULT result)
{
    QTextStream(stderr) << "vmapi: " << text << " (0x" << QString::number(quint32(result), 16)
                        << ")\n";
    return 1;
}

int dump(const QString& profile, const QString& folderName)
{
    HRESULT result = mapi::S_OK;
    const std::shared_ptr<ProfileStore> store = ProfileStore::open(profile, result);
    if (!store)
        return fail(u"cannot open the profile"_qs, result);
    const FolderInfo* folder = store->findFolderByName(folderName);
    if (!folder)
        return fail(u"no such folder: "_qs + folderName, mapi::MAPI_E_NOT_FOUND);
    std::vector<ListedMessage> messages;
    result = store->listFolder(*folder, messages);
    if (result != mapi::S_OK)
        return fail(u"cannot read the folder"_qs, result);
    QJsonArray listed;
    for (const ListedMessage& message : messages) {
        QJsonObject object = messageToJson(message.message);
        object.insert(u"entryid"_qs,
                      QString::fromLatin1(store->entryIdOf(message.number).toHex().toUpper()));
        listed.append(object);
    }
    QJsonObject names;
    const QStringList known = store->namedPropertyKeys();
    for (qsizetype index = 0; index < known.size(); ++index)
        names.insert(QString::number(mapi::kFirstNamedPropertyId + index, 16).toUpper(),
                     known[index]);
    const QJsonObject document{
        {u"folder"_qs, folder->name}, {u"names"_qs, names}, {u"messages"_qs, listed}};
    std::fputs(QJsonDocument(document).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}

/// Why a message given to `add` does not read: the property where one is the reason.
QString unreadText(const UnreadProperty& unread)
{
    if (unread.key.isEmpty())
        return u"the message's properties do not read"_qs;
    if (unread.valueUnfit)
        return u"the value of "_qs + unread.key + u" does not fit its type"_qs;
    return unread.key + u" names no property of a type that the store keeps"_qs;
}

int add(const QString& profile, const QString& folderName, const QString& path)
{
    HRESULT result = mapi::S_OK;
    const std::shared_ptr<ProfileStore> store = ProfileStore::open(profile, result);
    if (!store)
        return fail(u"cannot open the profile"_qs, result);
    const FolderInfo* folder = store->findFolderByName(folderName);
    if (!folder)
        return fail(u"no such folder: "_qs + folderName, mapi::MAPI_E_NOT_FOUND);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(u"cannot read "_qs + path, mapi::MAPI_E_NOT_FOUND);
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return fail(path + u" holds no message: it is no JSON object"_qs,
                    mapi::MAPI_E_CORRUPT_DATA);
    UnreadProperty unread;
    std::optional<MessageData> message = messageByName(*store, document.object(), &unread);
    if (!message)
        return fail(unreadText(unread), mapi::MAPI_E_CORRUPT_DATA);
    std::uint64_t number = 0;
    result = addMessage(*store, *folder, std::move(*message), number);
    if (result != mapi::S_OK)
        return fail(u"cannot add the message"_qs, result);
    QTextStream(stdout) << store->entryIdOf(number).toHex().toUpper() << '\n';
    return 0;
}

/// A fault command over the profile's folder.
int setFaults(const QString& command, const QString& profile, const QStringList& rest)
{
    HRESULT result = mapi::S_OK;
    const std::shared_ptr<ProfileStore> store = ProfileStore::open(profile, result);
    if (!store)
        return fail(u"cannot open the profile"_qs, result);
    return *standinfaults::runFaultCommand(u"vmapi"_qs, command, store->path(), rest);
}

int seed(const QString& profile, const QStringList& options)
{
    SeedCounts counts;
    const std::pair<const char16_t*, int*> known[] = {
        {u"--contacts", &counts.contacts}, {u"--appointments", &counts.appointments},
        {u"--tasks", &counts.tasks},       {u"--notes", &counts.notes},
        {u"--mail", &counts.mail},
    };
    for (qsizetype index = 0; index < options.size(); index += 2) {
        int* count = nullptr;
        for (const auto& [name, target] : known) {
            if (options[index] == QStringView(name))
                count = target;
        }
        bool ok = false;
        if (!count || index + 1 >= options.size()
            || (*count = options[index + 1].toInt(&ok), !ok || *count < 0))
            return usage();
    }
    HRESULT result = mapi::S_OK;
    const std::shared_ptr<ProfileStore> store = ProfileStore::open(profile, result);
    if (!store)
        return fail(u"cannot open the profile"_qs, result);
    result = seedProfile(*store, counts);
    return result == mapi::S_OK ? 0 : fail(u"cannot fill the profile"_qs, result);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (standinusage::asksForHelp(arguments))
        return usage(true);
    if (arguments.size() >= 2 && arguments[0] == u"create") {
        const bool ansi = arguments.contains(u"--ansi"_qs);
        const bool makeDefault = arguments.contains(u"--default"_qs);
        const HRESULT result = ProfileStore::create(arguments[1], !ansi, makeDefault);
        return result == mapi::S_OK ? 0 : fail(u"cannot create the profile"_qs, result);
    }
    if (arguments.size() >= 2 && arguments[0] == u"seed")
        return seed(arguments[1], arguments.mid(2));
    if (arguments.size() == 3 && arguments[0] == u"dump")
        return dump(arguments[1], arguments[2]);
    if (arguments.size() == 4 && arguments[0] == u"add")
        return add(arguments[1], arguments[2], arguments[3]);
    static const QStringList faultCommands{u"lock"_qs, u"full"_qs, u"damage"_qs, u"slow"_qs,
                                           u"clear"_qs};
    if (arguments.size() >= 2 && faultCommands.contains(arguments[0]))
        return setFaults(arguments[0], arguments[1], arguments.mid(2));
    return usage();
}
