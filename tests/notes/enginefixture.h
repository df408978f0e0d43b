#pragma once

// The engine driven as the synchronizer drives it, over a data folder of the runtime stand-in.

#include "notesfixture.h"

#include "support/engines/recordingsink.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/synchsetup.h"

#include "platform/component.h"
#include "platform/storage/stream.h"

#include <QByteArray>
#include <QString>

namespace notestest {

class EngineTest : public NotesTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Main settings with these data types enabled for a window of 30 days back and 60 ahead,
    /// or the one given ("%Y%m%dT%H%M%S"), and, when `shadowed`, a shadow time for each (not a
    /// first run).
    void enable(std::uint32_t types, bool shadowed = true, const QString& windowStart = {},
                const QString& windowEnd = {});
    /// Engine settings naming the databases (mail.nsf for the calendar and mail, names.nsf for
    /// contacts) and the password.
    void useDatabases(const QString& calendar, const QString& contacts, const QString& mail,
                      const QString& password = {});
    /// A new engine, initialised with the settings.
    void initialise();
    std::int32_t open();
    std::int32_t close();
    /// A read pass: its result, and the stream's text in `read`.
    std::int32_t readPass(std::int16_t dataType, std::int16_t pass, const QString& lastSync = {},
                          const QByteArray& input = {});
    /// The UIDs in the last read.
    QStringList readUids() const;

    platform::ComponentPtr<support::RecordingSink> m_sink;
    platform::ComponentPtr<ISynchAppU> m_engine;
    platform::ComponentPtr<platform::IStream> m_mainSettings;
    platform::ComponentPtr<platform::IStream> m_notesSettings;
    QByteArray read;
    /// The mail folders that `enable` lets take part: drafts, sent mail and the Inbox.
    std::uint32_t m_folderMask = 0x0D;
    /// The major version of the runtime that the settings name (AppVersion).
    std::int16_t m_notesVersion = 0;
    /// The application key that `enable` gives the partnership's other side, none when empty.
    QString m_partnerKey;
};

} // namespace notestest
