#pragma once

// The Organizer engine as the synchronizer drives it, over an Organizer file of the test's own
// scratch folder.

#include "support/engines/engineconformance.h"
#include "support/engines/recordingsink.h"

#include "syncapi/synchappu.h"

#include "syncmodel/setup/orgsetup.h"
#include "syncmodel/vobject/entry.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orgtest {

inline constexpr std::int16_t kServedTypes[] = {0, 1, 2, 3, 4, 7};

/// The section of each served type in a file that `vorganizer create` made.
QString sectionOf(std::int16_t dataType);

/// A new, empty Organizer file in the scratch folder.
QString createFile(const QString& name, const QString& password = {});
/// An Organizer file with the JSON text as its content.
QString writeFile(const QString& name, const QByteArray& json);
/// `vorganizer dump` of the file.
QJsonObject dumpFile(const QString& path);
/// The records of one section of a dump.
QList<QJsonObject> recordsOf(const QJsonObject& dump, const QString& section);

/// The Organizer settings as a test writes them: every field of the block, also the group
/// fields that the settings pages leave alone.
struct OrgTestSetup : syncmodel::COrgSetup
{
    using COrgSetup::editableBlock;
};

/// The engine settings for a file, every served type in its usual section.
QByteArray engineSettings(const QString& path, const QString& password = {},
                          const std::function<void(OrgTestSetup&)>& adjust = {});
/// The main settings with the served types enabled, node 0 the engine's, and an open window.
QByteArray mainSettings(const std::function<void(syncmodel::CSynchSetup&)>& adjust = {});

/// The engine over the file by its ProgID, initialised; `Open` is the caller's.
class OrgEngine
{
public:
    explicit OrgEngine(const QString& path, const QString& password = {},
                       const std::function<void(OrgTestSetup&)>& adjust = {});
    ~OrgEngine();

    std::int32_t open();
    /// The entries of the data type as ReadSource gives them; `result` gets its answer.
    std::vector<std::unique_ptr<syncmodel::CEntry>> read(std::int16_t type,
                                                         std::int32_t* result = nullptr);
    /// The write's result; `reply` gets what the engine answered in the stream.
    std::int32_t write(std::int16_t type, std::int16_t action, const QString& entry,
                       QByteArray* reply = nullptr);
    std::int32_t close();

    support::RecordingSink& sink() { return *m_sink.get(); }
    ISynchAppU& engine() { return *m_engine.get(); }

private:
    platform::ComponentPtr<ISynchAppU> m_engine;
    platform::ComponentPtr<support::RecordingSink> m_sink;
};

/// The entry wrapped in the container of its data type.
QString inContainer(std::int16_t type, const QString& entry);
/// "NAME;PARAMETERS:VALUE" of every property but those named, in order.
QStringList propertyLines(const syncmodel::CEntry& entry, const QStringList& leftOut = {});
QString uidOf(const syncmodel::CEntry& entry);
/// The value of the first property of that name, or a null text.
QString valueOf(const syncmodel::CEntry& entry, const QString& name);
/// The entry as vObject text.
QString textOf(const syncmodel::CEntry& entry);

/// The language text of the engine with that number.
QString engineString(int id);

} // namespace orgtest
