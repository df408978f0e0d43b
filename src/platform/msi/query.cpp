/*
 * Wraps the package library's queries and record fields so that callers handle Qt strings and
 * callbacks, while the GLib objects, strings and errors made on the way are released here.
 */
#include "platform/msi/query.h"

namespace platform::msi {

QString fieldText(const LibmsiRecord* record, unsigned field)
{
    if (libmsi_record_is_null(record, field))
        return {};
    gchar* text = libmsi_record_get_string(record, field);
    // The library hands over a string that the caller must free; fromUtf8 copies it first.
    const QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

int fieldNumber(const LibmsiRecord* record, unsigned field)
{
    if (libmsi_record_is_null(record, field))
        return 0;
    return libmsi_record_get_int(record, field);
}

bool runQuery(LibmsiDatabase* database, const QString& sql, LibmsiRecord* parameters,
              const std::function<void(const LibmsiRecord*)>& row)
{
    // GLib expects the error pointer to be null before each call that may set it.
    GError* error = nullptr;
    GObjectPointer<LibmsiQuery> query(libmsi_query_new(database, sql.toUtf8().constData(), &error));
    if (!query) {
        if (error)
            g_error_free(error);
        return false;
    }
    if (!libmsi_query_execute(query.get(), parameters, &error)) {
        if (error)
            g_error_free(error);
        return false;
    }
    if (row) {
        for (;;) {
            // The reference is dropped after each turn, so a callback that keeps the record must
            // take its own.
            GObjectPointer<LibmsiRecord> record(libmsi_query_fetch(query.get(), &error));
            if (!record)
                break;
            row(record.get());
        }
        if (error)
            g_error_free(error);
    }
    libmsi_query_close(query.get(), nullptr);
    return true;
}

} // namespace platform::msi
