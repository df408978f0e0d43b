#pragma once

#include "syncml/parser/messagehandler.h"
#include "syncml/parser/smlparser.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace syncml::test {

/// The body builder with the header objects that the server engine puts in first: SyncML,
/// SyncHdr, SyncBody, Final and the two end markers, commands going in before Final.
class MessageBuilder : public CSMLMessageHandler
{
public:
    MessageBuilder(std::int16_t version, bool wbxml, bool numericIds = false);

    /// Adds the command; fails the test when it is refused.
    void add(std::unique_ptr<CXMLObject> command);
    /// A Sync container whose commands are those added until `closeSync`.
    void openSync(std::unique_ptr<CXMLObject> sync);
    void closeSync();
    /// The whole message as the parser writes it.
    QByteArray message();

    CSMLParser& parser() { return m_writer; }
    const CProtocolMode& mode() const { return m_mode; }

private:
    void putHeader();

    CProtocolMode m_mode;
    CStreamHandler m_stream;
    CSMLParser m_writer{&m_stream};
};

/// Every command of the codec, as the server or a client would send them: header with Cred and
/// MaxMsgSize, Status with Chal and anchors, Alert, Put and Results with device information,
/// Get, a Sync with NumberOfChanges and MaxObjSize holding an Add with MoreData, a Replace and a
/// Delete with Archive and SftDel, and a Map.
QByteArray everyCommand(std::int16_t version, bool wbxml, bool numericIds);

/// A note and a LocURI with the characters that markup uses, in one Add.
QByteArray markupNote(std::int16_t version, bool wbxml, const QByteArray& note,
                      const QString& locUri);

} // namespace syncml::test
