#pragma once

#include "sync/duzezudaruzi/server/controller/controllerhelper.h"
#include "sync/duzezudaruzi/server/controller/sessioninfo.h"
#include "sync/duzezudaruzi/server/session/deviceinfopieces.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"
#include "sync/duzezudaruzi/server/session/messageids.h"

#include "syncml/parser/messagehandler.h"
#include "syncml/parser/smlparser.h"

#include "syncmodel/progress/synchprogress.h"
#include "syncmodel/setup/protocolmode.h"
#include "syncmodel/xmlobjects/xmlobject.h"

#include "platform/event.h"
#include "platform/export.h"
#include "platform/messages/windowhandle.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sync/duzezudaruzi/control/transportdriver.h"

namespace syncml {
class CSMLARDBaseObject;
class CSMLAlertObject;
class CSMLCmdObject;
class CSMLMetaObject;
class CSMLGetObject;
class CSMLItemObjectArray;
class CSMLMoveObject;
class CSMLHeaderObject;
class CSMLItemObject;
class CSMLPutObject;
class CSMLResultObject;
class CSMLStatusObject;
class CSMLSyncObject;
} // namespace syncml

class ISynchU;

namespace syncmodel {
class CSMLDeviceObject;
class CSyncMLStateInfo;
} // namespace syncmodel

namespace duzezudaruzi {

using syncmodel::HRESULT;

/// States of a server session (`m_nState`).
enum SessionState : std::int32_t {
    CONNECTION_ACCEPTED = 0,
    WAITING_FOR_MESSAGE = 1,
    RECEIVED_MESSAGE = 2,
    CONSTRUCT_RESPONSE_MESSAGE = 3,
    UPDATE_RESPONSE_MESSAGE = 4,
    SEND_RESPONSE_MESSAGE = 5,
    CHECK_SESSION_STATE = 6,
    WAIT_FOR_CLOSING = 7,
    SESSION_COMPLETE = 8,
    CONTROLLER_INACTIVE = 9,
    REPORT_RESULT = 10,
};

/// OMA DS packages (`m_nStage`).
enum PackageStage : std::int32_t {
    PACKAGE_ZERO = 0,
    PACKAGE_ONE = 1,
    PACKAGE_TWO = 2,
    PACKAGE_THREE = 3,
    PACKAGE_FOUR = 4,
    PACKAGE_FIVE = 5,
    PACKAGE_SIX = 6,
};

/// Failures that a session keeps as its result.
inline constexpr HRESULT kConnectionFailed = HRESULT(0x80004002u);
inline constexpr HRESULT kCancelled = HRESULT(0x80004004u);
inline constexpr HRESULT kRefused = HRESULT(0x80004005u);
inline constexpr HRESULT kRefreshRequired = HRESULT(0x8000000Au);
inline constexpr HRESULT kTransportEnded = HRESULT(0x8000FFFFu);

/// The names of the events through which the phone application is released.
inline constexpr char kReadSourceEventName[] = "%COMPANY%.%PRODUCT%.SyncML.ReadSource2.Event";
inline constexpr char kUpdateSourceEventName[] = "%COMPANY%.%PRODUCT%.SyncML.UpdateSource2.Event";
inline constexpr char kTerminatedEventName[] = "%COMPANY%.%PRODUCT%.Synch.Terminated.Event";
/// Broadcast with the package stage whenever it rises.
inline constexpr char kPackageStageMessageName[] = "%COMPANY%.%PRODUCT%.Progress.Package";

/// Bits of `LoggingLevel`.
inline constexpr std::uint16_t kLogTimings = 0x2000;
inline constexpr std::uint16_t kLogPackages = 0x4000;
inline constexpr std::uint16_t kLogSettings = 0x8000;
inline constexpr std::uint16_t kLogDiagnostics = 0xF000;

/// The largest message that the server takes, which the header of each of its messages tells
/// the phone, which builds its own under it.
inline constexpr std::int32_t kLargestMessageTaken = 0x100000;

/// The messages posted to the task window.
inline constexpr std::uint32_t kStartSynchronizerMessage = 0x403;
inline constexpr std::uint32_t kTaskEndedMessage = 0x405;

/// The PC as the OMA DS server of one session with one phone for one sync task. The task's
/// event dispatcher creates it, gives it the settings path and calls `ProcessSessionState` every
/// 20 ms on the task's thread; the controller reaches the phone only through the transport
/// driver, and the phone application on the synchronizer's worker thread only through its
/// engine session, the two named events and the flags marked as shared below.
class KAVREL_EXPORT CSMLController
{
public:
    /// Borrows the parser, the progress driver and the transport driver, whose owners outlive
    /// it. Without a parser it posts `kTaskEndedMessage` (wParam 1) to the task window.
    CSMLController(platform::WindowHandle taskWindow, syncml::CSMLParser* parser,
                   syncmodel::ISynchProgress3* progress, CSynchTransportDriver* transport);
    virtual ~CSMLController();

    CSMLController(const CSMLController&) = delete;
    CSMLController& operator=(const CSMLController&) = delete;

    void ResetSession();
    void ResetSessionInfo();
    void Release();

    /// One step of the session's state machine.
    void ProcessSessionState();
    /// Alerts the phone (package 0) for the profiles named; 0 when the package was sent.
    HRESULT SendPackage0(const QStringList& setupPaths, const QString& deviceAddress,
                         std::uint16_t versionCode, std::uint16_t binary);
    /// The transport did not take package 0: the session never began.
    bool IsPackage0Refused() const { return m_bPackage0Refused; }
    void TerminateSession(bool resetSessionFlags);

    void SetState(std::int32_t state);
    std::int32_t GetState() const { return m_nState; }
    void SetPackageStage(std::int32_t stage);
    std::int32_t GetPackageStage() const { return m_nStage; }
    bool IsEnding() const { return m_nState >= SESSION_COMPLETE; }
    bool IsFinished() const { return m_nState >= CONTROLLER_INACTIVE; }

    /// Adds a command to the message under construction; a command that does not fit is kept in
    /// the buffer for the next message when the flags ask for it.
    void QueueCommand(std::unique_ptr<syncmodel::CXMLObject> command, HRESULT* result,
                      bool bufferWhileFull, bool bufferWhenFull);

    CSMLEngineSession* GetEngineSession() const { return m_pEngineSession.get(); }
    /// 1 once the phone application may bind, −1 before.
    std::int32_t GetApplicationIndex();
    CSMLSyncSession* FindSyncSession(const QString& uri) const;
    bool IsSynchronisationComplete() const;
    CEntryStatusObject* FindMessageID(std::int32_t msgID, const QString& cmdID) const;
    void CopyPendingChunk(syncml::CSMLItemObject& item) const;
    void CopyStateTo(syncmodel::CSyncMLStateInfo& record) const;

    void SetSetupPath(const QString& path) { m_strSetupPath = path; }
    void SetStartResult(HRESULT result) { m_hrStartResult = result; }
    void SetAlertFlag(std::int32_t flag) { m_nAlertFlag = flag; }
    std::int32_t GetLastAuthFailure() const { return m_nLastAuthFailure; }
    void SetLastAuthFailure(std::int32_t failure) { m_nLastAuthFailure = failure; }

    /// Releases the phone application: the update event, and with `read` the read event too.
    void SignalSourceEvents(bool read);

    CSMLControllerHelper* GetHelper() const { return m_pHelper.get(); }
    syncmodel::ISynchProgress3* GetProgress() const { return m_pProgress; }
    CSynchTransportDriver* GetTransport() const { return m_pTransport; }
    CSMLSessionInfo& GetSessionInfo() { return m_SessionInfo; }
    const CSMLSessionInfo& GetSessionInfo() const { return m_SessionInfo; }
    const syncmodel::CProtocolMode& GetProtocolMode() const { return m_ProtocolMode; }
    HRESULT GetResult() const { return m_hrResult; }
    /// The transport's notification handler: the phone went away, the transport ended.
    void SetDisconnected() { m_SessionInfo.m_bDisconnected = 1; }
    void SetResult(HRESULT result) { m_hrResult = result; }
    /// Commits the profile through `synchronizer` after saving its settings gave `saved`. A
    /// failure of either is the session's result, and the log names the profile's file once.
    /// Answers the failure, or 0.
    HRESULT CommitSettings(ISynchU& synchronizer, HRESULT saved);
    /// The profile's settings could not be saved: see `CommitSettings`.
    void ReportSettingsNotSaved(HRESULT failure);

    /// Clears the progress-range flag (`m_bStarted` of the session record), so that the
    /// phone's data commands that follow set the progress range again. Called by the phone
    /// application's reading call, on the synchronizer's worker thread.
    void RestartProgressRange();

    /// Shared with the phone application's worker thread.
    /// Set by a repeated read: the setup saved at the session's end marks every data type for
    /// a new shadow.
    std::atomic<std::int32_t> m_bUpdateSetup = 0;
    /// 1 until the synchronizer first reads or updates the phone's data: until then the wait
    /// for the phone's next package past package #1 does not time out, unless the waiting
    /// notice is shown, there is no progress sink or the user has asked to stop.
    std::atomic<std::int32_t> m_bSynchronizerIdle = 1;
    /// Set to 1 by every record that the synchronizer writes towards the phone; 0 after
    /// `ResetSession`.
    std::atomic<std::int32_t> m_bWritesStarted = 0;

private:
    friend HRESULT ProcessSyncHdr(CSMLController&, CSMLControllerHelper*,
                                  syncml::CSMLHeaderObject*);
    friend HRESULT ProcessAlert(CSMLController&, CSMLControllerHelper*, syncml::CSMLAlertObject*,
                                syncmodel::ISynchProgress3*);
    friend HRESULT ProcessAlertSyncStatus(CSMLController&, CSMLControllerHelper*,
                                          syncml::CSMLStatusObject*);
    friend HRESULT ProcessIncomingStatus(CSMLController&, CSMLControllerHelper*,
                                         syncml::CSMLStatusObject*, syncmodel::ISynchProgress3*);
    friend HRESULT ProcessDevInfGet(CSMLController&, CSMLControllerHelper*, syncml::CSMLGetObject*);
    friend HRESULT ProcessDevInfPut(CSMLController&, CSMLControllerHelper*, syncml::CSMLPutObject*);
    friend HRESULT ProcessDevInfResults(CSMLController&, CSMLControllerHelper*,
                                        syncml::CSMLResultObject*);
    friend HRESULT ProcessClientDevInf(CSMLController&, CSMLControllerHelper*,
                                       const syncmodel::CSMLDeviceObject*);
    friend HRESULT ClientStoreTypes(CSMLController&, CSMLControllerHelper*,
                                    const syncml::CSMLItemObjectArray*);
    friend std::unique_ptr<syncml::CSMLStatusObject>
    MakeStatus(const CSMLController&, const syncmodel::CXMLObject&, std::uint16_t);

    // The states of the session (statemachine.cpp and the files named after their work).
    void acceptConnection();
    void waitForMessage();
    /// Shows what the wait is for and parses what the transport has brought. False when it was
    /// no SyncML and the session has been ended.
    bool receiveFromPhone(qint64 elapsed);
    void processReceivedMessage();
    void constructResponse();
    void updateResponse();
    void sendResponse();
    /// Whether the package that ends the session, which confirms the phone's Maps, waits for the
    /// synchronizer to take the phone's answers in and keep them: a run cut short before then
    /// leaves the phone with Maps that it sends again in its next session.
    bool waitsForTheAnswersToBeKept();
    /// Ends the session after a package that could not be sent.
    void endAfterFailedSend(bool synchronizerFailed);
    /// Tells a package refused while the synchronizer was still at work as the connection's
    /// fault, unless the synchronizer turns out to have failed on its own; waits for it first.
    void judgeRefusedSend();
    void checkSessionState();
    void waitForClosing();
    void completeSession();
    /// Names each store that would have synchronised but for a content type that the PC cannot
    /// give a data type, or, in a run that otherwise ended well, that the synchronizer never
    /// took up or never took to its end, and fails the run for it.
    void reportStoresNotSynchronised();
    QString untypedStoreText(const CSMLSyncSession& session) const;
    /// Names a store that the synchronizer never took up, or never took to its end.
    void reportStoreLeft(const CSMLSyncSession& session);
    void reportStoreNotSynchronised(const QString& text, std::int32_t problem);
    /// The store is active and was not stopped, and the phone stayed connected.
    bool wouldHaveSucceeded(const CSMLSyncSession& session) const;
    /// The synchronizer took the store up and came to its end, or the store was never one of
    /// the synchronizer's.
    bool synchronizerTookToItsEnd(const CSMLSyncSession& session) const;
    void deactivateController();
    void reportResult();

    // Package 0 (package0.cpp).
    HRESULT sendPackage0(const QStringList& setupPaths, const QString& deviceAddress,
                         std::uint16_t versionCode, bool binary);
    HRESULT sendNotification(const QStringList& setupPaths, const QString& server);
    HRESULT sendAlertMessage(const QStringList& setupPaths, const QString& deviceAddress,
                             const QString& server);
    /// Gives package 0 to the transport; false when the transport does not take it.
    bool handOverPackage0(const QByteArray& package);
    void reportUnsupportedModes(std::uint16_t normalMask, std::uint16_t refreshMask);
    void reportNothingToAlert();

    // Helpers of the states.
    bool handleLostConnectionAndCancel();
    /// Whether the wait for the phone's next package is kept from timing out.
    bool isTimeoutSuspended() const;
    /// Names the phone with that text as what the wait is about, until the synchronizer works on
    /// the phone's data.
    void showWaitText(int text);
    void abortNow();
    void restartForAuthentication();
    void timingMark(const QString& label) const;
    QString displayName() const;
    bool sendPackage(const syncmodel::CByteStream& package, bool close);
    void answerForeignHeader(const syncml::CSMLHeaderObject& header, const QString& target,
                             std::uint16_t code);
    bool takeHeader(const syncml::CSMLHeaderObject& header);
    void takeAlertItems(const syncml::CSMLAlertObject& alert);
    void findEndOfPackage();
    bool firstPass();
    /// Takes the Item of a Put or Results that is a piece of the phone's device information:
    /// true when the command was answered here, false when it is to be processed, whole or
    /// joined from its pieces.
    bool takeDeviceInfoPiece(const syncml::CSMLCmdObject& command,
                             syncml::CSMLItemObjectArray* items,
                             const syncml::CSMLMetaObject* meta);
    void answerAllAfter(int headerIndex);
    void refuseMessage();
    void askForDeviceInfo();
    void readProfile();
    /// Sets the sync sessions and the login up from the profile that was read.
    void takeProfile();
    void configureStores();
    /// The anchors before the session's stored ones, when they were kept with them.
    void takePreviousAnchors(CSMLSyncSession& session);
    void setSizes(CSMLSyncSession& session, int sizeStore, int slot, bool hasSize);
    void bindClientDataStores();
    void takeProfileCredentials();
    void updatePropertyMaps();
    void launchSynchronizer();
    void addBufferedCommands();
    void chooseNextResponseState();
    bool waitForSynchronizer();
    void giveUpWaiting();
    void processSyncData();
    bool answers(const syncmodel::CXMLObject& command) const;
    void reportReceiving(CSMLSyncSession& session);
    void warnOfChangesLeftOnPhone();
    void warnOfRecordTooLarge(const CSMLSyncSession& session,
                              const syncml::CSMLItemObject& firstPiece, qint64 size);
    void processDataCommand(syncml::CSMLARDBaseObject& command, CSMLSyncSession* session,
                            bool& refuseNext);
    void processDataItem(syncml::CSMLARDBaseObject& command, syncml::CSMLItemObject& item,
                         CSMLSyncSession& session, bool& refuseNext);
    bool knowsBookmarkFolder(const CSMLSyncSession& session, const QString& id) const;
    /// A piece of a large item; the whole is kept as the change `storedAs` names.
    std::uint16_t takeChunk(syncml::CSMLARDBaseObject& command, syncml::CSMLItemObject& item,
                            CSMLSyncSession& session, bool fieldLevel, const QString& storedAs);
    std::uint16_t storeCompleteItem(const QString& name, syncml::CSMLItemObject& item,
                                    CSMLSyncSession& session, bool fieldLevel);
    void processFolderItem(syncml::CSMLARDBaseObject& command, syncml::CSMLItemObject& item,
                           CSMLSyncSession& session);
    void processMap(syncmodel::CXMLObject& map);

    // The phone's identifiers kept beside the profile.
    /// The server anchor that the profile holds for the phone's database; empty without one.
    QString storedServerAnchorOf(const QString& clientURI) const;
    /// Names a file that could not be read and drops the pairs of another partnership.
    void checkKeptPairs();
    void reportUnreadPairs(const CKeptIdentifierPairs& kept);
    /// False when the pairs could not be kept, and the Map is then refused.
    bool keepMapPairs(const CSMLSyncSession& session,
                      const std::vector<CKeptIdentifierPairs::Pair>& pairs);
    void carryKeptPairs();
    /// Once the synchronizer's run has ended well, its shadow holds every identifier pair that
    /// it was given: they are no longer kept beside the settings file.
    void forgetSavedPairs();
    void processMove(syncml::CSMLMoveObject& move, CSMLSyncSession* session);
    bool startSync(syncml::CSMLSyncObject& sync, CSMLSyncSession*& current);
    void checkAbandonedChunk(syncmodel::CXMLObject& element, bool& refuseNext);
    void queueStatus(const syncmodel::CXMLObject& command, std::uint16_t code,
                     const syncml::CSMLItemObject* item, bool emptyRefs = false);
    void countOutgoing();
    void dropOversizedItems(CSMLSyncSession& session);
    void logDroppedRecord(syncmodel::CXMLObject* command, int title, int detail);
    bool sendSession(CSMLSyncSession& session);
    void afterFolderAdds(CSMLSyncSession& session);
    void resolveFolderParents(CSMLSyncSession& session);
    /// The parent of a folder sent to the phone by the server's id, named by the phone's id once
    /// a map of the phone's gives it.
    void takeMappedParent(CSMLSyncSession& session, syncmodel::CXMLObject& command);
    void nameUnmappedParents(CSMLSyncSession& session, syncmodel::CXMLObjectArray& list);
    bool sendList(CSMLSyncSession& session, int kind);
    bool neverFits(syncmodel::CXMLObject& command);
    void countSent(CSMLSyncSession& session, int kind, syncmodel::CXMLObject* command);
    bool sendChunk(syncmodel::CXMLObject& command, CSMLSyncSession& session);
    void applyMapItems(CSMLSyncSession& session);
    /// What the session learnt, written into the profile: 0, or the failure, which the log names.
    HRESULT writeBackSettings();
    void writeBackStore(CSMLSyncSession& session);
    /// Whether the store keeps its anchors at the session's end, as at a cancel.
    bool keepsAnchorsAtCancel(const CSMLSyncSession& session) const;
    /// Whether the store keeps its anchors after the synchronizer failed on its own.
    bool keepsAnchorsAtItsOwnFailure(const CSMLSyncSession& session) const;

    /// How a store's session ends, for its anchors in the profile.
    enum class StoreEnd {
        /// The profile takes the session's anchors.
        Succeeded,
        /// The profile keeps the anchors of the last good session, or empties them after a
        /// refresh: at a cancel, or after the synchronizer's own failure.
        Kept,
        /// The profile's anchors are emptied, for a store that was configured.
        Failed,
    };
    StoreEnd storeEndOf(const CSMLSyncSession& session) const;
    std::vector<StoreEnd> storeEnds() const;
    /// Before the package that ends the session goes: the profile takes what the session learnt,
    /// and the anchors that the phone holds until it has taken that package are kept beside it,
    /// so that the next session is a two-way one whether or not the package reaches the phone.
    void keepAnchorsBeforeTheEnd();
    /// The phone took the package that ends the session and holds the session's anchors: one
    /// that offers those before them later was put back as it was before this session, and
    /// starts afresh.
    void forgetAnchorsBeforeTheEnd();
    /// False when they could not be kept, and the profile then waits for the session's end.
    bool keepPreviousAnchors();

    syncml::CSMLParser* m_pParser = nullptr;
    platform::WindowHandle m_hTaskWnd;
    syncmodel::CXMLObjectArray m_IncomingObjects;
    std::unique_ptr<platform::NamedEvent> m_hUpdateSourceEvent;
    std::unique_ptr<platform::NamedEvent> m_hReadSourceEvent;
    CSMLSessionInfo m_SessionInfo;
    syncmodel::CProtocolMode m_ProtocolMode{0};
    CSynchTransportDriver* m_pTransport = nullptr;
    std::unique_ptr<CSMLControllerHelper> m_pHelper;
    std::int32_t m_bDataReceived = 0;
    std::int32_t m_bChangesSent = 0;
    /// The message being built carries a command of the server's changes.
    std::int32_t m_bChangesInMessage = 0;
    /// A message that carried a command of the server's changes has gone to the phone, or its
    /// sending failed, so that the phone may hold it.
    std::int32_t m_bServerChangesSent = 0;
    std::int32_t m_bGracefulCancel = 0;
    std::int32_t m_bCancelRequested = 0;
    std::int32_t m_bFailureSent = 0;
    std::int32_t m_bRefusedSendUnjudged = 0;
    HRESULT m_hrResult = 0;
    std::int32_t m_bSettingsFailureLogged = 0;
    std::int32_t m_bTimingLog = 0;
    HRESULT m_hrStartResult = 0;
    std::int32_t m_bSendingPackage0 = 0;
    bool m_bPackage0Refused = false;
    QString m_strSetupPath;
    std::int32_t m_nMaxMsgSize = 0;
    syncml::CSMLMessageHandler m_MessageHandler;
    syncmodel::CXMLObjectArray m_BufferedObjects;
    std::int32_t m_bBufferFull = 0;
    std::unique_ptr<syncml::CSMLItemObject> m_pPendingItem;
    QString m_strPendingCmd;
    std::int32_t m_nPendingSize = 0;
    std::int32_t m_bChunkPending = 0;
    CDeviceInfoPieces m_deviceInfoPieces;
    std::unique_ptr<CSMLEngineSession> m_pEngineSession;
    std::int32_t m_nState = CONNECTION_ACCEPTED;
    std::int32_t m_nPrevState = CONNECTION_ACCEPTED;
    std::int32_t m_nStage = PACKAGE_ONE;
    std::int32_t m_nAlertFlag = 0;
    std::int32_t m_bEngineLaunched = 0;
    std::int32_t m_bFinal = 0;
    std::int32_t m_bFinalByAlert = 0;
    std::int32_t m_nTimeoutSecs = 180;
    std::int32_t m_nNoticeSecs = 20;
    std::int32_t m_bNoticeShown = 0;
    std::int32_t m_nMsgEndToken = -1;
    std::int32_t m_nMsgStartToken = 0;
    syncmodel::ISynchProgress3* m_pProgress = nullptr;
    std::uint16_t m_wOutgoingTotal = 0;
    CMessageIDArrayObjectArray m_MessageIDs;
    std::int32_t m_nLastAuthFailure = 0;
    /// The code of the Status that answered the last header.
    std::uint16_t m_wHeaderStatus = 200;
    /// The last header was refused (version or addressing): the session ends after the answer.
    std::int32_t m_bHeaderRefused = 0;
    /// Folder Adds placed into the message being built.
    int m_folderAddsSent = 0;
    /// The size of the response's frame before any command.
    std::int32_t m_nFrameSize = 0;
    /// How each store was to end when the profile took what the session learnt before its last
    /// package; none until then. The session's end then writes the profile no more.
    std::optional<std::vector<StoreEnd>> m_storeEndsWritten;
};

} // namespace duzezudaruzi
