#pragma once

#include <QString>
#include <QStringList>

namespace synch {

/// "SRC", "INS", "AMD", "DEL", "SHD", "DTD", "REI", "UND", and "UNK" for any other code.
QString EntryStateName(int code);
/// "Appointment" … "Note", "Files" for 16, "Unknown" for any other value.
QString DataTypeName(int type);
/// "APT" … "NOT", "FIL" for 16; empty for any other value.
QString DataTypeShortName(int type);

/// A resource text with its "%s" and "%d" filled by `values`, in the order they appear; "%%" is a
/// percent sign. A placeholder without a value stays empty.
QString FormatText(const QString& format, const QStringList& values);

} // namespace synch
