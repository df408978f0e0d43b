#include "notes/noteshelper.h"

#include "platform/codepage.h"
#include "platform/resolver.h"
#include "platform/sections/sharedsection.h"

#include <QDir>

#include <cstring>

namespace notes {

namespace {

/// The versions whose keys are tried, newest first; 3 stands for the program's path.
constexpr int kVersions[] = {8, 7, 6, 5, 4, 3};
constexpr int kFirstKeyedVersion = 4;
constexpr int kLastKeyedVersion = 8;
/// OSTranslate takes 16-bit lengths, and its output can be three times its input.
constexpr qsizetype kLmbcsPiece = 65535;
constexpr qsizetype kUtf8Piece = 21845;
constexpr WORD kPathSize = 257;
constexpr WORD kSummaryTextSize = 780;

struct FormFlag
{
    std::uint32_t flags;
    const char* form;
};

constexpr FormFlag kForms[] = {
    {0x07, "Appointment"},
    {0x08, "Task"},
    {0x10, "Person"},
    {0x40, "Memo"},
};

/// The length that keeps whole UTF-8 characters within `limit` bytes from `start`.
qsizetype pieceLength(const QByteArray& text, qsizetype start, qsizetype limit)
{
    qsizetype length = std::min(limit, text.size() - start);
    if (start + length >= text.size())
        return length;
    qsizetype end = start + length;
    while (end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end > start ? end - start : length;
}

QString trimmedFolder(QString folder)
{
    while (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        folder.chop(1);
    if (folder.endsWith(u".exe"_qs)) {
        const qsizetype separator = std::max(folder.lastIndexOf(u'\\'), folder.lastIndexOf(u'/'));
        folder.truncate(std::max<qsizetype>(separator, 0));
    }
    return folder;
}

} // namespace

const QString CNotesHelper::kPasswordBlockName = u"PasswordMemory"_qs;

CNotesHelper::CNotesHelper() = default;

CNotesHelper::~CNotesHelper()
{
    UnregisterAddIn();
}

CNotesHelper& CNotesHelper::instance()
{
    static CNotesHelper helper;
    return helper;
}

int CNotesHelper::Initialise(bool threadMode, std::optional<platform::Registry> root,
                             const QString& subKey, const QString& valueName,
                             const QString& addInName, const QString& localServer)
{
    m_addInName = addInName;
    m_localServer = localServer;
    return LoadNotes(threadMode, root, subKey, valueName);
}

int CNotesHelper::LoadNotes(bool threadMode, std::optional<platform::Registry> root,
                            const QString& subKey, const QString& valueName)
{
    m_threadMode = threadMode;
    for (const int version : kVersions) {
        if (m_library)
            break;
        QString folder;
        if (ReadInstallPath(OpenInstallKey(version), folder) == 0)
            LoadLibraryFromPath(folder);
    }
    if (m_library && bindRuntimeFunctions() && !m_started) {
        m_startStatus = startRuntime(root, subKey, valueName);
        m_started = m_startStatus == NOERROR;
    }
    if (m_started && !m_bound)
        m_bound = bindFunctions();
    return m_bound ? 0 : kNotLoaded;
}

QString CNotesHelper::OpenInstallKey(int version)
{
    if (version >= kFirstKeyedVersion && version <= kLastKeyedVersion)
        return u"SOFTWARE\\Lotus\\Notes\\%1.0"_qs.arg(version);
    return u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\notes.exe"_qs;
}

int CNotesHelper::ReadInstallPath(const QString& key, QString& folder)
{
    const platform::Registry machine = platform::Registry::machine();
    if (!machine.hasKey(key))
        return 2;
    std::optional<QString> value = machine.string(key, u"Path"_qs);
    if (!value || value->isEmpty())
        value = machine.string(key, u"Default"_qs);
    if (!value)
        value = machine.string(key);
    if (!value)
        return 2;
    folder = trimmedFolder(*value);
    return 0;
}

int CNotesHelper::LoadLibraryFromPath(const QString& folder)
{
    const QString separator(QDir::listSeparator());
    const QString path = QString::fromLocal8Bit(qgetenv("PATH"));
    const QString wrappedPath = separator + path + separator;
    if (!folder.isEmpty()
        && !wrappedPath.contains(separator + folder + separator, Qt::CaseInsensitive))
        qputenv("PATH", (path.isEmpty() ? folder : folder + separator + path).toLocal8Bit());
    const QString file = platform::findLibrary(folder + u"/nnotes.dll"_qs);
    auto library = platform::Library::load(file.isEmpty() ? folder + u"/nnotes.so"_qs : file);
    if (!library) {
        m_errorDetail = library.error();
        return 1;
    }
    m_library = *library;
    return 0;
}

int CNotesHelper::ReadIniPath(const platform::Registry& root, const QString& subKey,
                              const QString& valueName, QByteArray& path)
{
    const auto value = root.string(subKey, valueName);
    if (!value)
        return 0;
    // A path that does not fit the runtime's field is not cut into another path.
    const QByteArray bytes = value->toUtf8();
    if (bytes.size() > kIniPathRoom)
        return 0;
    path = bytes;
    return 1;
}

bool CNotesHelper::bindRuntimeFunctions()
{
#define NOTES_BIND(name, result, parameters)                                                       \
    if (!m_api.name && !(m_api.name = m_library->function<result parameters>(#name)))              \
        return false;
    NOTES_RUNTIME_FUNCTIONS(NOTES_BIND)
    return true;
}

bool CNotesHelper::bindFunctions()
{
    NOTES_API_FUNCTIONS(NOTES_BIND)
#undef NOTES_BIND
    return true;
}

STATUS CNotesHelper::startRuntime(std::optional<platform::Registry> root, const QString& subKey,
                                  const QString& valueName)
{
    if (m_threadMode)
        return m_api.NotesInitThread();
    if (!root)
        return m_api.NotesInit();
    QByteArray iniPath;
    ReadIniPath(*root, subKey, valueName, iniPath);
    for (bool asked = false;; asked = true) {
        STATUS status = NOERROR;
        if (!iniPath.isEmpty()) {
            status = m_api.NotesInitIni(iniPath.constData());
        } else {
            status = m_api.NotesInitExtended(0, nullptr);
            // The user emptied the value: the runtime's own notes.ini does, so none is kept.
            if (status == NOERROR && asked)
                root->removeValue(subKey, valueName);
        }
        if (status != ERR_NO_NOTES_INI || !m_iniFinder || !m_iniFinder(iniPath))
            return status;
        // An unreadable value leaves the path as it was.
        ReadIniPath(*root, subKey, valueName, iniPath);
    }
}

bool CNotesHelper::IsReady() const
{
    return m_started && m_bound;
}

int CNotesHelper::Terminate()
{
    if (m_started && m_startStatus == NOERROR) {
        if (m_threadMode)
            m_api.NotesTermThread();
        else
            m_api.NotesTerm();
        m_startStatus = 1;
    }
    m_api = NotesFunctions{};
    m_library.reset();
    m_started = false;
    m_bound = false;
    return 0;
}

QByteArray CNotesHelper::takeEnvironment(const char* name) const
{
    char value[MAXENVVALUE + 1] = {};
    m_api.OSGetEnvironmentString(name, value, MAXENVVALUE);
    return QByteArray(value);
}

QString CNotesHelper::GetKeyFileName() const
{
    if (!m_bound)
        return {};
    return platform::fromSystemCodePage(takeEnvironment("KeyFileName"));
}

/// 0 when the settings can be read; kNotLoaded, with the start status's text, when the
/// runtime did not start.
int CNotesHelper::settingsReadable(QString* errorText) const
{
    if (m_bound)
        return 0;
    if (errorText) {
        // The runtime's texts can be read without a started runtime.
        const OSLoadString_t loadString =
            m_api.OSLoadString
                ? m_api.OSLoadString
                : m_library->function<WORD(void*, STATUS, char*, WORD)>("OSLoadString");
        char text[kSettingTextSize] = {};
        if (loadString)
            loadString(nullptr, STATUS(m_startStatus & ERR_MASK), text, WORD(sizeof text));
        *errorText = platform::fromSystemCodePage(text);
    }
    return kNotLoaded;
}

int CNotesHelper::GetNamesFile(QString* errorText, QString& file) const
{
    if (!m_library)
        return 0;
    if (const int status = settingsReadable(errorText))
        return status;
    const QByteArray names = takeEnvironment("NAMES");
    file = platform::fromSystemCodePage(names.split(',').constFirst());
    return 0;
}

int CNotesHelper::GetMailServerAndFile(QString* errorText, QString& server, QString& file) const
{
    if (!m_library)
        return 0;
    if (const int status = settingsReadable(errorText))
        return status;
    const QByteArray mailFile = takeEnvironment("MailFile");
    const QByteArray mailServer = takeEnvironment("MailServer");
    char abbreviated[kSettingTextSize] = {};
    m_api.DNAbbreviate(0, nullptr, mailServer.constData(), abbreviated, WORD(sizeof abbreviated),
                       nullptr);
    server = platform::fromSystemCodePage(abbreviated);
    file = platform::fromSystemCodePage(mailFile);
    return 0;
}

void CNotesHelper::RegisterAddIn(bool passwordWanted, const QString& password)
{
    if (!IsReady())
        return;
    m_savedAddIns = takeEnvironment("EXTMGR_ADDINS");
    QByteArray list = m_savedAddIns.toUpper();
    const QByteArray name = m_addInName.toUpper().toUtf8();
    if (!list.contains(name)) {
        if (!list.isEmpty())
            list += ", ";
        list += name.contains(".DLL") ? name : name + ".DLL";
    }
    m_api.OSSetEnvironmentVariable("EXTMGR_ADDINS", list.constData());

    if (!passwordWanted || password.isEmpty() || m_passwordBlock)
        return;
    if (auto existing = platform::SharedSection::open(kPasswordBlockName, kPasswordBlockSize)) {
        m_passwordBlock = std::move(existing);
        return;
    }
    m_passwordBlock = platform::SharedSection::create(kPasswordBlockName, kPasswordBlockSize);
    if (!m_passwordBlock)
        return;
    m_passwordBlock->clear();
    QByteArray text = StringToLmbcs(password);
    const std::size_t length =
        std::min<std::size_t>(std::size_t(text.size()), kPasswordBlockSize - 1);
    std::memcpy(m_passwordBlock->data(), text.constData(), length);
    text.fill('\0');
}

void CNotesHelper::UnregisterAddIn()
{
    if (m_addInListChanged && IsReady()) {
        m_api.OSSetEnvironmentVariable("EXTMGR_ADDINS", m_savedAddIns.constData());
        m_savedAddIns.clear();
        m_addInListChanged = false;
    }
    if (m_passwordBlock) {
        m_passwordBlock->clear();
        m_passwordBlock.reset();
    }
}

std::unique_ptr<platform::SharedSection> CNotesHelper::lendPassword(const QString& password,
                                                                    std::size_t blockSize) const
{
    if (platform::SharedSection::open(kPasswordBlockName, kPasswordBlockSize))
        return nullptr;
    std::unique_ptr<platform::SharedSection> block =
        platform::SharedSection::create(kPasswordBlockName, kPasswordBlockSize);
    QByteArray text = password.toUtf8().left(int(kPasswordBlockSize));
    if (block && !text.isEmpty()) {
        QByteArray translated = TranslateText(text, OS_TRANSLATE_NATIVE_TO_LMBCS);
        std::memset(block->data(), 0, std::min(blockSize, block->size()));
        std::memcpy(block->data(), translated.constData(),
                    std::min<std::size_t>(std::size_t(translated.size()), kPasswordBlockSize - 1));
        translated.fill('\0');
    }
    text.fill('\0');
    return block;
}

STATUS CNotesHelper::OpenDatabase(const QByteArray& path, DBHANDLE& database,
                                  const QString& password, std::size_t blockSize)
{
    if (!IsReady())
        return NOERROR;
    const std::unique_ptr<platform::SharedSection> block = lendPassword(password, blockSize);
    const QByteArray native = TranslateText(path, OS_TRANSLATE_LMBCS_TO_NATIVE);
    const STATUS status = m_api.NSFDbOpen(native.constData(), &database);
    if (block)
        block->clear();
    return status;
}

STATUS CNotesHelper::GetServerListOnPort(const QByteArray& port, DHANDLE& list,
                                         const QString& password, std::size_t blockSize)
{
    if (!IsReady())
        return NOERROR;
    const std::unique_ptr<platform::SharedSection> block = lendPassword(password, blockSize);
    const STATUS status = m_api.NSGetServerList(port.constData(), &list);
    if (block)
        block->clear();
    return status;
}

/// The list is a count, the names' lengths and then the names, not ended by zeros.
void CNotesHelper::appendServers(DHANDLE list, QStringList& servers) const
{
    const auto* words = static_cast<const WORD*>(m_api.OSLockObject(list));
    if (!words)
        return;
    const WORD count = words[0];
    const char* name = reinterpret_cast<const char*>(words + 1 + count);
    for (WORD index = 0; index < count; ++index) {
        const WORD length = words[1 + index];
        char full[kSettingTextSize] = {};
        std::memcpy(full, name, std::min<std::size_t>(length, kSettingTextSize - 1));
        name += length;
        char abbreviated[kSettingTextSize] = {};
        WORD abbreviatedLength = 0;
        m_api.DNAbbreviate(0, nullptr, full, abbreviated, WORD(sizeof abbreviated),
                           &abbreviatedLength);
        const QString server = LmbcsToString(QByteArray(abbreviated));
        if (!server.isEmpty())
            servers.append(server);
    }
    m_api.OSUnlockObject(list);
}

int CNotesHelper::GetServerList(QStringList& servers, const QString& password)
{
    if (!IsReady())
        return 0;
    for (const QByteArray& port : takeEnvironment("Ports").split(',')) {
        DHANDLE list = NULLHANDLE;
        if (GetServerListOnPort(port.left(kSettingTextSize - 1), list, password) != NOERROR)
            continue;
        appendServers(list, servers);
        m_api.OSMemFree(list);
    }
    return 0;
}

int CNotesHelper::ListDatabases(QStringList& databases, const QString& server,
                                const QString& password)
{
    if (!IsReady())
        return 0;
    const QByteArray serverText = StringToLmbcs(server == m_localServer ? QString() : server);
    char path[kPathSize] = {};
    m_api.OSPathNetConstruct(nullptr, serverText.constData(), "", path);
    DBHANDLE directory = NULLHANDLE;
    const STATUS opened = OpenDatabase(path, directory, password);
    databases.clear();
    if (opened != NOERROR)
        return 0;
    setSearchTarget(&databases);
    const STATUS searched =
        m_api.NSFSearch(directory, NULLHANDLE, nullptr, kDirectorySearchFlags, kDirectoryClasses,
                        nullptr, CollectPathsCallback, this, nullptr);
    setSearchTarget(nullptr);
    if (searched != NOERROR)
        databases.clear();
    m_api.NSFDbClose(directory);
    return 0;
}

std::int32_t CNotesHelper::CheckDatabase(const QString& server, const QString& file,
                                         const QString& password, std::uint32_t dataTypes)
{
    const QByteArray serverText = server == m_localServer ? QByteArray() : server.toUtf8();
    const QByteArray fileText = file.toUtf8();
    if (!IsReady())
        return 0;
    char path[kPathSize] = {};
    m_api.OSPathNetConstruct(nullptr, serverText.constData(), fileText.constData(), path);
    DBHANDLE database = NULLHANDLE;
    if (OpenDatabase(path, database, password) != NOERROR)
        return 1;

    QByteArrayList parts;
    for (const FormFlag& form : kForms) {
        if (dataTypes & form.flags)
            parts.append(QByteArray("($TITLE = \"") + form.form + "\")");
    }
    const QByteArray formula =
        "SELECT ((" + parts.join(" | ") + ") & (!@Contains($Flags; \"n\")));";
    std::int32_t result = 0;
    FORMULAHANDLE compiled = NULLHANDLE;
    WORD compiledLength = 0;
    STATUS compileError = NOERROR;
    WORD line = 0, column = 0, offset = 0, length = 0;
    if (m_api.NSFFormulaCompile(nullptr, 0, formula.constData(), WORD(formula.size()), &compiled,
                                &compiledLength, &compileError, &line, &column, &offset, &length)
        == NOERROR) {
        int matches = 0;
        setSearchTarget(&matches);
        const STATUS status =
            m_api.NSFSearch(database, compiled, nullptr, SEARCH_SUMMARY, NOTE_CLASS_FORM, nullptr,
                            CountMatchesCallback, this, nullptr);
        setSearchTarget(nullptr);
        m_api.OSMemFree(compiled);
        if (status == NOERROR && matches < 1 && !parts.isEmpty())
            result = kFormsMissing;
    }
    m_api.NSFDbClose(database);
    return result;
}

QByteArray CNotesHelper::TranslateText(const QByteArray& text, WORD mode) const
{
    QByteArray out(text.size() * 3 + 1, '\0');
    const WORD length =
        m_api.OSTranslate(mode, text.constData(), WORD(std::min<qsizetype>(text.size(), 0xFFFF)),
                          out.data(), WORD(std::min<qsizetype>(out.size(), 0xFFFF)));
    out.truncate(length);
    return out;
}

QString CNotesHelper::LmbcsToString(const QByteArray& text) const
{
    QString result;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype length = pieceLength(text, start, kLmbcsPiece);
        QByteArray buffer(std::min<qsizetype>(length * 3, 0xFFFF), '\0');
        const WORD translated =
            m_api.OSTranslate(OS_TRANSLATE_LMBCS_TO_UTF8, text.constData() + start, WORD(length),
                              buffer.data(), WORD(buffer.size()));
        result += QString::fromUtf8(buffer.constData(), translated);
        start += length;
    }
    return result;
}

QByteArray CNotesHelper::StringToLmbcs(const QString& text) const
{
    // The text may be the password: no copy of it but the result outlives the call.
    QByteArray utf8 = text.toUtf8();
    QByteArray result;
    result.reserve(utf8.size() * 3);
    for (qsizetype start = 0; start < utf8.size();) {
        const qsizetype length = pieceLength(utf8, start, kUtf8Piece);
        QByteArray buffer(length * 3, '\0');
        const WORD translated =
            m_api.OSTranslate(OS_TRANSLATE_UTF8_TO_LMBCS, utf8.constData() + start, WORD(length),
                              buffer.data(), WORD(buffer.size()));
        result.append(buffer.constData(), translated);
        buffer.fill('\0');
        start += length;
    }
    utf8.fill('\0');
    return result;
}

STATUS CNotesHelper::CountMatchesCallback(void* parameter, SEARCH_MATCH*, ITEM_TABLE*)
{
    auto* helper = static_cast<CNotesHelper*>(parameter);
    if (helper && helper->m_searchTarget)
        ++*static_cast<int*>(helper->m_searchTarget);
    return NOERROR;
}

STATUS CNotesHelper::CollectPathsCallback(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary)
{
    auto* helper = static_cast<CNotesHelper*>(parameter);
    if (!helper || !helper->m_searchTarget || !match || !(match->SERetFlags & SE_FMATCH)
        || !summary)
        return NOERROR;
    char path[kSummaryTextSize] = {};
    if (helper->m_api.NSFGetSummaryValue(summary, "$Path", path, kSummaryTextSize))
        static_cast<QStringList*>(helper->m_searchTarget)->append(helper->LmbcsToString(path));
    return NOERROR;
}

} // namespace notes
