#include "syncml/parser/messagehandler.h"

#include "syncml/commands/statusobject.h"
#include "syncml/objects/cmdobject.h"
#include "syncml/parser/smlparser.h"

#include <QSet>

namespace syncml {

using syncmodel::E_FAIL;
using syncmodel::S_FALSE;
using syncmodel::S_OK;

namespace {

/// Commands numbered when they are added; the message builder also numbers Sync and Move.
bool takesCmdIdOnAdd(const QString& name)
{
    static const QSet<QString> names = {
        u"Add"_qs,     u"Alert"_qs,   u"Atomic"_qs, u"Copy"_qs,     u"Delete"_qs,
        u"Exec"_qs,    u"Get"_qs,     u"Map"_qs,    u"Move"_qs,     u"Put"_qs,
        u"Replace"_qs, u"Results"_qs, u"Search"_qs, u"Sequence"_qs, u"Status"_qs,
    };
    return names.contains(name);
}

void setCmdId(CXMLObject& object, int number)
{
    if (auto* command = dynamic_cast<CSMLCmdObject*>(&object))
        command->SetCmdIDNumber(number);
}

std::int64_t cmdRefNumber(const CSMLStatusObject& status)
{
    bool ok = false;
    const std::int64_t number = status.GetCmdRef().toLongLong(&ok);
    return ok ? number : -1;
}

} // namespace

bool IsNumberedCommand(const QString& name)
{
    return takesCmdIdOnAdd(name) || name == u"Sync";
}

CSMLMessageHandler::CSMLMessageHandler() = default;

CSMLMessageHandler::~CSMLMessageHandler() = default;

void CSMLMessageHandler::SetOutputFormat(bool wbxml, const CProtocolMode* version)
{
    m_bWbxml = wbxml;
    m_pProtocolMode = version;
    m_bRebuild = true;
}

HRESULT CSMLMessageHandler::SetMaxMessageSize(std::int32_t size)
{
    const CByteStream& body = m_bWbxml ? m_WbxmlBytes : m_XmlBytes;
    if (size != 0 && size < body.GetLength())
        return E_FAIL;
    m_nMaxMsgSize = size;
    return S_OK;
}

HRESULT CSMLMessageHandler::CloseSync()
{
    if (!m_bSyncOpen)
        return E_FAIL;
    ++m_nInsertIndex;
    m_bSyncOpen = false;
    return S_OK;
}

int CSMLMessageHandler::previousStatus(int index) const
{
    for (int i = std::min(index, m_nInsertIndex) - 1; i >= 0; --i) {
        if (dynamic_cast<const CSMLStatusObject*>(m_Elements.GetAt(i)))
            return i;
    }
    return -1;
}

int CSMLMessageHandler::insertStatus(const CXMLObject& object) const
{
    const auto& status = static_cast<const CSMLStatusObject&>(object);
    const std::int64_t cmdRef = cmdRefNumber(status);
    const auto follows = [&](int index) {
        const auto* other = static_cast<const CSMLStatusObject*>(m_Elements.GetAt(index));
        return other->GetMsgRef() >= status.GetMsgRef() && cmdRefNumber(*other) > cmdRef;
    };
    // Statuses come in the order of the commands they answer, so the search starts at the last
    // one and walks back only over those that must follow the new one.
    const bool lastKnown = m_lastStatus >= 0 && m_lastStatus < m_nInsertIndex
                           && dynamic_cast<const CSMLStatusObject*>(m_Elements.GetAt(m_lastStatus));
    int at = m_nInsertIndex;
    for (int i = lastKnown ? m_lastStatus : previousStatus(m_nInsertIndex); i >= 0 && follows(i);
         i = previousStatus(i))
        at = i;
    return at;
}

HRESULT CSMLMessageHandler::AddCommand(std::unique_ptr<CXMLObject>& object)
{
    if (!object || !m_bMessageStarted || object->GetName() == u"Sync")
        return E_FAIL;
    const bool command = object->GetType() == syncmodel::kXmlElement;
    if (command && takesCmdIdOnAdd(object->GetName()))
        setCmdId(*object, m_nNextCmdID++);
    const int size = object->Write(m_bWbxml, m_pCodec, m_pProtocolMode);
    if (m_nMaxMsgSize > 0 && size + m_nMsgSize > m_nMaxMsgSize) {
        m_bMessageFull = true;
        return kMessageFull;
    }
    if (m_nInsertIndex < 0 || m_nInsertIndex > m_Elements.GetSize())
        return E_FAIL;
    const bool isStatus = command && dynamic_cast<CSMLStatusObject*>(object.get());
    const int at = isStatus ? insertStatus(*object) : m_nInsertIndex;
    m_Elements.InsertAt(at, std::move(object));
    if (isStatus)
        m_lastStatus = at > m_lastStatus ? at : m_lastStatus + 1;
    else if (at <= m_lastStatus)
        ++m_lastStatus;
    ++m_nInsertIndex;
    m_nMsgSize += std::max(size, 0);
    m_bRebuild = true;
    return S_OK;
}

void CSMLMessageHandler::BuildBody(bool wbxml)
{
    CByteStream body;
    m_nNextCmdID = 1;
    for (int i = 0; i < m_Elements.GetSize(); ++i) {
        CXMLObject* object = m_Elements.GetAt(i);
        if (object->GetType() == syncmodel::kXmlElement && IsNumberedCommand(object->GetName()))
            setCmdId(*object, m_nNextCmdID++);
        CByteStream output;
        if (object->Write(wbxml, m_pCodec, m_pProtocolMode) > 0
            && object->GetOutput(output) == S_OK)
            body.Append(output);
    }
    (wbxml ? m_WbxmlBytes : m_XmlBytes) = body;
    m_bRebuild = false;
}

HRESULT CSMLMessageHandler::GetMessageBody(CByteStream* out, bool wbxml)
{
    if (!out)
        return E_FAIL;
    if (m_bMessageFull)
        RemoveLastFinal();
    BuildBody(wbxml);
    *out = wbxml ? m_WbxmlBytes : m_XmlBytes;
    return S_FALSE;
}

std::int32_t CSMLMessageHandler::GetMessageBodySize()
{
    if (m_bRebuild)
        BuildBody(m_bWbxml);
    return (m_bWbxml ? m_WbxmlBytes : m_XmlBytes).GetLength();
}

HRESULT CSMLMessageHandler::RemoveLastFinal()
{
    for (int i = m_Elements.GetSize() - 1; i >= 0; --i) {
        if (m_Elements.GetAt(i)->GetName() == u"Final") {
            m_Elements.RemoveAt(i);
            if (i < m_nInsertIndex)
                --m_nInsertIndex;
            if (i < m_lastStatus)
                --m_lastStatus;
            m_bRebuild = true;
            return S_OK;
        }
    }
    return S_FALSE;
}

void CSMLMessageHandler::ResetState()
{
    m_Elements.DeleteAll();
    m_XmlBytes.Clear();
    m_WbxmlBytes.Clear();
    m_bRebuild = false;
    m_bMessageFull = false;
    m_bMessageStarted = false;
    m_bSyncOpen = false;
    m_nInsertIndex = 0;
    m_lastStatus = -1;
    m_bodyStart = 0;
    m_nMaxMsgSize = 0;
    m_nReceiveLimit = 0;
    m_nNextCmdID = 1;
    m_nMsgSize = kInitialEstimate;
    m_bWbxml = true;
    m_pProtocolMode = nullptr;
}

} // namespace syncml
