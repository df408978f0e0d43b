#pragma once

// The address book engine as the synchronizer drives it, over an address book folder of the
// test's own scratch folder.

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"

#include "syncapi/synchappu.h"

#include "syncmodel/vobject/entry.h"

#include <QString>

#include <memory>
#include <vector>

namespace wabtest {

/// The address book folder of the tests, and the folder of its shared contacts.
QString addressBook();
QString sharedContacts();

QByteArray engineSettings();
QByteArray mainSettings();
support::EngineUnderTest wadrbEngine();

class WabEngine
{
public:
    WabEngine();
    ~WabEngine();

    std::int32_t init();
    /// The entries of a read with the mode and reference text; `result` gets its answer.
    std::vector<std::unique_ptr<syncmodel::CEntry>>
    read(std::int16_t mode, const QString& reference = {}, std::int32_t* result = nullptr);
    std::int32_t write(std::int16_t action, const QString& card, QByteArray* reply = nullptr);

    support::RecordingSink& sink() { return *m_sink.get(); }
    ISynchAppU& engine() { return *m_engine.get(); }

private:
    platform::ComponentPtr<ISynchAppU> m_engine;
    platform::ComponentPtr<support::RecordingSink> m_sink;
};

QString uidOf(const syncmodel::CEntry& entry);
/// The id that the engine's answer to a write gives the contact; empty where it gives none.
QString uidInReply(const QByteArray& reply);
QString valueOf(const syncmodel::CEntry& entry, const QString& name);
QString wadrbString(int id);

} // namespace wabtest
