#pragma once

// The checks that every PC sync engine library passes, driven through its registration and its
// ProgID as the synchronizer drives it, with a recording progress sink.

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entry.h"

#include "platform/component.h"
#include "platform/storage/stream.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ISynchAppU;

namespace support {

struct EngineUnderTest
{
    /// "Vossa_VistaPIM".
    QString library;
    /// "VISTAPIM".
    QString engineKey;
    /// "%COMPANY%.%PRODUCT%.VistaPIM.ISynchAppU".
    QString progIdTemplate;
    /// A data type that the store serves, enabled by the checks.
    std::int16_t dataType = 0;
    /// Makes an empty, usable store and answers the engine settings' bytes for it.
    std::function<QByteArray()> prepareStore;
    /// One new entry of the data type as the synchronizer hands it over, container included.
    QByteArray newRecord;
    /// A change of it, with "%1" where its UID goes.
    QString changedRecord;
    /// A text that the changed entry as the store keeps it holds.
    QString changedText;
    /// Damages the prepared store so that it cannot be read.
    std::function<void()> breakStore;
    /// Registration writes the library's "MSMapiApps" value.
    bool writesMapiValue = true;
    /// `Init` writes the engine's key for its data types on its side.
    bool claimsApplicationKeys = true;
    /// The engine's choices in the main settings, for an engine that keeps them there.
    std::function<void(syncmodel::CSynchSetup&)> adjustMainSettings;
};

/// The expanded ProgID.
QString engineProgId(const EngineUnderTest& engine);
/// A new engine object by ProgID.
platform::ComponentPtr<ISynchAppU> createEngine(const EngineUnderTest& engine);
/// The main settings with the data type enabled and `nodeZeroKey` as node 0's key for it.
platform::ComponentPtr<platform::IStream> mainSettingsStream(const EngineUnderTest& engine,
                                                             const QString& nodeZeroKey);
platform::ComponentPtr<platform::IStream> streamOf(const QByteArray& bytes);
QByteArray bytesOf(platform::IStream* stream);
/// The entries of a record stream, read from its start, in order.
std::vector<std::unique_ptr<syncmodel::CEntry>> entriesOf(platform::IStream* stream);
/// The entry's UID; empty when it has none.
QString uidOf(const syncmodel::CEntry& entry);
/// The bytes of one engine's settings as the synchronizer keeps them for its node.
QByteArray setupBytes(syncmodel::CBaseSetup& setup);

/// Registration writes the class, the "SupportedApps" key and, where the engine has one, the
/// "MSMapiApps" value, and unregistration removes them, keeping a "SupportedApps" that still holds
/// another engine.
void checkRegistration(const EngineUnderTest& engine);
/// `Init` on either side claims the data types there; open, read, add, replace, delete, close,
/// and `Term` twice, each with its result and stream as the synchronizer expects them. Needs the
/// default logging level.
void checkLifecycle(const EngineUnderTest& engine);
/// A store that cannot be read fails the open or the read: it never reads as empty.
void checkUnreadableStore(const EngineUnderTest& engine);

} // namespace support
