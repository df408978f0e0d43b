// vnotes: makes a data folder of the notes runtime, fills it, dumps its databases as JSON, adds a
// document to one as the user's own program would make it, and sets the id's password. The
// document that `add` takes is a note of a dump, of which only its items and the objects of its
// attached files count; the new note's universal id is printed.
//
//     vnotes create [--ini PATH] [--user NAME]
//     vnotes seed [--ini PATH] [--persons N] [--appointments N] [--todos N] [--memos N]
//     vnotes dump [--ini PATH] DATABASE
//     vnotes add [--ini PATH] DATABASE FILE
//     vnotes password [--ini PATH] TEXT
//     vnotes lock|full|damage|clear [--ini PATH] DATABASE
//     vnotes slow [--ini PATH] DATABASE MILLISECONDS

#include "notes/store/database.h"
#include "notes/store/datafolder.h"
#include "notes/store/seed.h"

#include "faults/store/storefaults.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace notesstore;

const QString kDefaultUser = u"CN=Ada Lovelace/O=Kavrel"_qs;

int fail(const QString& message)
{
    QTextStream(stderr) << "vnotes: " << message << '\n';
    return 1;
}

std::optional<NotesIni> readIni(const QString& path)
{
    return NotesIni::read(path);
}

int create(const QString& iniPath, const QString& user)
{
    if (!createDataFolder(iniPath, user.isEmpty() ? kDefaultUser : user))
        return fail(u"cannot create the data folder of %1"_qs.arg(iniPath));
    return 0;
}

int seed(const QString& iniPath, const QCommandLineParser& options)
{
    const auto ini = readIni(iniPath);
    if (!ini)
        return fail(u"no notes.ini at %1"_qs.arg(iniPath));
    const SeedCounts counts{options.value(u"persons"_qs).toInt(),
                            options.value(u"appointments"_qs).toInt(),
                            options.value(u"todos"_qs).toInt(), options.value(u"memos"_qs).toInt()};
    if (!seedDataFolder(*ini, counts, QDate::currentDate()))
        return fail(u"cannot fill the databases"_qs);
    return 0;
}

int dump(const QString& iniPath, const QString& path)
{
    const auto ini = readIni(iniPath);
    if (!ini)
        return fail(u"no notes.ini at %1"_qs.arg(iniPath));
    const auto folder = databaseFolder(ini->folder(), path);
    if (!folder)
        return fail(u"%1 names no database"_qs.arg(path));
    auto opened = Database::open(*folder);
    if (const notes::STATUS* status = std::get_if<notes::STATUS>(&opened))
        return fail(u"cannot open %1 (status 0x%2)"_qs.arg(path).arg(*status, 4, 16, QChar(u'0')));
    const Database& database = *std::get<std::shared_ptr<Database>>(opened);
    QJsonArray notes;
    for (const auto& [id, note] : database.notes())
        notes.append(QJsonDocument::fromJson(writeNote(note)).object());
    const QJsonObject result{{u"title"_qs, database.title()}, {u"notes"_qs, notes}};
    std::fputs(QJsonDocument(result).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}

int add(const QString& iniPath, const QString& path, const QString& file)
{
    const auto ini = readIni(iniPath);
    if (!ini)
        return fail(u"no notes.ini at %1"_qs.arg(iniPath));
    const auto folder = databaseFolder(ini->folder(), path);
    if (!folder)
        return fail(u"%1 names no database"_qs.arg(path));
    auto opened = Database::open(*folder);
    if (const notes::STATUS* status = std::get_if<notes::STATUS>(&opened))
        return fail(u"cannot open %1 (status 0x%2)"_qs.arg(path).arg(*status, 4, 16, QChar(u'0')));
    Database& database = *std::get<std::shared_ptr<Database>>(opened);
    QFile given(file);
    if (!given.open(QIODevice::ReadOnly))
        return fail(u"cannot read %1"_qs.arg(file));
    // The document's own items in a new note of the database, which gives it its identity.
    Note fresh;
    fresh.id = 1;
    fresh.oid = database.newOid();
    fresh.modified = fresh.oid.SequenceTime;
    QJsonObject json = QJsonDocument::fromJson(writeNote(fresh)).object();
    const QJsonObject document = QJsonDocument::fromJson(given.readAll()).object();
    json[u"items"_qs] = document[u"items"_qs];
    // The files that its "$FILE" items name, such as a person's picture.
    if (document.contains(u"objects"_qs))
        json[u"objects"_qs] = document[u"objects"_qs];
    std::optional<Note> note = readNote(QJsonDocument(json).toJson());
    if (!note)
        return fail(u"the items of %1 do not read"_qs.arg(file));
    note->id = 0;
    if (!database.save(*note))
        return fail(u"cannot write into %1"_qs.arg(path));
    QTextStream(stdout) << unidText({note->oid.File, note->oid.Note}) << '\n';
    return 0;
}

/// A fault command over the database's folder.
int setFaults(const QString& iniPath, const QString& command, const QStringList& arguments)
{
    const auto ini = readIni(iniPath);
    if (!ini)
        return fail(u"no notes.ini at %1"_qs.arg(iniPath));
    const auto folder = databaseFolder(ini->folder(), arguments.value(1));
    if (!folder)
        return fail(u"%1 names no database"_qs.arg(arguments.value(1)));
    return *standinfaults::runFaultCommand(u"vnotes"_qs, command, *folder, arguments.mid(2));
}

int password(const QString& iniPath, const QString& text)
{
    const auto ini = readIni(iniPath);
    if (!ini)
        return fail(u"no notes.ini at %1"_qs.arg(iniPath));
    const QString path = ini->folder() + u'/' + ini->value(u"KeyFileName"_qs);
    auto id = IdFile::read(path);
    if (!id)
        return fail(u"no id file at %1"_qs.arg(path));
    QByteArray bytes = text.toUtf8();
    id->setPassword(bytes);
    bytes.fill('\0');
    return id->write(path) ? 0 : fail(u"cannot write %1"_qs.arg(path));
}

void printUsage(FILE* stream)
{
    QTextStream(stream)
        << "usage: vnotes create|seed|dump DATABASE|add DATABASE FILE|password TEXT [--ini PATH]\n"
        << standinfaults::faultCommandUsage(u"vnotes"_qs, u"DATABASE"_qs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({
        {u"ini"_qs, u"The notes.ini of the data folder."_qs, u"path"_qs, defaultIniPath()},
        {u"user"_qs, u"The user's name in a new id."_qs, u"name"_qs},
        {u"persons"_qs, u"Persons to add."_qs, u"count"_qs, u"0"_qs},
        {u"appointments"_qs, u"Appointments to add."_qs, u"count"_qs, u"0"_qs},
        {u"todos"_qs, u"To-dos to add."_qs, u"count"_qs, u"0"_qs},
        {u"memos"_qs, u"Inbox memos to add."_qs, u"count"_qs, u"0"_qs},
        {{u"h"_qs, u"help"_qs}, u"Shows the usage."_qs},
    });
    parser.addPositionalArgument(u"command"_qs, u"create, seed, dump, add or password"_qs);
    parser.process(application);
    if (parser.isSet(u"help"_qs)) {
        printUsage(stdout);
        return 0;
    }
    const QStringList arguments = parser.positionalArguments();
    const QString command = arguments.value(0);
    const QString iniPath = parser.value(u"ini"_qs);
    if (command == u"create"_qs && arguments.size() == 1)
        return create(iniPath, parser.value(u"user"_qs));
    if (command == u"seed"_qs && arguments.size() == 1)
        return seed(iniPath, parser);
    if (command == u"dump"_qs && arguments.size() == 2)
        return dump(iniPath, arguments[1]);
    if (command == u"add"_qs && arguments.size() == 3)
        return add(iniPath, arguments[1], arguments[2]);
    if (command == u"password"_qs && arguments.size() == 2)
        return password(iniPath, arguments[1]);
    static const QStringList faultCommands{u"lock"_qs, u"full"_qs, u"damage"_qs, u"slow"_qs,
                                           u"clear"_qs};
    if (faultCommands.contains(command) && arguments.size() >= 2)
        return setFaults(iniPath, command, arguments);
    printUsage(stderr);
    return 2;
}
