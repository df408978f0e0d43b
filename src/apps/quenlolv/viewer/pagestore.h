#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace quenlolv {

/// The viewer's own temporary folder and what it writes there: page files, the logo, the
/// background and the pictures of entries. Two viewers never share it; it is removed with the
/// store.
class CPageStore
{
public:
    CPageStore();

    bool isValid() const { return m_folder.isValid(); }
    QString folder() const { return m_folder.path(); }

    /// Deletes every file written since the last reset.
    void ResetTempFiles();
    /// A new file of the bytes, named with the prefix and suffix: its path, or empty.
    QString Store(const QString& prefix, const QString& suffix, const QByteArray& bytes);
    /// A page as a file: UTF-16 little-endian with a byte order mark.
    QString StorePage(const QString& page);

private:
    QTemporaryDir m_folder;
    std::vector<QString> m_files;
    int m_serial = 0;
};

} // namespace quenlolv
