#pragma once

#include "syncml/codec.h"

#include "platform/export.h"

#include <cstdint>

namespace syncml {

class CSMLParser;

/// Collects the objects of one outgoing message in order, numbers the commands, keeps the
/// message under the phone's size limit and writes the body as text XML or WBXML. `StartMessage`
/// puts the SyncML, SyncHdr and SyncBody objects in and `AddSync` opens Sync containers;
/// commands go in at the insertion index, a Status among the Statuses already there by MsgRef
/// and CmdRef.
class KAVREL_EXPORT CSMLMessageHandler
{
public:
    CSMLMessageHandler();
    virtual ~CSMLMessageHandler();

    CSMLMessageHandler(const CSMLMessageHandler&) = delete;
    CSMLMessageHandler& operator=(const CSMLMessageHandler&) = delete;

    void SetParser(CSMLParser* parser) { m_pCodec = parser; }
    void SetOutputFormat(bool wbxml, const CProtocolMode* version);
    /// The largest message that the other side takes, which this one is built under. 0, or
    /// E_FAIL when a size other than 0 is below the body last built.
    HRESULT SetMaxMessageSize(std::int32_t size);
    /// The largest message that this side takes, which the header of the next message started
    /// tells the other side; 0 tells nothing.
    void SetReceiveLimit(std::int32_t size) { m_nReceiveLimit = size; }
    /// 0, or E_FAIL when no Sync is open: later commands follow the Sync's end marker.
    HRESULT CloseSync();
    /// 0, `kMessageFull` (the caller keeps the object) or E_FAIL (refused: no header, a Sync, or
    /// an insertion point outside the list). Takes the object on success.
    HRESULT AddCommand(std::unique_ptr<CXMLObject>& object);
    void BuildBody(bool wbxml);
    /// Without Final when the message was full. 1, or E_FAIL for a null output.
    HRESULT GetMessageBody(CByteStream* out, bool wbxml);
    std::int32_t GetMessageBodySize();
    /// 0 when a Final was removed, 1 when there was none.
    HRESULT RemoveLastFinal();
    void ResetState();

    /// The frame of a new message: SyncML, the SyncHdr (its Target the override when one is
    /// given), SyncBody, then Final, or with `nextMessageWanted` an Alert 222 asking for the
    /// phone's next message; commands go in before that. E_FAIL for an empty session id, target
    /// or source, or when a message is started already.
    HRESULT StartMessage(const QString& sessionID, std::int32_t msgID, const QString& targetURI,
                         const QString& sourceURI, const QString& targetOverride,
                         bool nextMessageWanted);
    /// An empty Sync container for one data store, which later commands go into until
    /// `CloseSync`. `kNoValue` leaves NumberOfChanges or MaxObjSize out. `kMessageFull` when
    /// the pair does not fit (nothing added); E_FAIL for an empty URI or no message.
    HRESULT AddSync(const QString& targetURI, const QString& sourceURI,
                    std::uint32_t numberOfChanges, std::uint32_t maxObjSize);
    /// The session's last answer: every Status gets the code, every Sync and Alert goes, and a
    /// Final ends the body. E_FAIL when no message is started.
    HRESULT FailMessage(std::uint16_t statusCode);
    /// Builds a message whose one command is a Status for the received SyncHdr and has the
    /// codec write it (as the final package) into its stream handler's output.
    HRESULT SendHeaderStatus(const QString& sessionID, std::int32_t receivedMsgID,
                             const QString& targetURI, const QString& sourceURI,
                             const QString& targetOverride, std::uint16_t statusCode);

    static constexpr std::uint32_t kNoValue = 0xFFFFFFFFu;
    HRESULT Reset()
    {
        ResetState();
        return 0;
    }

    bool IsMessageFull() const { return m_bMessageFull; }
    /// Ends the message without Final, as a full one: more of the package follows.
    void MarkFull() { m_bMessageFull = true; }
    bool IsMessageStarted() const { return m_bMessageStarted; }
    bool IsWbxml() const { return m_bWbxml; }
    std::int32_t GetMaxMessageSize() const { return m_nMaxMsgSize; }
    std::int32_t GetReceiveLimit() const { return m_nReceiveLimit; }
    std::int32_t GetSizeEstimate() const { return m_nMsgSize; }
    const CProtocolMode* GetVersion() const { return m_pProtocolMode; }
    CSMLParser* GetParser() const { return m_pCodec; }
    CXMLObjectArray& GetCommands() { return m_Elements; }

protected:
    /// The size of the empty message before any header objects are put in.
    static constexpr std::int32_t kInitialEstimate = 50;

    /// Where a new Status goes: before the Statuses that answer later commands of its message.
    int insertStatus(const CXMLObject& status) const;
    int previousStatus(int index) const;

    bool m_bMessageFull = false;
    bool m_bMessageStarted = false;
    bool m_bRebuild = false;
    bool m_bSyncOpen = false;
    bool m_bWbxml = true;
    int m_nInsertIndex = 0;
    /// The index of the Status placed last, −1 for none.
    int m_lastStatus = -1;
    int m_bodyStart = 0;
    std::int32_t m_nMaxMsgSize = 0;
    std::int32_t m_nReceiveLimit = 0;
    std::int32_t m_nMsgSize = kInitialEstimate;
    const CProtocolMode* m_pProtocolMode = nullptr;
    int m_nNextCmdID = 1;
    CByteStream m_XmlBytes;
    CByteStream m_WbxmlBytes;
    CSMLParser* m_pCodec = nullptr;
    CXMLObjectArray m_Elements;
};

/// True for the names of commands that carry a CmdID numbered by the message builder.
KAVREL_EXPORT bool IsNumberedCommand(const QString& name);

} // namespace syncml
