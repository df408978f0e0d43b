#pragma once

// The package library speaks GLib, whose headers must come before Qt's keywords: this header
// comes first in a file that includes it.
#include <libmsi.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::msi {

template<typename T>
struct GObjectDeleter
{
    void operator()(T* object) const
    {
        if (object)
            g_object_unref(object);
    }
};

template<typename T>
using GObjectPointer = std::unique_ptr<T, GObjectDeleter<T>>;

QString fieldText(const LibmsiRecord* record, unsigned field);
/// 0 for a null field.
int fieldNumber(const LibmsiRecord* record, unsigned field);

/// Runs `sql` with the values of `parameters` in place of its question marks, when it is given,
/// and calls `row` for every row that it yields. False when the query cannot run.
bool runQuery(LibmsiDatabase* database, const QString& sql, LibmsiRecord* parameters,
              const std::function<void(const LibmsiRecord*)>& row = {});

} // namespace platform::msi
