/*
 * Unpacks a cabinet from memory with libarchive and hands the name and bytes of its entries to a
 * callback, one at a time. readCabinet walks the headers, and readData fills a buffer of the size
 * that the header states before the callback sees it, so an entry that is cut short is not
 * delivered in part.
 */
#include "platform/msi/cabinet.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace platform::msi {
namespace {

struct ArchiveDeleter
{
    void operator()(archive* reader) const { archive_read_free(reader); }
};

bool readData(archive* reader, qint64 size, QByteArray& data)
{
    data.resize(size > 0 ? size : 0);
    qint64 done = 0;
    while (done < data.size()) {
        const la_ssize_t read = archive_read_data(reader, data.data() + done, data.size() - done);
        // Zero means that the data ended before the stated size, a negative value that reading
        // failed.
        if (read <= 0)
            return false;
        done += read;
    }
    return true;
}

} // namespace

bool readCabinet(const QByteArray& cabinet,
                 const std::function<bool(const QString& name, const QByteArray& data)>& entry)
{
    std::unique_ptr<archive, ArchiveDeleter> reader(archive_read_new());
    archive_read_support_format_cab(reader.get());
    if (archive_read_open_memory(reader.get(), cabinet.constData(), cabinet.size()) != ARCHIVE_OK)
        return false;

    for (;;) {
        archive_entry* header = nullptr;
        const int status = archive_read_next_header(reader.get(), &header);
        if (status == ARCHIVE_EOF)
            return true;
        // A warning still comes with a usable header, so the entry is read.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return false;
        QByteArray data;
        if (!readData(reader.get(), archive_entry_size(header), data))
            return false;
        if (!entry(QString::fromUtf8(archive_entry_pathname(header)), data))
            return false;
    }
}

} // namespace platform::msi
