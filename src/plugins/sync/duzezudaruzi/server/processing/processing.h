#pragma once

// What the server does with the phone's SyncHdr, Alerts, Statuses and device information. Each
// processor answers the command through the controller's message and returns 0 when it was
// taken, 1 when it was refused but answered, and E_FAIL when it could not be handled.

#include "sync/duzezudaruzi/server/controller/controller.h"

#include "syncml/commands/statusobject.h"

#include <memory>

namespace duzezudaruzi {

HRESULT ProcessSyncHdr(CSMLController& controller, CSMLControllerHelper* helper,
                       syncml::CSMLHeaderObject* header);
HRESULT ProcessAlert(CSMLController& controller, CSMLControllerHelper* helper,
                     syncml::CSMLAlertObject* alert, syncmodel::ISynchProgress3* progress);
HRESULT ProcessAlertSyncStatus(CSMLController& controller, CSMLControllerHelper* helper,
                               syncml::CSMLStatusObject* status);
HRESULT ProcessIncomingStatus(CSMLController& controller, CSMLControllerHelper* helper,
                              syncml::CSMLStatusObject* status,
                              syncmodel::ISynchProgress3* progress);
HRESULT ProcessDevInfGet(CSMLController& controller, CSMLControllerHelper* helper,
                         syncml::CSMLGetObject* get);
HRESULT ProcessDevInfPut(CSMLController& controller, CSMLControllerHelper* helper,
                         syncml::CSMLPutObject* put);
HRESULT ProcessDevInfResults(CSMLController& controller, CSMLControllerHelper* helper,
                             syncml::CSMLResultObject* results);
HRESULT ProcessClientDevInf(CSMLController& controller, CSMLControllerHelper* helper,
                            const syncmodel::CSMLDeviceObject* description);
HRESULT ClientStoreTypes(CSMLController& controller, CSMLControllerHelper* helper,
                         const syncml::CSMLItemObjectArray* items);

/// The server's Status for a received command: MsgRef the last header's MsgID, CmdRef and Cmd
/// from the command, the session's URIs as refs.
std::unique_ptr<syncml::CSMLStatusObject> MakeStatus(const CSMLController& controller,
                                                     const syncmodel::CXMLObject& command,
                                                     std::uint16_t code);

/// The session forgets the bookmark folder of that local id (the phone refused its Add).
void forgetFolder(CSMLSyncSession& session, const QString& localId);

/// A status code read from its decimal text; 0 for a text that does not start with a number.
std::uint16_t StatusCodeOf(const QString& data);
inline bool IsSuccessCode(std::uint16_t code)
{
    return code >= 200 && code <= 212;
}

/// Whether the phone's store lists the property, and its parameters, for the data type in the
/// device information that the settings keep. `dataTypeIndex` is the synchronizer's data class.
bool ClientSupportsProperty(const QString& name, const QString& parameters, std::uint16_t dataType,
                            std::int16_t dataTypeIndex, std::uint16_t version,
                            const CSMLEngineSession* engine, CSynchTransportDriver* transport);
bool ClientSupportsPropertyByMask(std::uint32_t property, std::uint32_t mask,
                                  std::uint16_t dataType, std::int16_t dataTypeIndex,
                                  std::uint16_t version, const CSMLEngineSession* engine,
                                  CSynchTransportDriver* transport);

} // namespace duzezudaruzi
