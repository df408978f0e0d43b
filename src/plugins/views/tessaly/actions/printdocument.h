#pragma once

#include <QList>
#include <QTextTableFormat>

#include <memory>

class AMessage;
class CMessageMMS;
class QTextCursor;
class QTextDocument;
class QWidget;

/// Messages laid out for printing: for each a header table (sender picture, From, Sent, To, Cc and,
/// for multimedia messages, Subject) and its body, with a page break between messages.
class CPrintDocument
{
public:
    CPrintDocument();
    ~CPrintDocument();
    CPrintDocument(const CPrintDocument&) = delete;
    CPrintDocument& operator=(const CPrintDocument&) = delete;

    /// Null entries are left out. The messages are borrowed.
    void AddMessages(const QList<AMessage*>& messages);
    void AddMessage(AMessage* message);
    /// False without messages, or when one of them cannot be laid out.
    bool BuildDocument();
    /// False without messages.
    bool ShowPreview(QWidget* parent);
    bool PrintDocument(QWidget* parent);
    void Clear();

    const QTextDocument& document() const { return *mp_document; }

private:
    bool SetMessageToDocument(AMessage* message, bool isLast);
    bool AddSenderPicture(AMessage* message);
    bool SetMMSSlidesToDocument(CMessageMMS* message, QTextTableFormat tableFormat);

    std::unique_ptr<QTextDocument> mp_document;
    std::unique_ptr<QTextCursor> mp_cursor;
    QList<AMessage*> m_messages;
};
