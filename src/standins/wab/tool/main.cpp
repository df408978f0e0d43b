// vwab: fills an address book's contacts and dumps them as JSON.
//
//     vwab seed N [--lists N] [--file FOLDER] [--identity]
//     vwab dump [--file FOLDER] [--identity]
//     vwab add FILE [--file FOLDER] [--identity]
//     vwab lock|full|damage|clear [--file FOLDER] [--identity]
//     vwab slow MILLISECONDS [--file FOLDER] [--identity]

#include "wab/store/wabstore.h"

#include "faults/store/storefaults.h"
#include "usage/usage.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace mapi;
using namespace wabstore;

// The number that printUsage gives back becomes the exit code; `asked` tells it whether the user
// wanted this text or the command line did not fit.
int usage(bool asked = false)
{
    return standinusage::printUsage(
        QString::fromUtf8("usage: vwab seed N [--lists N] [--file FOLDER] [--identity]\n"
                          "       vwab dump [--file FOLDER] [--identity]\n"
                          "       vwab add FILE [--file FOLDER] [--identity]\n"
                          "       vwab lock|full|damage|clear [--file FOLDER] [--identity]\n"
                          "       vwab slow MILLISECONDS [--file FOLDER] [--identity]\n"),
        asked);
}

// Gives the argument right after the first `name`, or an empty string when the name is absent or
// stands last. In "seed 5 --lists 2" the name is at index 2, so the answer is "2".
QString option(const QStringList& arguments, const QString& name)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

PropertyBag seededContact(int number)
{
    PropertyBag contact;
    contact.setLong(PR_OBJECT_TYPE, std::int32_t(MAPI_MAILUSER));
    contact.setText(PR_GIVEN_NAME, u"Given%1"_qs.arg(number));
    contact.setText(PR_SURNAME, u"Family%1"_qs.arg(number));
    contact.setText(PR_DISPLAY_NAME, u"Given%1 Family%1"_qs.arg(number));
    contact.setText(PR_MOBILE_TELEPHONE_NUMBER, u"+4930%1"_qs.arg(number, 6, 10, QChar(u'0')));
    contact.setText(PR_EMAIL_ADDRESS, u"person%1@example.org"_qs.arg(number));
    contact.setText(PR_ADDRTYPE, u"SMTP"_qs);
    return contact;
}

PropertyBag seededList(int number)
{
    PropertyBag list;
    list.setLong(PR_OBJECT_TYPE, std::int32_t(MAPI_DISTLIST));
    list.setText(PR_DISPLAY_NAME, u"List%1"_qs.arg(number));
    return list;
}

// Stops at the first entry that cannot be saved and leaves the ones before it in the folder. A
// count of 0, which toInt also gives for a missing or unreadable number, skips its loop.
int seed(const WabStore& store, int contacts, int lists)
{
    for (int number = 1; number <= contacts; ++number) {
        // save writes the identifier and the times into the bag it is given, so it needs a named
        // object that it can change.
        PropertyBag contact = seededContact(number);
        if (store.save(contact) != mapi::S_OK)
            return 1;
    }
    for (int number = 1; number <= lists; ++number) {
        PropertyBag list = seededList(number);
        if (store.save(list) != mapi::S_OK)
            return 1;
    }
    return 0;
}

int dump(const WabStore& store)
{
    const std::optional<std::vector<PropertyBag>> entries = store.list();
    // An empty address book still gives a list, so it is dumped as an empty array and does not end
    // here.
    if (!entries) {
        QTextStream(stderr) << "vwab: " << store.folder() << " holds an entry that does not read\n";
        return 1;
    }
    QJsonArray array;
    for (const PropertyBag& entry : *entries)
        array.append(entry.toJson());
    const QByteArray text = QJsonDocument(array).toJson(QJsonDocument::Indented);
    // Written by length as the UTF-8 bytes that toJson made, with no text stream in between to
    // convert them.
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    return 0;
}

/// An entry that the user made, its properties as a dump gives them, saved as the address
/// book's own window saves a new one.
int add(const WabStore& store, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "vwab: cannot read " << path << '\n';
        return 1;
    }
    // Text that is not JSON, or JSON whose top level is not an object, arrives here as an empty
    // object. A dump is an array, so one entry has to be taken out of it before it can be added.
    std::optional<PropertyBag> entry =
        PropertyBag::fromJson(QJsonDocument::fromJson(file.readAll()).object());
    if (!entry) {
        QTextStream(stderr) << "vwab: the properties of " << path << " do not read\n";
        return 1;
    }
    return store.save(*entry) == mapi::S_OK ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    // Help is answered before a store is made or a command is looked at.
    if (standinusage::asksForHelp(arguments))
        return usage(true);
    // Keeps the reads of arguments[0] below within the list.
    if (arguments.isEmpty())
        return usage();
    // Without --file the folder is empty, which stands for the user's own address book.
    const WabStore store(option(arguments, u"--file"_qs), arguments.contains(u"--identity"_qs));
    // The second argument is part of the condition, so that "seed" or "add" alone goes on to the
    // checks below and is not read past its end.
    if (arguments[0] == u"seed"_qs && arguments.size() >= 2)
        return seed(store, arguments[1].toInt(), option(arguments, u"--lists"_qs).toInt());
    if (arguments[0] == u"dump"_qs)
        return dump(store);
    if (arguments[0] == u"add"_qs && arguments.size() >= 2)
        return add(store, arguments[1]);
    // "slow" passes on the one argument after it, or none when the number was left out; the other
    // commands pass nothing, so that --file and its folder are not taken for a fault's own
    // argument.
    const QStringList rest = arguments[0] == u"slow"_qs ? arguments.mid(1, 1) : QStringList();
    if (const auto exitCode =
            standinfaults::runFaultCommand(u"vwab"_qs, arguments[0], store.folder(), rest))
        return *exitCode;
    return usage();
}
