#include "virtualphone/files/foldernames.h"

#include <QDirIterator>

#include <chrono>

namespace virtualphone {
namespace {

namespace fs = std::filesystem;

/// Longer than a tick of the clock by which the system stamps changes.
constexpr auto kStampGrain = std::chrono::milliseconds(20);

fs::file_time_type changeOf(const QString& folder)
{
    std::error_code error;
    const fs::file_time_type changed = fs::last_write_time(folder.toStdU16String(), error);
    return error ? fs::file_time_type::max() : changed;
}

} // namespace

FolderNames& FolderNames::instance()
{
    static FolderNames names;
    return names;
}

FolderNames::Index FolderNames::build(const QString& folder)
{
    Index index;
    const fs::file_time_type changed = changeOf(folder);
    const bool isSettled = fs::file_time_type::clock::now() - changed > kStampGrain;
    index.changed = isSettled ? changed : fs::file_time_type::min();
    QDirIterator entries(folder, QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot
                                     | QDir::NoSymLinks);
    while (entries.hasNext()) {
        const QString name = entries.nextFileInfo().fileName();
        index.names.insert(name.toCaseFolded(), name);
    }
    return index;
}

bool FolderNames::isCurrent(const Index& index, const QString& folder)
{
    return changeOf(folder) == index.changed;
}

QString FolderNames::find(const QString& folder, const QString& name)
{
    const std::lock_guard lock(m_mutex);
    auto found = m_folders.find(folder);
    if (found == m_folders.end() || !isCurrent(*found, folder))
        found = m_folders.insert(folder, build(folder));
    return found->names.value(name.toCaseFolded());
}

void FolderNames::add(const QString& folder, const QString& name)
{
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_folders.find(folder); found != m_folders.end())
        found->names.insert(name.toCaseFolded(), name);
}

void FolderNames::remove(const QString& folder, const QString& name)
{
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_folders.find(folder); found != m_folders.end())
        found->names.remove(name.toCaseFolded());
}

void FolderNames::settled(const QString& folder)
{
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_folders.find(folder); found != m_folders.end())
        found->changed = changeOf(folder);
}

void FolderNames::forget(const QString& folder)
{
    const std::lock_guard lock(m_mutex);
    m_folders.remove(folder);
}

} // namespace virtualphone
