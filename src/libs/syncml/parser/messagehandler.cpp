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
    m_wbxml = wbxml;
    m_version = version;
    m_changed = true;
}

HRESULT CSMLMessageHandler::SetMaxMessageSize(std::int32_t size)
{
    const CByteStream& body = m_wbxml ? m_wbxmlBody : m_textBody;
    if (size != 0 && size < body.GetLength())
        return E_FAIL;
    m_maxSize = size;
    return S_OK;
}

HRESULT CSMLMessageHandler::CloseSync()
{
    if (!m_syncOpen)
        return E_FAIL;
    ++m_insertAt;
    m_syncOpen = false;
    return S_OK;
}

int CSMLMessageHandler::previousStatus(int index) const
{
    for (int i = std::min(index, m_insertAt) - 1; i >= 0; --i) {
        if (dynamic_cast<const CSMLStatusObject*>(m_commands.GetAt(i)))
            return i;
    }
    return -1;
}

int CSMLMessageHandler::insertStatus(const CXMLObject& object) const
{
    const auto& status = static_cast<const CSMLStatusObject&>(object);
    const std::int64_t cmdRef = cmdRefNumber(status);
    const auto follows = [&](int index) {
        const auto* other = static_cast<const CSMLStatusObject*>(m_commands.GetAt(index));
        return other->GetMsgRef() >= status.GetMsgRef() && cmdRefNumber(*other) > cmdRef;
    };
    // Statuses come in the order of the commands they answer, so the search starts at the last
    // one and walks back only over those that must follow the new one.
    const bool lastKnown = m_lastStatus >= 0 && m_lastStatus < m_insertAt
                           && dynamic_cast<const CSMLStatusObject*>(m_commands.GetAt(m_lastStatus));
    int at = m_insertAt;
    for (int i = lastKnown ? m_lastStatus : previousStatus(m_insertAt); i >= 0 && follows(i);
         i = previousStatus(i))
        at = i;
    return at;
}

HRESULT CSMLMessageHandler::AddCommand(std::unique_ptr<CXMLObject>& object)
{
    if (!object || !m_headerPresent || object->GetName() == u"Sync")
        return E_FAIL;
    const bool command = object->GetType() == syncmodel::kXmlElement;
    if (command && takesCmdIdOnAdd(object->GetName()))
        setCmdId(*object, m_nextCmdId++);
    const int size = object->Write(m_wbxml, m_parser, m_version);
    if (m_maxSize > 0 && size + m_sizeEstimate > m_maxSize) {
        m_messageFull = true;
        return kMessageFull;
    }
    if (m_insertAt < 0 || m_insertAt > m_commands.GetSize())
        return E_FAIL;
    const bool isStatus = command && dynamic_cast<CSMLStatusObject*>(object.get());
    const int at = isStatus ? insertStatus(*object) : m_insertAt;
    m_commands.InsertAt(at, std::move(object));
    if (isStatus)
        m_lastStatus = at > m_lastStatus ? at : m_lastStatus + 1;
    else if (at <= m_lastStatus)
        ++m_lastStatus;
    ++m_insertAt;
    m_sizeEstimate += std::max(size, 0);
    m_changed = true;
    return S_OK;
}

void CSMLMessageHandler::BuildBody(bool wbxml)
{
    CByteStream body;
    m_nextCmdId = 1;
    for (int i = 0; i < m_commands.GetSize(); ++i) {
        CXMLObject* object = m_commands.GetAt(i);
        if (object->GetType() == syncmodel::kXmlElement && IsNumberedCommand(object->GetName()))
            setCmdId(*object, m_nextCmdId++);
        CByteStream output;
        if (object->Write(wbxml, m_parser, m_version) > 0 && object->GetOutput(output) == S_OK)
            body.Append(output);
    }
    (wbxml ? m_wbxmlBody : m_textBody) = body;
    m_changed = false;
}

HRESULT CSMLMessageHandler::GetMessageBody(CByteStream* out, bool wbxml)
{
    if (!out)
        return E_FAIL;
    if (m_messageFull)
        RemoveLastFinal();
    BuildBody(wbxml);
    *out = wbxml ? m_wbxmlBody : m_textBody;
    return S_FALSE;
}

std::int32_t CSMLMessageHandler::GetMessageBodySize()
{
    if (m_changed)
        BuildBody(m_wbxml);
    return (m_wbxml ? m_wbxmlBody : m_textBody).GetLength();
}

HRESULT CSMLMessageHandler::RemoveLastFinal()
{
    for (int i = m_commands.GetSize() - 1; i >= 0; --i) {
        if (m_commands.GetAt(i)->GetName() == u"Final") {
            m_commands.RemoveAt(i);
            if (i < m_insertAt)
                --m_insertAt;
            if (i < m_lastStatus)
                --m_lastStatus;
            m_changed = true;
            return S_OK;
        }
    }
    return S_FALSE;
}

void CSMLMessageHandler::ResetState()
{
    m_commands.DeleteAll();
    m_textBody.Clear();
    m_wbxmlBody.Clear();
    m_changed = false;
    m_messageFull = false;
    m_headerPresent = false;
    m_syncOpen = false;
    m_insertAt = 0;
    m_lastStatus = -1;
    m_bodyStart = 0;
    m_maxSize = 0;
    m_nextCmdId = 1;
    m_sizeEstimate = kInitialEstimate;
    m_wbxml = true;
    m_version = nullptr;
}

} // namespace syncml
