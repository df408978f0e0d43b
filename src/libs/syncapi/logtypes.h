#pragma once

// The entry types of the sync log: the type of every `IProgress3::LogEx` entry and the element
// type that the log stores for it. Stored logs and the engines rely on these numbers.

#include <cstdint>

enum LogType : std::int16_t {
    /// Information; also what any unknown element reads as.
    kLogInf = 0,
    kLogSum = 1,
    /// A record inserted.
    kLogAdd = 2,
    /// A record amended.
    kLogMod = 3,
    /// A record deleted.
    kLogDel = 4,
    kLogCon = 5,
    kLogMat = 6,
    /// Two appointments that overlap.
    kLogOvr = 7,
    /// A warning or error entry.
    kLogWrn = 8,
    /// A warning about a record that was not written as it stands.
    kLogWrnUpd = 9,
    kLogWrnDev = 10,
    /// A call trace or other diagnostic text.
    kLogDbg = 11,
    /// A settings snapshot.
    kLogCfg = 12,
    kLogDbgXml = 13,
    /// A timing report.
    kLogTmg = 14,
    /// A component's name, folder and version.
    kLogCompVer = 15,
    kLogFName = 16,
};
