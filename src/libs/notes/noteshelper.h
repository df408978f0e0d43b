#pragma once

// The one door to the notes runtime: it finds the runtime's folder through the registry, loads
// nnotes by name, binds its 96 functions, starts and ends the runtime, and keeps the two pieces
// of runtime state that outlive a call: this library's entry in EXTMGR_ADDINS and the shared
// block "PasswordMemory", through which the password reaches the add-in's hook. Every caller
// reaches the runtime only through the functions bound here. One object a module.

#include "notes/notesapi.h"

#include "platform/library.h"
#include "platform/registry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class SharedSection;
}

namespace notes {

/// Every function of the runtime, null until bound.
struct NotesFunctions
{
#define NOTES_DECLARE_POINTER(name, result, parameters) name##_t name = nullptr;
    NOTES_RUNTIME_FUNCTIONS(NOTES_DECLARE_POINTER)
    NOTES_API_FUNCTIONS(NOTES_DECLARE_POINTER)
#undef NOTES_DECLARE_POINTER
};

class CNotesHelper
{
public:
    /// What LoadNotes answers when the runtime cannot be loaded, bound or started.
    static constexpr int kNotLoaded = 1000;
    /// The block's name and size; the password takes at most one byte less.
    static const QString kPasswordBlockName;
    static constexpr std::size_t kPasswordBlockSize = 256;

    CNotesHelper();
    virtual ~CNotesHelper();
    CNotesHelper(const CNotesHelper&) = delete;
    CNotesHelper& operator=(const CNotesHelper&) = delete;

    /// The object of this module.
    static CNotesHelper& instance();

    /// Keeps the add-in's library name and the text that names this computer as a server, then
    /// LoadNotes: 0 or kNotLoaded.
    int Initialise(bool threadMode, std::optional<platform::Registry> root, const QString& subKey,
                   const QString& valueName, const QString& addInName, const QString& localServer);
    /// 0 when all 96 functions are bound and the runtime started, otherwise kNotLoaded. With a
    /// registry root, the value names the notes.ini to start with; in thread mode only the
    /// calling thread is started.
    int LoadNotes(bool threadMode, std::optional<platform::Registry> root, const QString& subKey,
                  const QString& valueName);
    /// The machine's key of a runtime version (4 to 8), or of the program's path for any other.
    static QString OpenInstallKey(int version);
    /// The runtime's folder from the key: "Path", else "Default", else the key's default value,
    /// without trailing separators and without a program's file name. 0 when a value was read.
    static int ReadInstallPath(const QString& key, QString& folder);
    /// Puts the folder in front of PATH when it is not on it, then loads nnotes from that
    /// folder. 0 when loaded, 1 otherwise.
    int LoadLibraryFromPath(const QString& folder);
    /// Asked, with the path that failed, when the runtime does not start for want of its
    /// notes.ini: true when the user has put another path into the registry value, which is then
    /// tried. Only the start with a registry value asks.
    using IniFinder = std::function<bool(const QByteArray& failedPath)>;
    void SetIniFinder(IniFinder finder) { m_iniFinder = std::move(finder); }
    /// The bytes of a notes.ini path that the runtime takes, without its ending zero.
    static constexpr int kIniPathRoom = 511;
    /// 1 when the value was read, 0 otherwise, also for a path longer than kIniPathRoom.
    static int ReadIniPath(const platform::Registry& root, const QString& subKey,
                           const QString& valueName, QByteArray& path);
    /// The runtime started and all functions bound.
    bool IsReady() const;
    /// Ends a started runtime and unloads it. 0.
    int Terminate();

    /// Names this library in EXTMGR_ADDINS and, when wanted and the password is not empty,
    /// puts the password into the shared block unless the block exists already.
    void RegisterAddIn(bool passwordWanted, const QString& password);
    /// Puts back the EXTMGR_ADDINS that was there, when it was changed, and zeroes and drops the
    /// shared block.
    void UnregisterAddIn();

    /// Opens a database with the password in the shared block for the time of the call (unless
    /// a block exists already). The runtime's status; 0 without a runtime.
    STATUS OpenDatabase(const QByteArray& path, DBHANDLE& database, const QString& password,
                        std::size_t blockSize = kPasswordBlockSize);
    /// 0 when the database opens and holds a form of each data type asked for, 1 when it does
    /// not open, kFormsMissing when it holds none of those forms. Flags: 1, 2 and 4 ask for
    /// "Appointment", 8 for "Task", 16 for "Person", 64 for "Memo".
    static constexpr std::int32_t kFormsMissing = std::int32_t(0x80004005);
    std::int32_t CheckDatabase(const QString& server, const QString& file, const QString& password,
                               std::uint32_t dataTypes);

    // The settings of the user's notes.ini that a partnership starts from.
    /// "KeyFileName", the user's ID file; empty without a runtime.
    QString GetKeyFileName() const;
    /// The first address book of "NAMES". 0 when read, or when no runtime was loaded (nothing
    /// written); kNotLoaded, with the runtime's text of the start status, when it did not start.
    int GetNamesFile(QString* errorText, QString& file) const;
    /// The abbreviated "MailServer" and "MailFile"; answers as GetNamesFile.
    int GetMailServerAndFile(QString* errorText, QString& server, QString& file) const;

    /// Appends the abbreviated names of the servers that the user's client knows on each port
    /// of "Ports"; a port whose list cannot be read is passed over. 0.
    int GetServerList(QStringList& servers, const QString& password);
    /// The runtime's server list of one port, with the password in the shared block for the
    /// time of the call (unless a block exists already). The runtime's status; 0 without one.
    STATUS GetServerListOnPort(const QByteArray& port, DHANDLE& list, const QString& password,
                               std::size_t blockSize = kPasswordBlockSize);
    /// Replaces `databases` with the paths of the databases of the server's data folder (of
    /// this computer for the local-server text); empty when the folder cannot be searched.
    /// Left alone without a runtime. 0.
    int ListDatabases(QStringList& databases, const QString& server, const QString& password);

    /// The runtime's OSTranslate over the text, ended by a zero byte.
    QByteArray TranslateText(const QByteArray& text, WORD mode) const;
    QString LmbcsToString(const QByteArray& text) const;
    /// Empty for an empty text.
    QByteArray StringToLmbcs(const QString& text) const;

    static STATUS CountMatchesCallback(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);
    static STATUS CollectPathsCallback(void* parameter, SEARCH_MATCH* match, ITEM_TABLE* summary);

    const NotesFunctions& api() const { return m_api; }
    /// The status of the last start: 0 started, 1 before the first and after Terminate.
    STATUS startStatus() const { return m_startStatus; }
    const QString& errorDetail() const { return m_errorDetail; }
    void setErrorDetail(const QString& detail) { m_errorDetail = detail; }
    const QString& addInName() const { return m_addInName; }
    const QString& localServer() const { return m_localServer; }
    /// Where the search callbacks of this class write: a match counter, a list of paths.
    void setSearchTarget(void* target) { m_searchTarget = target; }

private:
    bool bindRuntimeFunctions();
    bool bindFunctions();
    STATUS startRuntime(std::optional<platform::Registry> root, const QString& subKey,
                        const QString& valueName);
    QByteArray takeEnvironment(const char* name) const;
    int settingsReadable(QString* errorText) const;
    /// The shared block with the password, made for one call; null when a block exists
    /// already, whose content then answers the runtime. Cleared before it is released.
    std::unique_ptr<platform::SharedSection> lendPassword(const QString& password,
                                                          std::size_t blockSize) const;
    void appendServers(DHANDLE list, QStringList& servers) const;

    /// A search of a data folder's databases, by file type.
    static constexpr WORD kDirectorySearchFlags = 6;
    static constexpr WORD kDirectoryClasses = 0x2004;
    /// The room of a setting's text, and of a runtime message.
    static constexpr std::size_t kSettingTextSize = 256;

    bool m_threadMode = false;
    bool m_started = false;
    bool m_bound = false;
    std::optional<platform::Library> m_library;
    STATUS m_startStatus = 1;
    IniFinder m_iniFinder;
    void* m_searchTarget = nullptr;
    NotesFunctions m_api;
    bool m_addInListChanged = false;
    QByteArray m_savedAddIns;
    std::unique_ptr<platform::SharedSection> m_passwordBlock;
    QString m_errorDetail;
    QString m_addInName;
    QString m_localServer;
};

} // namespace notes
