// vcontacts: fills a Contacts folder with contacts, dumps one as JSON, and sets the faults of the
// desktop's contacts store.
//
//     vcontacts seed FOLDER COUNT
//     vcontacts dump FOLDER
//     vcontacts lock|full|damage|clear FOLDER
//     vcontacts slow FOLDER MILLISECONDS

#include "wincontacts/store/contactfolder.h"

#include "faults/store/storefaults.h"
#include "usage/usage.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace contactstore;

int usage(bool asked = false)
{
    return standinusage::printUsage(
        QString::fromUtf8("usage: vcontacts seed FOLDER COUNT\n"
                          "       vcontacts dump FOLDER\n")
            + standinfaults::faultCommandUsage(u"vcontacts"_qs, u"FOLDER"_qs),
        asked);
}

ContactValue text(const QString& value)
{
    ContactValue made;
    made.text = value;
    return made;
}

ContactData seededContact(int number)
{
    ContactData contact = ContactData::create();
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

QJsonValue valueJson(const ContactValue& value)
{
    if (!value.binary)
        return value.text;
    return QJsonObject{{u"contentType"_qs, value.contentType},
                       {u"base64"_qs, QString::fromLatin1(value.bytes.toBase64())}};
}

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
            entry[u"error"_qs] = QString::number(std::uint32_t(failure), 16);
            if (const QString guid = damagedContactGuid(path); !guid.isEmpty())
                entry[u"id"_qs] = guid;
        } else {
            entry[u"id"_qs] = contact->guid();
            QJsonObject values;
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
        return number && count >= 0 ? seed(arguments.at(2), count) : usage();
    }
    if (arguments.size() == 3 && arguments.at(1) == u"dump")
        return dump(arguments.at(2));
    if (arguments.size() >= 3) {
        if (const std::optional<int> faulted = standinfaults::runFaultCommand(
                u"vcontacts"_qs, arguments.at(1), arguments.at(2), arguments.mid(3)))
            return *faulted;
    }
    return usage();
}
