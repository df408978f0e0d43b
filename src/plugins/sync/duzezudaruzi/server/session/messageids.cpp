/*
 * Keeps which commands went out in which message, so that a MsgID and CmdID lead back to an entry
 * status. RecordSentCommand fills a two-level structure, messages and in each its commands, and
 * LookupEntryStatus walks it the same way. At both levels a vector owns the records in order and a
 * hash of plain pointers finds them, so the two must change together.
 */
#include "sync/duzezudaruzi/server/session/messageids.h"

namespace duzezudaruzi {

CCmdIDArrayObject* CCmdIDArrayObjectArray::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_commands[std::size_t(index)].get() : nullptr;
}

CCmdIDArrayObject* CCmdIDArrayObjectArray::Find(const QString& cmdID) const
{
    return m_byCmdID.value(cmdID, nullptr);
}

CCmdIDArrayObject& CCmdIDArrayObjectArray::FindOrAdd(const QString& cmdID)
{
    if (CCmdIDArrayObject* found = Find(cmdID))
        return *found;
    auto command = std::make_unique<CCmdIDArrayObject>();
    command->m_strCmdID = cmdID;
    // The reference is taken before the pointer is moved away. The record lives on the heap, so it
    // and the pointer in the hash stay valid when the vector grows.
    CCmdIDArrayObject& added = *command;
    m_commands.push_back(std::move(command));
    m_byCmdID.insert(cmdID, &added);
    return added;
}

void CCmdIDArrayObjectArray::DeleteAll()
{
    // The hash only borrows the records, so it is emptied before the vector deletes them.
    m_byCmdID.clear();
    m_commands.clear();
}

CMessageIDArrayObject* CMessageIDArrayObjectArray::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_messages[std::size_t(index)].get() : nullptr;
}

CMessageIDArrayObject* CMessageIDArrayObjectArray::Find(std::int32_t msgID) const
{
    return m_byMsgID.value(msgID, nullptr);
}

CMessageIDArrayObject& CMessageIDArrayObjectArray::FindOrAdd(std::int32_t msgID)
{
    if (CMessageIDArrayObject* found = Find(msgID))
        return *found;
    auto message = std::make_unique<CMessageIDArrayObject>();
    message->m_nMsgID = msgID;
    CMessageIDArrayObject& added = *message;
    m_messages.push_back(std::move(message));
    m_byMsgID.insert(msgID, &added);
    return added;
}

void CMessageIDArrayObjectArray::DeleteAll()
{
    m_byMsgID.clear();
    m_messages.clear();
}

CMessageIDArrayObject* FindMessage(const CMessageIDArrayObjectArray& messages, std::int32_t msgID)
{
    return messages.Find(msgID);
}

CCmdIDArrayObject* FindCommand(const CCmdIDArrayObjectArray& commands, const QString& cmdID)
{
    return commands.Find(cmdID);
}

CEntryStatusObject* GetCommandEntryStatus(const CCmdIDArrayObjectArray& commands,
                                          const QString& cmdID)
{
    const CCmdIDArrayObject* command = commands.Find(cmdID);
    // Null has two meanings here: the CmdID was not recorded, or its command was recorded without
    // an entry status.
    return command ? command->m_pEntryStatus : nullptr;
}

CEntryStatusObject* LookupEntryStatus(const CMessageIDArrayObjectArray& messages,
                                      std::int32_t msgID, const QString& cmdID)
{
    const CMessageIDArrayObject* message = messages.Find(msgID);
    return message ? GetCommandEntryStatus(message->m_CmdIDs, cmdID) : nullptr;
}

void RecordSentCommand(CMessageIDArrayObjectArray& messages, std::int32_t msgID,
                       const QString& cmdID, CEntryStatusObject* entryStatus)
{
    if (entryStatus)
        entryStatus->m_strCmdID = cmdID;
    // Recording the same MsgID and CmdID again reuses the record and replaces its entry status,
    // also by null; the command keeps its first place in the order.
    CCmdIDArrayObject& command = messages.FindOrAdd(msgID).m_CmdIDs.FindOrAdd(cmdID);
    command.m_pEntryStatus = entryStatus;
}

} // namespace duzezudaruzi
