#pragma once

#include "sync/duzezudaruzi/server/session/entrystatus.h"

#include "platform/export.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace duzezudaruzi {

using syncml::CEntryStatusObject;
using syncml::CEntryStatusObjectArray;

/// One command sent in a message, with the entry status it carries (null for none; not owned).
class KAVREL_EXPORT CCmdIDArrayObject : public syncmodel::CObject
{
public:
    QString m_strCmdID;
    CEntryStatusObject* m_pEntryStatus = nullptr;
};

/// The commands of one message, owned, in the order they were sent, found by CmdID through an
/// index (exact comparison; the first recorded wins).
class KAVREL_EXPORT CCmdIDArrayObjectArray
{
public:
    CCmdIDArrayObjectArray() = default;
    CCmdIDArrayObjectArray(const CCmdIDArrayObjectArray&) = delete;
    CCmdIDArrayObjectArray& operator=(const CCmdIDArrayObjectArray&) = delete;

    int GetSize() const { return int(m_commands.size()); }
    CCmdIDArrayObject* GetAt(int index) const;
    CCmdIDArrayObject* Find(const QString& cmdID) const;
    /// The record of the CmdID, made and appended when there is none.
    CCmdIDArrayObject& FindOrAdd(const QString& cmdID);
    void DeleteAll();

private:
    std::vector<std::unique_ptr<CCmdIDArrayObject>> m_commands;
    QHash<QString, CCmdIDArrayObject*> m_byCmdID;
};

/// One message sent to the phone.
class KAVREL_EXPORT CMessageIDArrayObject : public syncmodel::CObject
{
public:
    std::int32_t m_nMsgID = 0;
    CCmdIDArrayObjectArray m_CmdIDs;
};

/// The controller's record of the messages it sent, owned, found by MsgID through an index.
class KAVREL_EXPORT CMessageIDArrayObjectArray
{
public:
    CMessageIDArrayObjectArray() = default;
    CMessageIDArrayObjectArray(const CMessageIDArrayObjectArray&) = delete;
    CMessageIDArrayObjectArray& operator=(const CMessageIDArrayObjectArray&) = delete;

    int GetSize() const { return int(m_messages.size()); }
    CMessageIDArrayObject* GetAt(int index) const;
    CMessageIDArrayObject* Find(std::int32_t msgID) const;
    CMessageIDArrayObject& FindOrAdd(std::int32_t msgID);
    void DeleteAll();

private:
    std::vector<std::unique_ptr<CMessageIDArrayObject>> m_messages;
    QHash<std::int32_t, CMessageIDArrayObject*> m_byMsgID;
};

KAVREL_EXPORT CMessageIDArrayObject* FindMessage(const CMessageIDArrayObjectArray& messages,
                                                 std::int32_t msgID);
KAVREL_EXPORT CCmdIDArrayObject* FindCommand(const CCmdIDArrayObjectArray& commands,
                                             const QString& cmdID);
/// The entry status that the command carries; null when the command was not recorded.
KAVREL_EXPORT CEntryStatusObject* GetCommandEntryStatus(const CCmdIDArrayObjectArray& commands,
                                                        const QString& cmdID);
/// The entry status of a sent command, by the MsgRef and CmdRef of the phone's Status.
KAVREL_EXPORT CEntryStatusObject* LookupEntryStatus(const CMessageIDArrayObjectArray& messages,
                                                    std::int32_t msgID, const QString& cmdID);
/// Records a command placed into message `msgID`: the entry status (may be null) takes the
/// CmdID, and the message's record gets (or updates) the command's record.
KAVREL_EXPORT void RecordSentCommand(CMessageIDArrayObjectArray& messages, std::int32_t msgID,
                                     const QString& cmdID, CEntryStatusObject* entryStatus);

} // namespace duzezudaruzi
