#pragma once

// The phone engine as the synchronizer drives it, over a virtual phone of the test's own root.

#include "sync/engines/phone/engine/synchapp.h"

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"
#include "support/phone/virtualphone.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/kavrelsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace phoneenginetest {

using LimitsFill = std::function<void(syncmodel::CKavrelSetup& limits)>;

/// A new engine object of this library, not through its ProgID.
platform::ComponentPtr<phoneengine::CSynchApp> makeEngine();
using support::entriesOf;
using support::uidOf;

/// The value of the entry's property, empty when it has none.
QString valueOf(const syncmodel::CEntry& entry, const QString& name);
/// The UIDs of the entries, in order.
QStringList uidsOf(const std::vector<std::unique_ptr<syncmodel::CEntry>>& entries);

/// What a read gave of entries of which one is named unreadable.
struct UnreadableRead
{
    /// The unreadable entry's description.
    QString description;
    /// The other entries, in order.
    std::vector<const syncmodel::CEntry*> readable;
};
/// Checks that `entries` are those of `uids`, in order, and that only the entry of
/// `unreadableUid` is named unreadable, holding no field that would be taken for emptied.
UnreadableRead expectOnlyUnreadable(const std::vector<std::unique_ptr<syncmodel::CEntry>>& entries,
                                    const QStringList& uids, const QString& unreadableUid);
/// An entry of the kind with the properties, in order; a name may carry its parameters after a
/// ";", as in "TEL;WORK".
std::unique_ptr<syncmodel::CEntry>
entryWith(std::int32_t kind, const std::vector<std::pair<QString, QString>>& properties);

/// One engine over a seeded virtual phone with the data types enabled, opened and checked.
class PhoneEngine : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Inits, opens and checks the engine for the data types, with the phone limits that `fill`
    /// gives; `check` is what CheckSource is to answer.
    void start(std::uint32_t types, const LimitsFill& fill = {}, std::int32_t check = 0);
    /// Ends the engine and opens a new one with the same settings, as the next run does.
    void runAgain();
    /// Every record that ReadSource answers for the data type; the result in `result`.
    std::vector<std::unique_ptr<syncmodel::CEntry>> read(std::int16_t type,
                                                         std::int32_t* result = nullptr);
    /// The write's result; `reply` gets the entries that the engine answered.
    std::int32_t write(std::int16_t type, std::int16_t action, const QByteArray& record,
                       std::vector<std::unique_ptr<syncmodel::CEntry>>* reply = nullptr);

    /// Changes the main settings before `start` stores them.
    std::function<void(syncmodel::CSynchSetup& setup)> adjustSetup;
    support::VirtualPhone device{{u"--model"_qs, u"KV-40"_qs}};
    platform::ComponentPtr<support::RecordingSink> sink;
    platform::ComponentPtr<phoneengine::CSynchApp> engine;
    platform::ComponentPtr<platform::IStream> mainStream;
    platform::ComponentPtr<platform::IStream> limitsStream;
};

} // namespace phoneenginetest
