// The server's Status for a received command, and what the phone's Statuses for the server's
// own commands mean: refused stores, refused entries with their log records, and refusals of
// the whole session.

#include "sync/duzezudaruzi/server/processing/processing.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/server/session/datatypes.h"

#include "syncapi/logtypes.h"

#include "syncml/objects/cmdobject.h"

#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/xml/streamhandler.h"

namespace duzezudaruzi {

namespace {

constexpr std::uint16_t kChunkAccepted = 213;
constexpr std::uint16_t kNotFound = 404;
constexpr std::uint16_t kRefreshStatus = 508;

bool isOneOf(std::uint16_t code, std::initializer_list<std::uint16_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

/// A store that the phone refused takes no further part; its session stays in the list until
/// the engine session ends, since the phone application may be working on it.
void dropStore(CSMLSyncSession& session)
{
    session.m_bActive = 0;
    session.m_bFailed = 1;
    session.m_bRefusedByThePhone = 1;
    session.m_bStopped = 1;
}

void refuseEntry(CSMLController& controller, CEntryStatusObject& record, const QString& command,
                 std::uint16_t code, syncmodel::ISynchProgress3* progress)
{
    CSMLEngineSession* engine = controller.GetEngineSession();
    if (command == u"Add" && (record.m_wDataType & _BKM_DT_) && engine
        && engine->GetSyncSessions()) {
        if (CSMLSyncSession* session =
                engine->GetSyncSessions()->FindByDataType(std::int16_t(record.m_wDataType)))
            forgetFolder(*session, record.m_strLocalID);
    }
    if (progress && record.m_pEntry) {
        QString text;
        if (syncmodel::EntryToText(text, record.m_pEntry.get(), nullptr, true) >= 0)
            progress->LogEx(kLogWrnUpd, 0, record.m_wDataClass, 0,
                            module().string(command == u"Add" ? 4024 : 4025), text,
                            code == 420 ? module().string(4015) : QString());
    }
    if (engine && engine->m_hrSessionResult >= 0)
        engine->m_hrSessionResult = record.m_hrStatus;
}

} // namespace

void forgetFolder(CSMLSyncSession& session, const QString& localId)
{
    for (auto* folders : {session.m_pFolders.get(), session.m_pRssFolders.get()}) {
        if (!folders || !folders->Folders)
            continue;
        for (int i = 0; i < folders->Folders->GetSize(); ++i) {
            auto* folder = folders->Folders->GetAt<syncmodel::CSyncMLFolderInfo>(i);
            if (folder && folder->FolderUID == localId) {
                folder->FolderUID.clear();
                folder->Working[0] = 0;
            }
        }
        folders->Reindex();
    }
}

std::uint16_t StatusCodeOf(const QString& data)
{
    std::uint32_t code = 0;
    for (QChar c : data) {
        if (!c.isDigit())
            break;
        code = code * 10 + std::uint32_t(c.digitValue());
        if (code > 0xFFFF)
            return 0;
    }
    return std::uint16_t(code);
}

std::unique_ptr<syncml::CSMLStatusObject> MakeStatus(const CSMLController& controller,
                                                     const syncmodel::CXMLObject& command,
                                                     std::uint16_t code)
{
    const CSMLSessionInfo& info = controller.GetSessionInfo();
    auto status = std::make_unique<syncml::CSMLStatusObject>();
    status->SetMsgRef(info.m_nLastMsgID);
    if (const auto* cmd = dynamic_cast<const syncml::CSMLCmdObject*>(&command))
        status->SetCmdRef(cmd->GetCmdID());
    status->SetCmd(command.GetName());
    status->SetTargetRef(info.m_strTargetLocURI);
    status->SetSourceRef(info.m_strSourceLocURI);
    status->SetStatusCode(code);
    return status;
}

HRESULT ProcessAlertSyncStatus(CSMLController& controller, CSMLControllerHelper* helper,
                               syncml::CSMLStatusObject* status)
{
    if (!status || status->GetCmd().isEmpty() || status->GetData().isEmpty())
        return 1;
    const QString& cmd = status->GetCmd();
    if (cmd != u"Alert" && cmd != u"Sync")
        return 1;
    CSMLSyncSession* session = controller.FindSyncSession(status->GetTargetRef());
    const std::uint16_t code = StatusCodeOf(status->GetData());
    if (cmd == u"Alert") {
        if (IsSuccessCode(code))
            return 0;
        if (code == 401 || code == 407)
            return 1;
        if (session) {
            dropStore(*session);
            if (helper)
                helper->HelperLogMessage(
                    module().string(4004),
                    u"%1\n\n%2"_qs.arg(module().string(4054), DataTypeText(session->m_wDataType)),
                    kLogWrn, true, code == kNotFound ? module().string(4011) : QString(),
                    0x23020000);
        }
        return 1;
    }
    if (isOneOf(code, {403, 404, 405, 406, 500})) {
        if (session) {
            session->m_bActive = 0;
            session->m_bFailed = 1;
            session->m_bRefusedByThePhone = 1;
        }
        return 1;
    }
    return 0;
}

HRESULT ProcessIncomingStatus(CSMLController& controller, CSMLControllerHelper* helper,
                              syncml::CSMLStatusObject* status,
                              syncmodel::ISynchProgress3* progress)
{
    if (!status || status->GetCmd().isEmpty() || status->GetData().isEmpty())
        return 1;
    const QString& cmd = status->GetCmd();
    const std::uint16_t code = StatusCodeOf(status->GetData());
    const bool success = IsSuccessCode(code);
    if (cmd == u"Add" || cmd == u"Replace" || cmd == u"Delete") {
        CEntryStatusObject* record =
            controller.FindMessageID(status->GetMsgRef(), status->GetCmdRef());
        const bool accepted = success || (cmd == u"Delete" && code == kNotFound);
        if (record) {
            record->m_hrStatus = accepted ? 0 : 1;
            if (!accepted && cmd != u"Delete" && !(cmd == u"Add" && code == kChunkAccepted))
                refuseEntry(controller, *record, cmd, code, progress);
        }
        return accepted ? 0 : 1;
    }
    if (cmd == u"Alert") {
        if (code == kNotFound && helper)
            helper->HelperLogError(4004, 4011, kLogSum, false, 0, 0);
        return success ? 0 : 1;
    }
    if (cmd == u"Sync") {
        if (success)
            return 0;
        if (isOneOf(code, {403, 404, 405, 406, 500})) {
            if (CSMLSyncSession* session = controller.FindSyncSession(status->GetTargetRef())) {
                session->m_bActive = 0;
                session->m_bFailed = 1;
                session->m_bRefusedByThePhone = 1;
            }
        } else if (code == kRefreshStatus) {
            if (helper)
                helper->HelperLogError(4009, 4028, kLogWrn, true, 4029, 0x23010000);
            controller.TerminateSession(true);
            controller.SetResult(kRefreshRequired);
        }
        return 1;
    }
    if (cmd == u"SyncHdr") {
        if (success)
            return 0;
        if (isOneOf(code, {401, 404, 500})) {
            CSMLEngineSession* engine = controller.GetEngineSession();
            if (engine && engine->GetSyncSessions()) {
                for (const auto& session : *engine->GetSyncSessions())
                    session->m_bActive = 0;
            }
            return syncmodel::E_FAIL;
        }
        if (code == 407)
            controller.GetSessionInfo().m_bAuthChallenge = 1;
        return 1;
    }
    static const QStringList others = {u"Atomic"_qs, u"Copy"_qs,   u"Exec"_qs,
                                       u"Get"_qs,    u"Map"_qs,    u"Move"_qs,
                                       u"Put"_qs,    u"Search"_qs, u"Sequence"_qs};
    return others.contains(cmd) && success ? 0 : 1;
}

} // namespace duzezudaruzi
