/*
 * Writes byte strings as files with serial names in a temporary folder and remembers the paths, so
 * that a reset can delete them while the folder stays in use.
 */
#include "quenlolv/viewer/pagestore.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>

namespace quenlolv {

CPageStore::CPageStore()
    : m_folder(
        QDir(platform::knownFolder(platform::Folder::Temporary)).filePath(u"QuenloLV-XXXXXX"_qs))
{}

void CPageStore::ResetTempFiles()
{
    for (const QString& file : m_files)
        QFile::remove(file);
    m_files.clear();
}

QString CPageStore::Store(const QString& prefix, const QString& suffix, const QByteArray& bytes)
{
    if (!m_folder.isValid())
        return {};
    QString path;
    // The serial keeps counting across ResetTempFiles, so a deleted file's number is not handed
    // out again by this store.
    do {
        path = m_folder.filePath(u"%1%2%3"_qs.arg(prefix).arg(++m_serial).arg(suffix));
    } while (QFile::exists(path));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        // A short write counts as a failure too: the partial file goes, and m_files lists complete
        // files only.
        file.remove();
        return {};
    }
    m_files.push_back(path);
    return path;
}

QString CPageStore::StorePage(const QString& page)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : page) {
        const char16_t unit = c.unicode();
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }
    return Store(u"LV"_qs, u".html"_qs, bytes);
}

} // namespace quenlolv
