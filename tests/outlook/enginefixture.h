#pragma once

// The engine driven as the synchronizer drives it, over a vmapi profile whose default folders
// the engine settings name.

#include "mapifixture.h"

#include "support/engines/recordingsink.h"

#include "syncapi/synchappu.h"

#include "platform/component.h"
#include "platform/storage/stream.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace outlooktest {

/// Every folder kind that the engine settings can name.
inline constexpr std::uint16_t kAllFolders = 0x3FF;

class EngineTest : public MapiFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Main settings with these data types enabled and node 0 naming the engine; with a shadow
    /// time (the last run's time) for each, when one is given.
    void enable(std::uint32_t types, const QString& shadowTime = {});
    /// Engine settings naming the profile and its default folders of these kinds.
    void useFolders(std::uint16_t kinds, const QString& profile = kProfile);
    /// A new engine, initialised with the settings: its answer.
    std::int32_t initialise();
    /// `initialise` and `Open`, both expected to succeed.
    void start();
    /// A read pass: its result, and the stream's text in `read`.
    std::int32_t readPass(std::int16_t dataType, std::int16_t pass, const QString& since = {},
                          const QByteArray& input = {});
    /// A write: its result, and the stream's text afterwards in `written`.
    std::int32_t write(std::int16_t dataType, std::int16_t action, const QByteArray& record);
    /// The UIDs in `read` (or in the given text), in order.
    QStringList uidsOf(const QByteArray& text) const;
    QStringList readUids() const { return uidsOf(read); }
    /// UID-only entries of the data type's container, as the synchronizer remembers them.
    static QByteArray remembered(std::int16_t dataType, const QStringList& uids);
    /// The messages of the folder as `vmapi dump` shows them.
    static QJsonArray messages(const QString& folder);

    platform::ComponentPtr<support::RecordingSink> m_sink;
    platform::ComponentPtr<ISynchAppU> m_engine;
    platform::ComponentPtr<platform::IStream> m_mainSettings;
    platform::ComponentPtr<platform::IStream> m_engineSettings;
    QByteArray read;
    QByteArray written;
};

/// The entries' text of a record stream as an independent reader (python3-vobject) sees it: one
/// JSON object per entry with its property names and values (binary values in Base64).
QJsonArray parsedByVobject(const QByteArray& text);
/// The same for the cards of a contacts reply, whose container the independent reader does not
/// know.
QJsonArray parsedCardsByVobject(const QByteArray& reply);

} // namespace outlooktest
