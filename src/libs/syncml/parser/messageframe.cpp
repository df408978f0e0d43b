// The frame of an outgoing message, its Sync containers, the failing last answer and the
// status-only answer to a header.

#include "syncml/parser/messagehandler.h"

#include "syncml/commands/alertobject.h"
#include "syncml/commands/headerobject.h"
#include "syncml/commands/statusobject.h"
#include "syncml/commands/syncobject.h"
#include "syncml/parser/smlparser.h"

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::S_OK;

namespace {

/// The texts of a SyncML version.
struct VersionTexts
{
    const char16_t* nameSpace;
    const char16_t* verDTD;
    const char16_t* verProto;
};

VersionTexts versionTexts(const CProtocolMode* version)
{
    switch (VersionCode(version)) {
    case kSyncML10:
        return {u"xmlns='SYNCML:SYNCML1.0'", u"1.0", u"SyncML/1.0"};
    case kSyncML12:
        return {u"xmlns='SYNCML:SYNCML1.2'", u"1.2", u"SyncML/1.2"};
    default:
        return {u"xmlns='SYNCML:SYNCML1.1'", u"1.1", u"SyncML/1.1"};
    }
}

std::unique_ptr<CXMLObject> structural(const QString& name, std::int32_t type, bool container,
                                       const QString& attributes = {})
{
    auto object = std::make_unique<CXMLObject>();
    object->SetName(name);
    object->SetType(type);
    object->SetFlags(container ? 1 : 0);
    object->SetAttributes(attributes);
    return object;
}

/// The code page's request for the next message of the phone's package.
constexpr std::uint16_t kNextMessage = 222;

} // namespace

HRESULT CSMLMessageHandler::StartMessage(const QString& sessionID, std::int32_t msgID,
                                         const QString& targetURI, const QString& sourceURI,
                                         const QString& targetOverride, bool nextMessageWanted)
{
    if (sessionID.isEmpty() || targetURI.isEmpty() || sourceURI.isEmpty() || m_bMessageStarted)
        return E_FAIL;
    m_bMessageStarted = true;
    m_Elements.DeleteAll();
    m_lastStatus = -1;
    m_nNextCmdID = 1;

    const VersionTexts texts = versionTexts(m_pProtocolMode);
    const QString target = targetOverride.isEmpty() ? targetURI : targetOverride;
    m_Elements.Add(structural(u"SyncML"_qs, syncmodel::kXmlElement, true,
                              QString::fromUtf16(texts.nameSpace)));
    auto header = std::make_unique<CSMLHeaderObject>();
    header->SetVerDTD(QString::fromUtf16(texts.verDTD));
    header->SetVerProto(QString::fromUtf16(texts.verProto));
    header->SetSessionID(sessionID);
    header->SetMsgID(msgID);
    header->SetTargetLocURI(target);
    header->SetSourceLocURI(sourceURI);
    // A header's MaxMsgSize is what its sender takes, not what it sends under.
    if (m_nReceiveLimit > 0) {
        header->CreateMeta();
        header->GetMeta()->SetMaxMsgSize(m_nReceiveLimit);
    }
    m_Elements.Add(std::move(header));
    m_Elements.Add(structural(u"SyncBody"_qs, syncmodel::kXmlElement, true));
    m_bodyStart = m_Elements.GetSize();

    if (nextMessageWanted) {
        auto alert = std::make_unique<CSMLAlertObject>();
        alert->SetCmdIDNumber(m_nNextCmdID++);
        alert->SetAlertCode(kNextMessage);
        alert->CreateItems();
        auto item = std::make_unique<CSMLItemObject>();
        item->SetTargetLocURI(target);
        item->SetSourceLocURI(sourceURI);
        alert->GetItems()->Add(std::move(item));
        m_Elements.Add(std::move(alert));
    } else {
        m_Elements.Add(structural(u"Final"_qs, syncmodel::kXmlEmptyElement, false));
    }
    m_nInsertIndex = m_Elements.GetSize() - 1;
    m_Elements.Add(structural(u"SyncBody"_qs, syncmodel::kXmlEndMarker, false));
    m_Elements.Add(structural(u"SyncML"_qs, syncmodel::kXmlEndMarker, false));

    m_bRebuild = true;
    m_nMsgSize += GetMessageBodySize();
    return S_OK;
}

HRESULT CSMLMessageHandler::AddSync(const QString& targetURI, const QString& sourceURI,
                                    std::uint32_t numberOfChanges, std::uint32_t maxObjSize)
{
    if (targetURI.isEmpty() || sourceURI.isEmpty() || !m_bMessageStarted)
        return E_FAIL;
    auto sync = std::make_unique<CSMLSyncObject>();
    sync->SetFlags(1);
    sync->SetCmdIDNumber(m_nNextCmdID++);
    sync->SetTargetLocURI(targetURI);
    sync->SetSourceLocURI(sourceURI);
    if (numberOfChanges != kNoValue)
        sync->SetNumberOfChanges(std::int32_t(numberOfChanges));
    if (maxObjSize != kNoValue) {
        sync->CreateMeta();
        sync->GetMeta()->SetMaxObjSize(std::int32_t(maxObjSize));
    }
    auto end = structural(u"Sync"_qs, syncmodel::kXmlEndMarker, false);

    const int size = std::max(sync->Write(m_bWbxml, m_pCodec, m_pProtocolMode), 0)
                     + std::max(end->Write(m_bWbxml, m_pCodec, m_pProtocolMode), 0);
    if (m_nMaxMsgSize > 0 && m_nMsgSize + size > m_nMaxMsgSize) {
        m_bMessageFull = true;
        return kMessageFull;
    }
    if (m_nInsertIndex < 0 || m_nInsertIndex > m_Elements.GetSize())
        return E_FAIL;
    m_Elements.InsertAt(m_nInsertIndex, std::move(sync));
    if (m_nInsertIndex <= m_lastStatus)
        ++m_lastStatus;
    ++m_nInsertIndex;
    m_Elements.InsertAt(m_nInsertIndex, std::move(end));
    if (m_nInsertIndex <= m_lastStatus)
        ++m_lastStatus;
    m_nMsgSize += size;
    m_bSyncOpen = true;
    m_bRebuild = true;
    return S_OK;
}

HRESULT CSMLMessageHandler::FailMessage(std::uint16_t statusCode)
{
    if (!m_bMessageStarted)
        return E_FAIL;
    bool hasFinal = false;
    for (int i = 0; i < m_Elements.GetSize(); ++i) {
        CXMLObject* object = m_Elements.GetAt(i);
        if (auto* status = dynamic_cast<CSMLStatusObject*>(object)) {
            status->SetStatusCode(statusCode);
            continue;
        }
        const QString& name = object->GetName();
        if (name == u"Final")
            hasFinal = true;
        if (name != u"Sync" && name != u"Alert")
            continue;
        m_Elements.RemoveAt(i);
        if (i < m_nInsertIndex)
            --m_nInsertIndex;
        --i;
    }
    m_bSyncOpen = false;
    m_lastStatus = -1;
    if (!hasFinal) {
        for (int i = m_Elements.GetSize() - 1; i >= 0; --i) {
            const CXMLObject* object = m_Elements.GetAt(i);
            if (object->GetName() == u"SyncBody" && object->GetType() == syncmodel::kXmlEndMarker) {
                m_Elements.InsertAt(i, structural(u"Final"_qs, syncmodel::kXmlEmptyElement, false));
                break;
            }
        }
    }
    m_bRebuild = true;
    m_bMessageFull = false;
    m_nMsgSize += GetMessageBodySize();
    return S_OK;
}

HRESULT CSMLMessageHandler::SendHeaderStatus(const QString& sessionID, std::int32_t receivedMsgID,
                                             const QString& targetURI, const QString& sourceURI,
                                             const QString& targetOverride,
                                             std::uint16_t statusCode)
{
    if (!m_pCodec)
        return E_FAIL;
    CSMLMessageHandler answer;
    answer.SetParser(m_pCodec);
    answer.SetOutputFormat(m_bWbxml, m_pProtocolMode);
    const HRESULT started = answer.StartMessage(sessionID, receivedMsgID + 1, targetURI, sourceURI,
                                                targetOverride, false);
    if (started != S_OK)
        return started;

    auto status = std::make_unique<CSMLStatusObject>();
    status->SetCmdRef(u"0"_qs);
    status->SetCmd(u"SyncHdr"_qs);
    status->SetMsgRef(receivedMsgID);
    status->SetStatusCode(statusCode);
    std::unique_ptr<CXMLObject> command = std::move(status);
    if (answer.AddCommand(command) != S_OK)
        return E_FAIL;

    CByteStream body;
    answer.GetMessageBody(&body, m_bWbxml);
    m_pCodec->SetWbxml(m_bWbxml);
    return m_pCodec->WriteMessage(&body, m_pProtocolMode);
}

} // namespace syncml
