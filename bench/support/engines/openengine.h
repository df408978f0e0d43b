#pragma once

// A PC sync engine loaded by its ProgID and opened as the synchronizer opens it, for timing its
// reads and writes. A call that fails ends the benchmark, since its figures would mean nothing.

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"

#include "syncapi/synchappu.h"

#include "platform/component.h"
#include "platform/storage/stream.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace benchsupport {

class OpenEngine
{
public:
    /// `Init` with the main settings and the engine's own, then `Open`.
    OpenEngine(const support::EngineUnderTest& engine, platform::IStream* mainSettings,
               const QByteArray& ownSettings);
    ~OpenEngine();
    Q_DISABLE_COPY_MOVE(OpenEngine)

    /// Every entry of the data type that a first read gives, each in a container of its own, as
    /// the synchronizer hands entries back to be written.
    QList<QByteArray> read();
    void write(const QByteArray& record, std::int16_t action);
    void close();

    /// How many calls answered a warning (a positive result) rather than 0.
    int warnings() const { return m_warnings; }

private:
    /// Ends the benchmark on a failure; counts a warning.
    void check(std::int32_t result);

    std::int16_t m_type;
    platform::ComponentPtr<ISynchAppU> m_engine;
    platform::ComponentPtr<support::RecordingSink> m_sink;
    int m_warnings = 0;
};

/// The records with one value changed, so that every replace changes its entry: the contacts'
/// family names, the other types' summaries.
QList<QByteArray> changedRecords(QList<QByteArray> records, std::int16_t type);

} // namespace benchsupport
