#include "synch/engines/testengines.h"

#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/stream.h"

#include "platform/storage/stream.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUuid>

#include <algorithm>
#include <csignal>

using namespace synchtest;

namespace {

/// Set to a card's UID, the process is killed while it saves that card.
constexpr char kKilledSaving[] = "SYNCH_TEST_KILLED_SAVING";
/// Set to a line, the process is killed once it has saved a card that holds it, before the
/// synchronizer hears of the card.
constexpr char kKilledSaved[] = "SYNCH_TEST_KILLED_SAVED";

std::map<QString, EngineScript>& scripts()
{
    static std::map<QString, EngineScript> all;
    return all;
}

/// Adds the time of its scope to a script's busy time.
class BusyTime
{
public:
    explicit BusyTime(EngineScript& script)
        : m_script(script)
    {
        m_clock.start();
    }
    ~BusyTime() { m_script.busyNanoseconds += m_clock.nsecsElapsed(); }

private:
    EngineScript& m_script;
    QElapsedTimer m_clock;
};

class ScriptedEngine : public platform::Component<ISynchAppU>
{
public:
    explicit ScriptedEngine(const QString& key)
        : m_script(scripts()[key])
        , m_folder(qEnvironmentVariable(("SYNCH_TEST_STORE_" + key).toLatin1().constData()))
    {
        ++m_script.objects;
        const BusyTime busy(m_script);
        loadFolder();
    }

    std::int32_t Init(IProgress3*, platform::IComponent*, platform::IComponent*) override
    {
        return answer(u"Init"_qs);
    }
    std::int32_t Term(IProgress3*) override { return answer(u"Term"_qs); }
    std::int32_t Open(IProgress3*) override { return answer(u"Open"_qs); }
    std::int32_t Close(IProgress3*) override { return answer(u"Close"_qs); }
    std::int32_t CheckSource(IProgress3*) override { return answer(u"CheckSource"_qs); }
    /// Every card of the store in the first pass; nothing changed in the others.
    std::int32_t ReadSource(IProgress3*, platform::IComponent* stream, std::int16_t type,
                            std::int16_t state, const QString&) override
    {
        const BusyTime busy(m_script);
        const std::int32_t scripted = answer(u"ReadSource"_qs, type, state);
        if (scripted != 0 || m_script.store.empty())
            return scripted;
        if (state != 0)
            return 1;
        QByteArray text;
        for (const auto& [uid, lines] : m_script.store)
            text += card(uid, lines, type);
        replace(stream, wrapped(text, type));
        return 0;
    }

    /// Stores an inserted, amended or deleted card and gives back what it keeps.
    std::int32_t WriteSource(IProgress3*, platform::IComponent* stream, std::int16_t type,
                             std::int16_t state, const QString&) override
    {
        const BusyTime busy(m_script);
        const std::int32_t scripted = answer(u"WriteSource"_qs, type, state);
        if (scripted != 0)
            return scripted;
        auto* bytes = static_cast<platform::IStream*>(
            stream->queryInterface(platform::IStream::kInterfaceId));
        syncmodel::CvStream reader(bytes);
        int read = 0;
        std::unique_ptr<syncmodel::CEntry> entry = reader.ReadEntry(0, &read);
        if (!entry)
            return std::int32_t(0x80004005u);
        QString uid = entry->GetUid() ? entry->GetUid()->GetValue() : QString();
        if (state == 3) {
            m_script.store.erase(uid);
            if (!m_folder.isEmpty())
                QFile::remove(QDir(m_folder).filePath(uid + u".vcf"_qs));
            replace(stream, {});
            return 0;
        }
        if (state == 1)
            uid = m_folder.isEmpty() ? QString::number(m_script.nextUid++)
                                     : QUuid::createUuid().toString(QUuid::WithoutBraces);
        QStringList& lines = m_script.store[uid];
        const syncmodel::CvData& data = *entry->GetData();
        for (int index = 0; index < data.GetCount(); ++index) {
            const syncmodel::CvProperty& property = *data.GetAt(index);
            const QString head = property.GetParameters().isEmpty()
                                     ? property.GetName()
                                     : property.GetName() + u';' + property.GetParameters();
            lines.removeIf([&](const QString& line) { return line.section(u':', 0, 0) == head; });
            if (!property.GetValue().isEmpty())
                lines << head + u':' + property.GetValue();
        }
        if (!m_folder.isEmpty())
            saveCard(uid, lines, type);
        replace(stream, wrapped(card(uid, lines, type), type));
        return 0;
    }

private:
    /// A card whose lines are written as UTF-8. For the synchronizer, a line without a
    /// character set is Windows-1252: one that holds other letters then says it is UTF-8.
    static QByteArray card(const QString& uid, const QStringList& lines, int type = 4,
                           bool forSynchronizer = true)
    {
        const QByteArray kind = objectName(syncmodel::DataTypeToObjectCode(std::int16_t(type)));
        QByteArray text = "BEGIN:" + kind + "\r\n";
        if (isContact(type))
            text += "VERSION:2.1\r\n";
        text += "UID:" + uid.toUtf8() + "\r\n";
        for (const QString& line : lines)
            text += (forSynchronizer ? withCharset(line) : line).toUtf8() + "\r\n";
        return text + "END:" + kind + "\r\n";
    }

    static QString withCharset(const QString& line)
    {
        const qsizetype colon = line.indexOf(u':');
        const bool plain =
            std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (plain || colon < 0 || line.left(colon).contains(u"CHARSET="_qs))
            return line;
        return line.left(colon) + u";CHARSET=UTF-8"_qs + line.mid(colon);
    }

    /// With a folder, the store is its .vcf files, one card each, named by its UID.
    void loadFolder()
    {
        if (m_folder.isEmpty())
            return;
        m_script.store.clear();
        const QDir folder(m_folder);
        for (const QString& name : folder.entryList({u"*.vcf"_qs}, QDir::Files)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QStringList lines;
            for (const QString& line : QString::fromUtf8(file.readAll()).split(u"\r\n"_qs)) {
                if (!line.isEmpty() && !line.startsWith(u"BEGIN:") && !line.startsWith(u"END:")
                    && !line.startsWith(u"VERSION:") && !line.startsWith(u"UID:"))
                    lines << line;
            }
            m_script.store[name.chopped(4)] = lines;
        }
    }

    void saveCard(const QString& uid, const QStringList& lines, int type) const
    {
        const QString path = QDir(m_folder).filePath(uid + u".vcf"_qs);
        const QByteArray text = card(uid, lines, type, false);
        if (const QString killed = qEnvironmentVariable(kKilledSaving);
            !killed.isEmpty() && killed == uid)
            killedSaving(path, text);
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text);
            file.commit();
        }
        if (const QString saved = qEnvironmentVariable(kKilledSaved);
            !saved.isEmpty() && lines.contains(saved))
            std::raise(SIGKILL);
    }

    /// The process ends as one killed inside QSaveFile's commit does: the new card is whole in a
    /// file of its own beside the card's file, named after it with six characters more, and has
    /// not taken its place.
    [[noreturn]] static void killedSaving(const QString& path, const QByteArray& text)
    {
        QTemporaryFile twin(path + u".XXXXXX"_qs);
        twin.setAutoRemove(false);
        // Its name makes the file, which until then may have none.
        if (twin.open() && !twin.fileName().isEmpty()) {
            twin.write(text);
            twin.flush();
        }
        std::raise(SIGKILL);
        std::abort();
    }

    static bool isContact(int type) { return type == 4; }

    /// The BEGIN and END name of a kind of object or container.
    static QByteArray objectName(std::int32_t kind)
    {
        return syncmodel::ObjectName(kind).toLatin1();
    }

    /// Entries travel inside the container of their data type, each of its own kind.
    static QByteArray wrapped(const QByteArray& cards, int type)
    {
        const QByteArray container = objectName(syncmodel::GetContainerKind(std::int16_t(type)));
        const QByteArray version = isContact(type) ? "2.1" : "1.0";
        return "BEGIN:" + container + "\r\nVERSION:" + version + "\r\n" + cards + "END:" + container
               + "\r\n";
    }

    static void replace(platform::IComponent* stream, const QByteArray& text)
    {
        auto* bytes = static_cast<platform::IStream*>(
            stream->queryInterface(platform::IStream::kInterfaceId));
        bytes->setSize(0);
        bytes->seek(0, platform::SeekOrigin::Start);
        bytes->write(text.constData(), std::uint32_t(text.size()));
        bytes->seek(0, platform::SeekOrigin::Start);
    }

    std::int32_t answer(const QString& member, int type = -1, int state = -1)
    {
        m_script.calls.push_back({member, type, state});
        if (m_script.onCall)
            m_script.onCall(m_script.calls.back());
        const auto found = m_script.answers.find(member);
        return found == m_script.answers.end() ? 0 : found->second;
    }

    EngineScript& m_script;
    QString m_folder;
};

class TestEngines : public platform::Component<ITestEngines>
{
public:
    EngineScript& script(const QString& key) override { return scripts()[key]; }
    void reset() override { scripts().clear(); }
};

} // namespace

platform::IComponent* kavrelCreateComponent(const platform::Guid& classId)
{
    if (classId == kTestEnginesClass)
        return (new TestEngines)->identity();
    const auto* found = std::ranges::find(kTestEngineKeys, classId, &TestEngineKey::classId);
    if (found == std::end(kTestEngineKeys))
        return nullptr;
    return (new ScriptedEngine(QString::fromUtf16(found->key)))->identity();
}
