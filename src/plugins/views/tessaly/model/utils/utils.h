#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <string>

class QMimeData;
class QWidget;

namespace phone {
struct CA_DATE_RECORD;
}

/// Small helpers of the message view: names and folders of files, sizes, conversions, dates of the
/// phone's records and two questions about the phone.
class CUtils
{
public:
    static bool IsMessageFile(const QString& path);
    static bool IsMMSFile(const QString& path);
    static bool IsVMGFile(const QString& path);
    static bool IsCSVFile(const QString& path);
    /// The local files that the data's addresses name, in their order.
    static QStringList LocalPaths(const QMimeData& data);
    /// The characters that file names may not hold, for messages about them.
    static QString GetIllegalCharactersText();
    /// The name with the characters that file names may not hold replaced by "_".
    static QString ReplaceIllegalCharacters(const QString& name);
    /// A path in the same folder whose file did not exist and now does, empty.
    static QString GetUniqueFileName(const QString& path);
    /// Replaces the file's content; false when it cannot be written.
    static bool SaveToFile(const QByteArray& bytes, const QString& path);
    static int GetSizeInKilobytes(qint64 bytes);
    /// "%1 kB".
    static QString GetSizeText(qint64 bytes);
    /// The folder of the view's temporary files, private to the user and created when missing.
    static QString GetTempFolder();
    static void CenterToParent(QWidget* dialog);
    static QString ToQString(const std::u16string& text);
    static std::u16string ToWString(const QString& text);
    static bool CopyBytes(const void* buffer, int length, QByteArray& bytes);
    /// Nothing for a null record. The record holds the time in UTC.
    static void ToCADate(const QDateTime& dateTime, phone::CA_DATE_RECORD* record);
    /// The local time of a record in UTC, at the local offset of that moment; invalid for an empty
    /// record.
    static QDateTime FromCADate(const phone::CA_DATE_RECORD& record);
    /// The moment as the PC's local time, fixed at the local offset of that moment.
    static QDateTime AtLocalOffset(const QDateTime& moment);
    /// Now, as the PC's local time at its present offset.
    static QDateTime LocalNow();
    /// The prefix, "ELID" when empty, and a number that the process has not given before.
    static QString GenerateUniqueName(const QString& prefix);
    static bool IsMessagingSupported(const QString& serial);
    /// True also when the phone cannot be asked.
    static bool IsMMSSupported(const QString& serial);
};
