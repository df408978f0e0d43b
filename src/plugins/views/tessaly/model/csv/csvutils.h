#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class AMessage;
class CContactInfo;
class QIODevice;
class QTextStream;

/// The view's own comma-separated form of messages: one record for each message, its kind first,
/// the user's list separator between fields and double quotes around texts.
class CCSVUtils
{
public:
    /// The separator is read once, when the view is loaded.
    static QChar Separator();
    static void SetSeparator(QChar separator);

    /// False when the stream has no device, or at the first null message.
    static bool WriteMessagesToCSV(const QList<AMessage*>& messages, QTextStream& stream);
    /// 0 with new messages that the caller owns, or an error code with none; `row` tells where
    /// for the codes 17 and 18.
    static int CreateMessagesFromCSVFile(const QString& path, QList<AMessage*>& messages, int& row);
    static int ReadFileContent(QIODevice* device, QList<AMessage*>& messages, int& row);
    static bool ParseCSVLine(const QString& record, QStringList& fields);
    static AMessage* CreateMessageFromCSVData(const QStringList& fields, int& code);
    static QString JoinAddresses(const QList<CContactInfo>& records, QChar separator);
    static QString GetAddress(const CContactInfo& record);
    static QString EscapeQuotes(const QString& text);

private:
    static void WriteMessage(AMessage* message, QTextStream& stream);
    static void ApplyField(AMessage* message, int index, const QString& field);
};
