#pragma once

// What makes one sync engine library differ from another: its names, identifiers, texts and the
// data types it claims. Each engine library defines `engineDescriptor` once; the shell that it
// links reads everything else from it.

#include "platform/component.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace syncmodel {
class CBaseSetup;
class CSynchSetup;
} // namespace syncmodel

namespace engineshell {

struct EngineDescriptor
{
    /// The application key of the settings and the sub-key of "SupportedApps" ("VISTAPIM").
    QString engineKey;
    /// The class name of the timings and the word of the log titles ("VistaPIM").
    QString traceName;
    /// "%COMPANY%.%PRODUCT%.VistaPIM.ISynchAppU".
    QString progIdTemplate;
    /// "{2EA9E57A-%VARIANT%-4964-8B4C-D9E102898CCA}".
    QString classIdTemplate;
    /// The language text of the engine's display name, written as the "Description" of its
    /// "SupportedApps" key.
    int descriptionString = 0;
    /// The library's name as the resolver finds it ("Vossa_VistaPIM"); also the name of its
    /// language module.
    QString libraryName;
    /// The value that the library writes under "MSMapiApps" ("Vossa_VistaPIM.dll"); none when
    /// empty.
    QString mapiValueName;
    /// Log titles of the settings snapshot and of the timing report; an engine without a
    /// snapshot title logs no snapshot.
    QString snapshotTitle;
    QString timingTitle;
    /// The data types that `Init` claims for the engine's side, one bit each (31: APT to CON).
    std::uint32_t claimedTypes = 0;
    /// The character set written for each claimed type (65001).
    std::int32_t characterSet = 65001;
    /// False for an engine whose members are never timed.
    bool timed = true;
    /// False for an engine whose Init is never timed.
    bool timedInit = true;
    /// True for an engine that times its reads and writes per data type ("ReadSource(CON)");
    /// otherwise they are "ReadSource()" and "WriteSource()".
    bool timesPerDataType = false;
    /// A new engine object, with no reference yet.
    platform::IComponent* (*createObject)() = nullptr;
    /// The engine's own settings record, bound to the main one; none for an engine that keeps
    /// all its settings in the main record and ignores the engine settings of `Init`.
    std::unique_ptr<syncmodel::CBaseSetup> (*createSettings)(syncmodel::CSynchSetup* main) =
        nullptr;
    /// The data type whose application key of node 0 tells the engine's side; 255 (any type) for
    /// node 0's first key.
    int sideDataType = 255;
    /// False for an engine whose `Term` leaves the store to a `Close` of its own.
    bool termCloses = true;
    /// A step of the engine's own after the shell's steps of registration (true) or of
    /// unregistration (false); none when null.
    void (*registerOwn)(bool registering) = nullptr;
};

/// Defined by each engine library, once.
const EngineDescriptor& engineDescriptor();

/// A new engine object of that class, with no reference yet: a descriptor's `createObject`.
template<class Engine>
platform::IComponent* CreateEngine()
{
    return (new Engine)->identity();
}

/// The engine settings record of that class, bound to the main one: a descriptor's
/// `createSettings`.
template<class Setup>
std::unique_ptr<syncmodel::CBaseSetup> CreateSettings(syncmodel::CSynchSetup* main)
{
    return std::make_unique<Setup>(main);
}

} // namespace engineshell
