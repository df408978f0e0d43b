#pragma once

#include "syncml/objects/credobject.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

namespace duzezudaruzi {

/// The SyncML status for accepted authentication.
inline constexpr std::uint16_t kAuthAccepted = 212;

/// What the controller knows of the session's client: the header values, its credentials and
/// what it announced, and the authentication state. `CSMLController::ResetSessionInfo` gives
/// each field the value written here.
struct CSMLSessionInfo
{
    std::int32_t m_nMsgCount = 0;
    std::int32_t m_nLastMsgID = 0;
    QString m_strRespURI;
    QString m_strSessionID;
    QString m_strTargetLocName;
    QString m_strSourceLocName;
    QString m_strLogPath;
    /// The phone's device URI.
    QString m_strSourceLocURI;
    /// The server's URI as the phone addressed it.
    QString m_strTargetLocURI;
    std::unique_ptr<syncml::CSMLCredObject> m_pCred;
    std::int32_t m_bNoResp = 0;
    std::int32_t m_nAppIndexInUse = 0;
    std::int32_t m_bSupportNumChanges = 0;
    std::int32_t m_bSupportLargeObject = 0;
    std::int32_t m_bSupportUTC = 0;
    std::int32_t m_bWbxml = 0;
    std::int32_t m_bParsePending = 0;
    std::int32_t m_bDisconnected = 0;
    std::int32_t m_bAccepted = 0;
    std::int32_t m_bServerAlerted = 0;
    std::int32_t m_bNeedClientDevInf = 1;
    /// The progress-range flag: set when the connection is accepted; while it is clear every
    /// data command of the phone sets the progress range. The phone application clears it from
    /// its worker thread, so it is only read and written as an atomic (`std::atomic_ref`).
    alignas(std::atomic_ref<std::int32_t>::required_alignment) std::int32_t m_bStarted = 0;
    std::int32_t m_bWaitTimerRunning = 0;
    /// Invalid while no wait runs.
    QDateTime m_dtWaitStart;
    std::int32_t m_bAuthChallenge = 0;
    std::int32_t m_nAuthState = 0;
    std::int32_t m_bCredPresent = 0;
    std::int32_t m_bServerCredLoaded = 0;
    std::int32_t m_bAuthRejected = 0;
    std::uint16_t m_wAuthStatus = kAuthAccepted;
    QString m_strNextNonce;
    QString m_strAuthUserName;
    /// Never written to a log or a dump.
    QString m_strAuthPassword;
};

} // namespace duzezudaruzi
