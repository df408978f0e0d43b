#pragma once

// The byte forms of item values: text lists, time lists, numbers and times.

#include "notes/notesapi.h"

#include <QByteArray>
#include <QByteArrayList>

#include <optional>
#include <vector>

namespace notesstore {

QByteArray textListValue(const QByteArrayList& texts);
/// None when the bytes do not hold a whole list.
std::optional<QByteArrayList> textListEntries(const QByteArray& value);

struct TimeList
{
    std::vector<notes::TIMEDATE> times;
    std::vector<std::pair<notes::TIMEDATE, notes::TIMEDATE>> ranges;
};
QByteArray timeListValue(const TimeList& list);
std::optional<TimeList> timeListEntries(const QByteArray& value);

QByteArray numberValue(double number);
std::optional<double> numberOf(const QByteArray& value);
QByteArray timeValue(const notes::TIMEDATE& time);
std::optional<notes::TIMEDATE> timeOf(const QByteArray& value);

/// The file object of a "$FILE" item and the file's name after it.
struct FileObject
{
    notes::FILEOBJECT head{};
    QByteArray name;
};
QByteArray fileObjectValue(const QByteArray& name, notes::DWORD objectId, notes::DWORD size);
std::optional<FileObject> fileObjectOf(const QByteArray& value);

} // namespace notesstore
