#include "enginefixture.h"

#include "support/engines/engineconformance.h"

#include "syncmodel/datetime/datetime.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/setup/notessetup.h"

#include "platform/storage/memorystream.h"

#include <QRegularExpression>

using namespace syncmodel;

namespace notestest {

namespace {

const support::EngineUnderTest kEngine{u"Vossa_Notes50"_qs, u"NOTES50"_qs,
                                       u"%COMPANY%.%PRODUCT%.Notes50.ISynchAppU"_qs};

QString dayText(int offset)
{
    CDateTime today;
    GetCurrentDateTime(today, false);
    QString text;
    FormatIsoDateTime(today.GetDate().AddDays(offset), text, true);
    return text;
}

} // namespace

void EngineTest::SetUp()
{
    NotesTest::SetUp();
    m_sink = platform::ComponentPtr<support::RecordingSink>(new support::RecordingSink);
    useDatabases(u"mail.nsf"_qs, u"names.nsf"_qs, u"mail.nsf"_qs);
}

void EngineTest::TearDown()
{
    if (m_engine)
        m_engine->Term(m_sink.get());
    m_engine = {};
    NotesTest::TearDown();
}

void EngineTest::enable(std::uint32_t types, bool shadowed, const QString& windowStart,
                        const QString& windowEnd)
{
    CSynchSetup setup;
    setup.Reset();
    for (int type = 0; type < 8; ++type) {
        if (!(types & (1u << type)))
            continue;
        setup.SetDataTypeEnabled(type, true);
        setup.SetApplicationKey(0, type, u"NOTES50"_qs);
        if (!m_partnerKey.isEmpty())
            setup.SetApplicationKey(1, type, m_partnerKey);
        setup.SetStartTimeText(type, windowStart.isEmpty() ? dayText(-30) : windowStart);
        setup.SetEndTimeText(type, windowEnd.isEmpty() ? dayText(60) : windowEnd);
        if (shadowed)
            setup.SetShadowTime(0, type, dayText(-1));
    }
    setup.SetFolderMask(m_folderMask);
    setup.SetAppVersion(0, 0, m_notesVersion);
    setup.SetSizeLimits(100000, 100000, 1000000);
    setup.SetModified();
    m_mainSettings = platform::createMemoryStream();
    setup.Save(m_mainSettings.get());
    m_mainSettings->seek(0, platform::SeekOrigin::Start);
}

void EngineTest::useDatabases(const QString& calendar, const QString& contacts, const QString& mail,
                              const QString& password)
{
    CNotesSetup setup;
    setup.SetFile(0, calendar);
    setup.SetFile(4, contacts);
    setup.SetFile(6, mail);
    setup.SetPassword(password);
    setup.SetModified();
    m_notesSettings = platform::createMemoryStream();
    setup.Save(m_notesSettings.get());
    m_notesSettings->seek(0, platform::SeekOrigin::Start);
}

void EngineTest::initialise()
{
    if (!m_mainSettings)
        enable(0x1F);
    m_engine = support::createEngine(kEngine);
    ASSERT_TRUE(m_engine);
    ASSERT_EQ(m_engine->Init(m_sink.get(), m_mainSettings.get(), m_notesSettings.get()), 0);
}

std::int32_t EngineTest::open()
{
    return m_engine->Open(m_sink.get());
}

std::int32_t EngineTest::close()
{
    return m_engine->Close(m_sink.get());
}

std::int32_t EngineTest::readPass(std::int16_t dataType, std::int16_t pass, const QString& lastSync,
                                  const QByteArray& input)
{
    const auto stream = platform::createMemoryStream(input);
    const std::int32_t result =
        m_engine->ReadSource(m_sink.get(), stream.get(), dataType, pass, lastSync);
    read = support::bytesOf(stream.get());
    return result;
}

QStringList EngineTest::readUids() const
{
    static const QRegularExpression uid(u"\r\nUID:([^\r]*)\r\n"_qs);
    QStringList uids;
    for (const auto& match : uid.globalMatch(QString::fromUtf8(read)))
        uids.append(match.captured(1));
    return uids;
}

} // namespace notestest
