#pragma once

#include "platform/database.h"
#include "platform/event.h"
#include "platform/registry.h"
#include "platform/registryvalue.h"

#include <cstdint>
#include <mutex>

namespace platform {

/// The event that is set after every write to the registry.
inline constexpr QLatin1String kRegistryWrittenEvent("registry-written");

/// How many writes this process made to the registry: with the generation of
/// kRegistryWrittenEvent, which counts those of every process, whether anything read from the
/// registry may have changed since.
std::uint32_t registryWritesOfThisProcess();

/// The file behind Registry. Safe across threads.
class RegistryStore
{
public:
    /// A key's names from the top, the first being its part's.
    using Key = QStringList;

    static Key keyOf(Registry::Part part, const QString& path);

    /// The store of the current root, opened on first use.
    static std::shared_ptr<RegistryStore> current();
    /// The store of the current root's volatile keys, in the run-time folder. Empty while no
    /// volatile key was ever made, so that readers of lasting keys pay nothing for it.
    static std::shared_ptr<RegistryStore> currentVolatile(bool create);

    enum class Kind { Lasting, Volatile };
    explicit RegistryStore(const QString& folder, Kind kind = Kind::Lasting);

    QVariant value(const Key& key, const QString& name);
    bool hasKey(const Key& key);
    QStringList subkeys(const Key& key);
    QStringList valueNames(const Key& key);

    bool createKey(const Key& key);
    bool setValue(const Key& key, const QString& name, const QVariant& value);
    bool removeValue(const Key& key, const QString& name);
    bool removeKey(const Key& key);
    /// Takes away the values that a suite's list of defaults put there, with the keys that held
    /// nothing else; the values written since stay, and a program of a suite with a list puts
    /// its defaults there again.
    bool removeInstalledDefaults();

    bool isWritable() const { return m_writable; }

private:
    bool open(const QString& path);
    bool isSound();
    void setAside(const QString& path);
    bool installDefaults();
    bool insertKey(const Key& key);
    /// Removes the key at `path` and then each parent while it holds nothing.
    bool removeWhileEmpty(QString path);

    Database::Rows read(const char* sql, const QVariantList& arguments);
    QStringList readNames(const char* sql, const Key& key);
    bool write(const std::function<bool()>& writes);

    QString m_folder;
    Kind m_kind;
    std::mutex m_mutex;
    std::optional<Database> m_database;
    bool m_damaged = false;
    bool m_writable = false;
    NamedEvent m_written{kRegistryWrittenEvent};
};

} // namespace platform
