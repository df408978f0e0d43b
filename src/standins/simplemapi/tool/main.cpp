// vmail: delivers messages into the mail client's inbox and dumps its folders as JSON.
//
//     vmail deliver --from ADDRESS --subject TEXT [--to ADDRESS] [--body TEXT] [--attach FILE]
//                   [--profile NAME]
//     vmail dump inbox|outbox [--profile NAME]
//     vmail lock|full|damage|clear [--profile NAME]
//     vmail slow MILLISECONDS [--profile NAME]

#include "simplemapi/store/mailstore.h"

#include "faults/store/storefaults.h"
#include "usage/usage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace mailstore;

constexpr std::uint32_t kUnread = 1;
constexpr std::uint32_t kTo = 1;

// With its default argument it serves wrong calls: a command can return its result directly, which
// prints to standard error and gives exit code 2.
int usage(bool asked = false)
{
    return standinusage::printUsage(
        QString::fromUtf8(
            "usage: vmail deliver --from ADDRESS --subject TEXT [--to ADDRESS] [--body TEXT]\n"
            "                     [--attach FILE] [--profile NAME]\n"
            "       vmail dump inbox|outbox [--profile NAME]\n"
            "       vmail lock|full|damage|clear [--profile NAME]\n"
            "       vmail slow MILLISECONDS [--profile NAME]\n"),
        asked);
}

// Looks for the first occurrence of the name and takes the argument after it as it stands, even
// one that starts with dashes. A name that comes last counts as not given, and callers cannot tell
// an absent option from an empty value.
QString option(const QStringList& arguments, const QString& name)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

// The whole message is put together before the inbox is touched, so a missing sender or an
// unreadable attachment leaves the store unchanged. The printed identifier lets a caller find the
// message again in a dump.
int deliver(MailStore& store, const QStringList& arguments)
{
    MailMessage message;
    message.subject = option(arguments, u"--subject"_qs);
    message.body = option(arguments, u"--body"_qs);
    // MM is the month and mm the minutes; the case matters. The time is local.
    message.date = QDateTime::currentDateTime().toString(u"yyyy/MM/dd HH:mm"_qs);
    message.flags = kUnread;
    const QString from = option(arguments, u"--from"_qs);
    if (from.isEmpty())
        return usage();
    message.from = MailPerson{0, from, from};
    if (const QString to = option(arguments, u"--to"_qs); !to.isEmpty())
        message.recipients.push_back({kTo, to, to});
    if (const QString path = option(arguments, u"--attach"_qs); !path.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "vmail: " << path << " cannot be read\n";
            return 1;
        }
        // Only the last part of the path becomes the attachment's name: out/report.txt is attached
        // as report.txt.
        message.attachments.push_back({QFileInfo(path).fileName(), file.readAll()});
    }
    const std::optional<QString> identifier = store.inbox().add(message);
    if (!identifier)
        return 1;
    QTextStream(stdout) << *identifier << '\n';
    return 0;
}

int dump(MailFolder& folder)
{
    // A folder that cannot be listed is no empty one: its dump would read as mail deleted.
    if (!folder.refresh()) {
        QTextStream(stderr) << "vmail: the folder " << folder.name() << " cannot be read\n";
        return 1;
    }
    QJsonArray messages;
    for (const QString& identifier : folder.identifiers()) {
        // An empty identifier names no message; MailFolder::next() takes it as the start of the
        // folder.
        if (identifier.isEmpty())
            continue;
        // A message that is listed but does not read still gets an entry, so a dump shows that it
        // is there.
        const std::optional<MailMessage> message = folder.read(identifier);
        QJsonObject object =
            message ? message->toJson() : QJsonObject{{u"error"_qs, u"does not read"_qs}};
        // Inserted last, so that both kinds of entry carry it and it replaces any "id" the
        // message's own JSON has.
        object.insert(u"id"_qs, identifier);
        messages.append(object);
    }
    const QByteArray text = QJsonDocument(messages).toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (standinusage::asksForHelp(arguments))
        return usage(true);
    if (arguments.isEmpty())
        return usage();
    const QString profile = option(arguments, u"--profile"_qs);
    MailStore store(mailFolder(profile), mailStoreMade(profile));
    if (arguments[0] == u"deliver"_qs)
        return deliver(store, arguments);
    // A dump without a known folder name falls through to the usage text below instead of
    // returning here.
    if (arguments[0] == u"dump"_qs && arguments.size() >= 2) {
        if (arguments[1] == u"inbox"_qs)
            return dump(store.inbox());
        if (arguments[1] == u"outbox"_qs)
            return dump(store.outbox());
    }
    // Only slow takes a value: "slow 200 --profile work" passes on just "200", and a bare "slow"
    // passes an empty list.
    const QStringList rest = arguments[0] == u"slow"_qs ? arguments.mid(1, 1) : QStringList();
    // An empty result means that the command was not taken, which leaves only the usage text.
    if (const auto exitCode =
            standinfaults::runFaultCommand(u"vmail"_qs, arguments[0], store.root(), rest))
        return *exitCode;
    return usage();
}
