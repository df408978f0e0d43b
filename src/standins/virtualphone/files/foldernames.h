#pragma once

#include "virtualphone/files/foldednames.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <limits>
#include <mutex>

#include <sys/stat.h>

namespace virtualphone {

/// The names in each folder of the memories by their case-folded forms, so that a name is
/// matched without regard to case without a walk through its folder. An index is built again
/// when its folder changed since; a change that this process makes adds its name at once and,
/// once it is done, counts as seen. A folder that changed a moment before it was walked is walked
/// again, since its time of change may not tell a change made right after. A name found may be
/// gone: the caller looks whether it is.
class FolderNames
{
public:
    static FolderNames& instance();

    /// A piece of work that looks up and writes many names, such as a folder sync's run: when the
    /// last one ends, every index goes, so that the names of all that it wrote are not held for
    /// the life of the process.
    class Use
    {
    public:
        Use();
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
    };

    /// The name in `folder` that equals `name` but for case; empty when there is none.
    QString find(const QString& folder, const QString& name);
    /// The same, for a caller that has just looked at the folder: `status` is what it saw.
    QString find(const QString& folder, const QString& name, const struct stat& status);
    void add(const QString& folder, const QString& name);
    void remove(const QString& folder, const QString& name);
    /// This process is done changing `folder`: the index holds what it did.
    void settled(const QString& folder);
    /// The same, with what a look at the folder showed once the change was done.
    void settled(const QString& folder, const struct stat& status);
    /// The next search of `folder` walks it again.
    void forget(const QString& folder);

private:
    /// A name that equals and hashes as its case-folded form does, without holding that form.
    struct CaselessName
    {
        QString name;

        bool operator==(const CaselessName& other) const { return sameFolded(name, other.name); }
        friend std::size_t qHash(const CaselessName& key, std::size_t seed)
        {
            return std::size_t(foldedHash(key.name, seed));
        }
    };

    struct Index
    {
        QSet<CaselessName> names;
        /// The folder's time of change when the index was last current, in nanoseconds since
        /// 1970; kNever when it never was.
        std::int64_t changed = kNever;
    };

    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::min();

    static Index build(const QString& folder);
    /// Puts the name into the index in place of one that equals it but for case.
    static void put(Index& index, const QString& name);
    /// `changed` is the folder's time of change now.
    QString find(const QString& folder, const QString& name, std::int64_t changed);
    void settled(const QString& folder, std::int64_t changed);

    std::mutex m_mutex;
    QHash<QString, Index> m_folders;
    int m_uses = 0;
};

} // namespace virtualphone
