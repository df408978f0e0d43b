// Starting and ending the runtime, the extension manager, notes.ini, names and texts.

#include "notes/api/exports.h"
#include "notes/api/runtime.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

using namespace notesruntime;

namespace {

struct StatusText
{
    STATUS status;
    const char* text;
};

constexpr StatusText kStatusTexts[] = {
    {ERR_NOEXIST, "File does not exist"},
    {ERR_DBOPEN, "The database cannot be opened"},
    {ERR_DAMAGED, "The database is damaged"},
    {ERR_FILE, "The file cannot be written"},
    {ERR_RANGE, "The value is out of range"},
    {ERR_DB_IN_USE, "The database is in use by another program"},
    {ERR_DISK_FULL, "Insufficient disk space"},
    {ERR_INVALID_HANDLE, "Invalid handle"},
    {ERR_MEMORY, "Insufficient memory"},
    {ERR_INVALID_NOTE, "Invalid or nonexistent document"},
    {ERR_NOTE_DELETED, "The document has been deleted"},
    {ERR_ITEM_NOT_FOUND, "Item not found"},
    {ERR_NOT_FOUND, "Entry not found"},
    {ERR_NO_NOTES_INI, "The notes.ini file cannot be found"},
    {ERR_BAD_PASSWORD, "The password is not the password of the id file"},
    {ERR_PASSWORD_REQUIRED, "The id file needs a password, and none was given"},
    {ERR_FORMULA_COMPILATION, "The formula does not compile"},
};

/// "=path" on a command line names the notes.ini to use.
QString iniPathOf(int argc, char** argv)
{
    for (int index = 1; argv && index < argc; ++index) {
        if (argv[index] && argv[index][0] == '=')
            return QString::fromUtf8(argv[index] + 1);
    }
    return {};
}

STATUS copyName(const QString& name, char* result, WORD size, WORD* length)
{
    const WORD copied = copyText(name.toUtf8(), result, size);
    if (length)
        *length = copied;
    return NOERROR;
}

} // namespace

STATUS NotesInit()
{
    return Runtime::instance().start({});
}

STATUS NotesInitExtended(int argc, char** argv)
{
    return Runtime::instance().start(iniPathOf(argc, argv));
}

STATUS NotesInitThread()
{
    return Runtime::instance().start({});
}

STATUS NotesInitIni(const char* iniPath)
{
    return Runtime::instance().start(iniPath ? QString::fromUtf8(iniPath) : QString());
}

void NotesTermThread()
{
    Runtime::instance().end();
}

void NotesTerm()
{
    Runtime::instance().end();
}

STATUS EMRegister(WORD eventId, DWORD, EMHANDLER handler, WORD, HEMREGISTRATION* registration)
{
    if (!Runtime::instance().started())
        return ERR_NO_NOTES_INI;
    if (!handler || !registration)
        return ERR_RANGE;
    *registration = Runtime::instance().addHook(Hook{eventId, handler});
    return NOERROR;
}

STATUS EMDeregister(HEMREGISTRATION registration)
{
    return Runtime::instance().removeHook(registration) ? NOERROR : ERR_INVALID_HANDLE;
}

BOOL OSGetEnvironmentString(const char* name, char* buffer, WORD size)
{
    notesstore::NotesIni* ini = Runtime::instance().ini();
    if (!ini || !name || !buffer || size == 0)
        return 0;
    const QString value = ini->value(QString::fromUtf8(name));
    copyText(value.toUtf8(), buffer, size);
    return value.isEmpty() ? 0 : 1;
}

void OSSetEnvironmentVariable(const char* name, const char* value)
{
    if (notesstore::NotesIni* ini = Runtime::instance().ini(); ini && name)
        ini->setValue(QString::fromUtf8(name), value ? QString::fromUtf8(value) : QString());
}

STATUS SECKFMGetUserName(char* userName)
{
    if (!userName)
        return ERR_RANGE;
    const QString name = Runtime::instance().userName();
    if (name.isEmpty())
        return ERR_NOEXIST;
    copyText(name.toUtf8(), userName, MAXUSERNAME);
    return NOERROR;
}

WORD OSLoadString(void*, STATUS status, char* buffer, WORD size)
{
    for (const StatusText& entry : kStatusTexts) {
        if (entry.status == (status & ERR_MASK))
            return copyText(entry.text, buffer, size);
    }
    return copyText(QByteArray("Error ") + QByteArray::number(status & ERR_MASK, 16), buffer, size);
}

WORD OSTranslate(WORD, const char* in, WORD inLength, char* out, WORD outLength)
{
    if (!in || !out)
        return 0;
    const QByteArray text(in, inLength);
    const qsizetype length = wholeCharacters(text, outLength);
    std::memcpy(out, text.constData(), std::size_t(length));
    return WORD(length);
}

WORD ODSLength(WORD type)
{
    switch (type) {
    case TYPE_TIME:
        return sizeof(TIMEDATE);
    case TYPE_NUMBER:
        return sizeof(NUMBER);
    case TYPE_OBJECT:
        return sizeof(FILEOBJECT);
    case TYPE_TIME_RANGE:
        return sizeof(RANGE);
    default:
        return 0;
    }
}

STATUS DNAbbreviate(DWORD, const char*, const char* name, char* result, WORD size, WORD* length)
{
    if (!name)
        return ERR_RANGE;
    return copyName(notesstore::abbreviatedName(QString::fromUtf8(name)), result, size, length);
}

STATUS DNCanonicalize(DWORD, const char*, const char* name, char* result, WORD size, WORD* length)
{
    if (!name)
        return ERR_RANGE;
    QString text = QString::fromUtf8(name);
    if (!text.contains(u'/') && !text.contains(u'@') && !text.isEmpty()) {
        // A plain name joins the organisation of the user's own name.
        const QString user = Runtime::instance().userName();
        const qsizetype slash = user.indexOf(u'/');
        if (slash > 0)
            text += notesstore::abbreviatedName(user).mid(
                notesstore::abbreviatedName(user).indexOf(u'/'));
    }
    const auto canonical = notesstore::canonicalName(text);
    if (!canonical)
        return ERR_NOT_FOUND;
    return copyName(*canonical, result, size, length);
}

STATUS NSGetServerList(const char*, DHANDLE* list)
{
    if (!list)
        return ERR_RANGE;
    Runtime& runtime = Runtime::instance();
    if (!runtime.started())
        return ERR_NO_NOTES_INI;
    QByteArrayList names;
    for (const QFileInfo& folder :
         QDir(runtime.dataFolder()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!QFileInfo::exists(folder.filePath() + u"/database.json"_qs))
            names.append(folder.fileName().toUtf8());
    }
    QByteArray bytes;
    const WORD count = WORD(names.size());
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    for (const QByteArray& name : names) {
        const WORD length = WORD(name.size());
        bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    }
    for (const QByteArray& name : names)
        bytes.append(name);
    *list = runtime.add(Memory{bytes});
    return NOERROR;
}

STATUS OSPathNetConstruct(const char*, const char* server, const char* file, char* path)
{
    if (!file || !path)
        return ERR_RANGE;
    const QString joined = notesstore::joinDatabasePath(
        server ? QString::fromUtf8(server) : QString(), QString::fromUtf8(file));
    const QByteArray bytes = joined.toUtf8();
    if (bytes.size() >= MAXPATH)
        return ERR_RANGE;
    copyText(bytes, path, MAXPATH);
    return NOERROR;
}
