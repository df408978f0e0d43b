// vcontacts: fills a Contacts folder with contacts, dumps one as JSON, and sets the faults of the
// desktop's contacts store.
//
//     vcontacts seed FOLDER COUNT
//     vcontacts dump FOLDER
//     vcontacts add FOLDER FILE
//     vcontacts lock|full|damage|clear FOLDER
//     vcontacts slow FOLDER MILLISECONDS

#include "wincontacts/store/contactfolder.h"

#include "faults/store/storefaults.h"
#include "platform/filenames.h"
#include "usage/usage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

using namespace contactstore;

// The lines for the fault commands come from the same library that runs them in `main`, so they
// are not repeated in the text here. Callers return the result as the exit code.
int usage(bool asked = false)
{
    return standinusage::printUsage(
        QString::fromUtf8("usage: vcontacts seed FOLDER COUNT\n"
                          "       vcontacts dump FOLDER\n"
                          "       vcontacts add FOLDER FILE\n")
            + standinfaults::faultCommandUsage(u"vcontacts"_qs, u"FOLDER"_qs),
        asked);
}

// Leaves `binary` false, which is what makes `valueJson` write the value as a plain string.
ContactValue text(const QString& value)
{
    ContactValue made;
    made.text = value;
    return made;
}

ContactData seededContact(int number)
{
    ContactData contact = ContactData::create();
    // `setValue` fails for an element that does not exist, so each element is created first and
    // its returned name, such as "NameCollection/Name[1]", starts the paths of its parts.
    const QString name = contact.createElement(u"NameCollection"_qs, true);
    contact.setValue(name + u"/GivenName"_qs, text(u"Given%1"_qs.arg(number)));
    contact.setValue(name + u"/FamilyName"_qs, text(u"Family%1"_qs.arg(number)));
    contact.setValue(name + u"/FormattedName"_qs, text(u"Given%1 Family%1"_qs.arg(number)));
    const QString phone = contact.createElement(u"PhoneNumberCollection"_qs, true);
    contact.setLabels(phone, {u"Cellular"_qs});
    contact.setValue(phone + u"/Number"_qs, text(u"+4930%1"_qs.arg(number, 6, 10, QChar(u'0'))));
    const QString mail = contact.createElement(u"EmailAddressCollection"_qs, true);
    contact.setLabels(mail, {u"Preferred"_qs});
    contact.setValue(mail + u"/Address"_qs, text(u"person%1@example.org"_qs.arg(number)));
    return contact;
}

// Numbers start at 1, so seeding the same folder again replaces the files of the same names with
// contacts that have new ids, and leaves higher-numbered files alone. The first failed write ends
// the run, keeping what was written before it; a count of 0 just makes the folder.
int seed(const QString& folder, int count)
{
    if (!QDir().mkpath(folder))
        return 1;
    for (int number = 1; number <= count; ++number) {
        const QString path = u"%1/Given%2 Family%2.contact"_qs.arg(folder).arg(number);
        if (writeContactFile(path, seededContact(number)) != 0)
            return 1;
    }
    return 0;
}

// Text becomes a string and binary data an object, since JSON strings cannot hold raw bytes.
// `valueFromJson` tells the two apart by that shape, so both must change together.
QJsonValue valueJson(const ContactValue& value)
{
    if (!value.binary)
        return value.text;
    return QJsonObject{{u"contentType"_qs, value.contentType},
                       {u"base64"_qs, QString::fromLatin1(value.bytes.toBase64())}};
}

// A file that cannot be read or parsed gets an entry with its error and does not stop the dump;
// only a folder that cannot be listed does. A folder that does not exist gives an empty array.
int dump(const QString& folder)
{
    const std::optional<QStringList> files = contactFiles(folder);
    if (!files) {
        std::fprintf(stderr, "The folder %s cannot be read.\n", qPrintable(folder));
        return 1;
    }
    QJsonArray contacts;
    for (const QString& path : *files) {
        HRESULT failure = 0;
        const std::optional<ContactData> contact = readContactFile(path, &failure);
        QJsonObject entry{{u"file"_qs, QDir(folder).relativeFilePath(path)}};
        if (!contact) {
            // The cast drops the sign: a code such as 0x80004005 is negative as an HRESULT, and
            // prints as "80004005" here.
            entry[u"error"_qs] = QString::number(std::uint32_t(failure), 16);
            if (const QString guid = damagedContactGuid(path); !guid.isEmpty())
                entry[u"id"_qs] = guid;
        } else {
            entry[u"id"_qs] = contact->guid();
            QJsonObject values;
            // QJsonObject sorts its keys, so the output does not keep the file order of
            // `allValues`.
            for (const auto& [valuePath, value] : contact->allValues())
                values[valuePath] = valueJson(value);
            entry[u"values"_qs] = values;
            QJsonObject labels;
            for (const auto& [element, list] : contact->allLabels())
                labels[element] = QJsonArray::fromStringList(list);
            entry[u"labels"_qs] = labels;
        }
        contacts.append(entry);
    }
    std::fputs(QJsonDocument(contacts).toJson().constData(), stdout);
    return 0;
}

ContactValue valueFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return text(value.toString());
    ContactValue made;
    made.binary = true;
    made.contentType = value[u"contentType"_qs].toString();
    made.bytes = QByteArray::fromBase64(value[u"base64"_qs].toString().toLatin1());
    return made;
}

/// The element of a value's path, "PhoneNumberCollection/PhoneNumber[2]"; empty for a value of
/// the contact itself, such as its notes.
QString elementOf(const QString& valuePath)
{
    const qsizetype slash = valuePath.lastIndexOf(u'/');
    return slash < 0 || !valuePath.left(slash).endsWith(u']') ? QString() : valuePath.left(slash);
}

/// A contact that the user made, its values and labels as a dump gives them, saved as Windows
/// Contacts saves a new one: a file of its own, named after the contact.
int add(const QString& folder, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return usage();
    // One object with "values" and "labels" is expected, not the array that `dump` prints. An "id"
    // in it is not used: the contact keeps the one from `create`.
    const QJsonObject given = QJsonDocument::fromJson(file.readAll()).object();
    ContactData contact = ContactData::create();
    const QJsonObject values = given[u"values"_qs].toObject();
    const QJsonObject labels = given[u"labels"_qs].toObject();
    // Each collection gets as many elements as the highest that the file names.
    QMap<QString, int> counts;
    // An element may be named by its labels alone or by its values alone, so both are gathered.
    QStringList elements = labels.keys();
    for (auto value = values.begin(); value != values.end(); ++value)
        elements << elementOf(value.key());
    for (const QString& element : elements) {
        if (element.isEmpty())
            continue;
        // "PhoneNumberCollection/PhoneNumber[2]" gives "2]" after the last bracket, then 2,
        // counted under "PhoneNumberCollection".
        const int number = element.section(u'[', -1).chopped(1).toInt();
        int& count = counts[element.section(u'/', 0, 0)];
        count = std::max(count, number);
    }
    // All elements must exist before values and labels are set by path. If only number 3 is named,
    // three elements are made and the first two stay empty.
    for (auto count = counts.begin(); count != counts.end(); ++count) {
        for (int made = 0; made < count.value(); ++made)
            contact.createElement(count.key(), true);
    }
    for (auto value = values.begin(); value != values.end(); ++value) {
        // A path that the contact refuses ends the command before anything is written to the
        // folder.
        if (contact.setValue(value.key(), valueFromJson(value.value())) != 0)
            return usage();
    }
    for (auto list = labels.begin(); list != labels.end(); ++list)
        contact.setLabels(list.key(), list.value().toVariant().toStringList());
    const QString name = contact.value(u"NameCollection/Name[1]/FormattedName"_qs)
                             ? contact.value(u"NameCollection/Name[1]/FormattedName"_qs)->text
                             : contact.guid();
    QDir().mkpath(folder);
    return writeContactFile(QDir(folder).filePath(platform::safeFileName(name) + u".contact"_qs),
                            contact);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (standinusage::asksForHelp(arguments.mid(1)))
        return usage(true);
    if (arguments.size() == 4 && arguments.at(1) == u"seed") {
        bool number = false;
        const int count = arguments.at(3).toInt(&number);
        // `number` tells a real 0, which is accepted, from text that is not a number, for which
        // `toInt` also gives 0.
        return number && count >= 0 ? seed(arguments.at(2), count) : usage();
    }
    if (arguments.size() == 3 && arguments.at(1) == u"dump")
        return dump(arguments.at(2));
    if (arguments.size() == 4 && arguments.at(1) == u"add")
        return add(arguments.at(2), arguments.at(3));
    // An empty result means that no fault command was run, and control goes on to the usage text,
    // as it does for `seed` or `add` with the wrong number of arguments.
    if (arguments.size() >= 3) {
        if (const std::optional<int> faulted = standinfaults::runFaultCommand(
                u"vcontacts"_qs, arguments.at(1), arguments.at(2), arguments.mid(3)))
            return *faulted;
    }
    return usage();
}
