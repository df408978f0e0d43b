#pragma once

#include "phone/api/files.h"
#include "phone/result.h"

#include <QHash>
#include <QStringList>

namespace virtualphone::imageexchange {

/// A phone's file as it was when it was fetched.
struct LoggedFile
{
    QString phonePath; ///< The layer's form: "\\E:\Images\a.jpg".
    qint64 bytes = 0;
    phone::FileTime modified = 0;
};

/// The transfer log of one phone, an XML file on the PC:
///
///     <transfer-log>
///       <previous-transfer><file path="PC path"/>...</previous-transfer>
///       <fetched><file phone="phone path" size="bytes" modified="file time"/>...</fetched>
///     </transfer-log>
///
/// "previous-transfer" lists the copies that the last transfer made; "fetched" every phone file
/// that was copied, which is not listed as new again while it stays as it was.
class TransferLog
{
public:
    /// Empty when the file does not exist; ESARV_FILE_DATA_INVALID when it cannot be read as a
    /// log, which must not pass for an empty one.
    static phone::Result<TransferLog> load(const QString& file);
    static phone::Result<TransferLog> parse(QByteArrayView text);

    bool contains(const QString& phonePath, qint64 bytes, phone::FileTime modified) const;
    const QStringList& previousTransfer() const { return m_previous; }

    /// The next file added begins the list of another transfer.
    void beginTransfer() { m_transferBegun = false; }
    void add(const LoggedFile& file, const QString& pcPath);

    QByteArray toXml() const;
    /// Whole or not at all.
    phone::Code save(const QString& file) const;

private:
    static QString keyOf(const QString& phonePath) { return phonePath.toCaseFolded(); }

    QStringList m_previous;
    QHash<QString, LoggedFile> m_fetched;
    QStringList m_order; ///< The keys of m_fetched, in the order they came.
    bool m_transferBegun = false;
};

} // namespace virtualphone::imageexchange
