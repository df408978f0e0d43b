/*
 * Puts the Organizer engine under test and gives tests a view of its file from outside the engine.
 * Files are made and dumped by running the vorganizer tool, while entries go in and come out
 * through the engine's own interface, carried in streams. A test usually creates a file, hands its
 * path to OrgEngine, which builds both settings blocks and initialises the engine, then opens,
 * reads or writes, closes, and checks the dump. The section names tie the two sides together: the
 * settings name the sections that the tests later look for in the dump. The helpers that run the
 * tool record a failure without stopping, so the test goes on with whatever they return.
 */
#include "orgfixture.h"

#include "support/files.h"
#include "support/process.h"
#include "support/surroundings.h"

#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/entrytext.h"
#include "syncmodel/vobject/objectcodes.h"

#include "platform/componentfactory.h"
#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace syncmodel;

namespace orgtest {

namespace {

const QString kProgIdTemplate = u"%COMPANY%.%PRODUCT%.Org50.ISynchAppU"_qs;

// Shared by the creation and by the failure report in the constructor, so both ask for the same
// component.
support::EngineUnderTest engineNames()
{
    support::EngineUnderTest engine;
    engine.library = u"Vossa_Org50"_qs;
    engine.engineKey = u"ORG50"_qs;
    engine.progIdTemplate = kProgIdTemplate;
    return engine;
}

} // namespace

// A type outside these six gives a null name.
QString sectionOf(std::int16_t dataType)
{
    switch (dataType) {
    case kAppointments:
        return u"Calendar"_qs;
    case kEvents:
        return u"Planner"_qs;
    case kAnniversaries:
        return u"Anniversary"_qs;
    case kToDos:
        return u"To Do"_qs;
    case kContacts:
        return u"Address"_qs;
    case kNotes:
        return u"Notepad"_qs;
    default:
        return {};
    }
}

QString createFile(const QString& name, const QString& password)
{
    const QString path = support::scratchPath(name);
    QStringList arguments{u"create"_qs, path};
    if (!password.isEmpty())
        arguments << u"--password"_qs << password;
    // A failed run is recorded here, yet the path is still returned, so later steps may work on a
    // file that was not made.
    const support::Finished made = support::run(u"vorganizer"_qs, arguments);
    EXPECT_EQ(made.exitCode, 0) << made.errors.constData();
    return path;
}

QString writeFile(const QString& name, const QByteArray& json)
{
    return support::writeFile(support::scratchPath(name), json);
}

QJsonObject dumpFile(const QString& path)
{
    const support::Finished dump = support::run(u"vorganizer"_qs, {u"dump"_qs, path});
    EXPECT_EQ(dump.exitCode, 0) << dump.errors.constData();
    // Output that is not a JSON object becomes an empty object, which recordsOf reads as a file
    // without records; only the recorded exit code tells the two apart.
    return QJsonDocument::fromJson(dump.output).object();
}

QList<QJsonObject> recordsOf(const QJsonObject& dump, const QString& section)
{
    // The search does not stop at the first match, so sections of the same name have their records
    // joined in file order. An unknown section gives an empty list.
    QList<QJsonObject> records;
    for (const QJsonValue& value : dump.value(u"sections"_qs).toArray()) {
        if (value.toObject().value(u"name"_qs).toString() != section)
            continue;
        for (const QJsonValue& record : value.toObject().value(u"records"_qs).toArray())
            records << record.toObject();
    }
    return records;
}

QByteArray engineSettings(const QString& path, const QString& password,
                          const std::function<void(OrgTestSetup&)>& adjust)
{
    OrgTestSetup setup;
    setup.Reset();
    setup.SetFilename(path);
    setup.SetFilePass(password);
    for (const std::int16_t type : kServedTypes)
        setup.SetSection(type, sectionOf(type));
    // Runs last, so a test can override the path, the password or a section set above.
    if (adjust)
        adjust(setup);
    return support::setupBytes(setup);
}

QByteArray mainSettings(const std::function<void(CSynchSetup&)>& adjust)
{
    CSynchSetup setup;
    setup.Reset();
    for (const std::int16_t type : kServedTypes) {
        setup.SetDataTypeEnabled(type, 1);
        setup.SetApplicationKey(0, type, u"ORG50"_qs);
        setup.SetStartTimeText(type, u"19000101T000000"_qs);
        setup.SetEndTimeText(type, u"45001231T235959"_qs);
    }
    if (adjust)
        adjust(setup);
    return support::setupBytes(setup);
}

OrgEngine::OrgEngine(const QString& path, const QString& password,
                     const std::function<void(OrgTestSetup&)>& adjust)
    : m_engine(support::createEngine(engineNames()))
    , m_sink(new support::RecordingSink)
{
    if (!m_engine) {
        // The first creation gave no reason, so it is tried again only to fetch the error code for
        // the message.
        platform::HResult failure = 0;
        platform::createComponent(support::engineProgId(engineNames()), &failure);
        ADD_FAILURE() << "no engine: " << std::hex << failure;
        return;
    }
    const auto main = support::streamOf(mainSettings());
    const auto own = support::streamOf(engineSettings(path, password, adjust));
    EXPECT_EQ(m_engine->Init(m_sink.get(), main.get(), own.get()), 0);
}

OrgEngine::~OrgEngine()
{
    if (m_engine)
        m_engine->Term(nullptr);
}

// Like read, write and close, needs an engine that the constructor managed to create.
std::int32_t OrgEngine::open()
{
    return m_engine->Open(nullptr);
}

std::int32_t OrgEngine::close()
{
    return m_engine->Close(nullptr);
}

std::vector<std::unique_ptr<CEntry>> OrgEngine::read(std::int16_t type, std::int32_t* result)
{
    const auto stream = support::streamOf({});
    // Passing a result leaves the judgement to the caller, for tests that expect a refusal;
    // without one, any answer but 0 fails the test.
    const std::int32_t answer = m_engine->ReadSource(nullptr, stream.get(), type, 0, {});
    if (result)
        *result = answer;
    else
        EXPECT_EQ(answer, 0);
    return support::entriesOf(stream.get());
}

std::int32_t OrgEngine::write(std::int16_t type, std::int16_t action, const QString& entry,
                              QByteArray* reply)
{
    // One stream serves both ways: it carries the wrapped entry in, and the reply is taken from it
    // after the call.
    const auto stream = support::streamOf(inContainer(type, entry).toUtf8());
    const std::int32_t result = m_engine->WriteSource(nullptr, stream.get(), type, action, {});
    if (reply)
        *reply = support::bytesOf(stream.get());
    return result;
}

QString inContainer(std::int16_t type, const QString& entry)
{
    const QString kind = ObjectName(GetContainerKind(type));
    const QString version = type == kContacts ? u"2.1"_qs : u"1.0"_qs;
    // The entry must end with its own line break, since END follows it directly. All three values
    // are put in at once, so a "%1" inside the entry stays as it is.
    return u"BEGIN:%1\r\nVERSION:%2\r\n%3END:%1\r\n"_qs.arg(kind, version, entry);
}

QStringList propertyLines(const CEntry& entry, const QStringList& leftOut)
{
    QStringList lines;
    const CvData& data = *entry.GetData();
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        // Compares the bare name, so leaving out TEL drops every TEL line whatever its parameters.
        if (leftOut.contains(property.GetName()))
            continue;
        QString line = property.GetName();
        if (!property.GetParameters().isEmpty())
            line += u';' + property.GetParameters();
        lines << line + u':' + property.GetValue();
    }
    return lines;
}

QString uidOf(const CEntry& entry)
{
    return entry.GetUid() ? entry.GetUid()->GetValue() : QString();
}

QString valueOf(const CEntry& entry, const QString& name)
{
    const CvProperty* property = entry.GetData()->Find(name);
    return property ? property->GetValue() : QString();
}

QString textOf(const CEntry& entry)
{
    QString text;
    EntryToText(text, &entry, nullptr, false);
    return text;
}

QString engineString(int id)
{
    // A missing module and an unknown number both give a null text, with no failure recorded.
    const platform::ResourceModule* module =
        platform::ResourceModule::load(platform::languageFolder() + u"/Vossa_Org50_eng.zrl"_qs);
    return module ? module->string(std::uint32_t(id)).value_or(QString()) : QString();
}

} // namespace orgtest
