// sync-once MODEL SERIAL SETTINGS: one synchronisation of the partnership in SETTINGS with the
// virtual phone SERIAL of MODEL, which another process made, as the sync application runs it when
// its user presses Synchronise; in a process of its own, for the tests that kill it. Exits 0 when
// the run succeeded, and prints what it reported and logged.
//
// With KAVREL_KILL_REPORTS naming a file, a line goes there for each report that the run makes
// to its progress sink: the count of reports so far and the stage that the run showed last, as
// the run names a stage ("Writing to Phone"), not the item that it shows within it. With
// KAVREL_KILL_AT_REPORT=N the process kills itself as the Nth report comes: a question whether
// the user stopped the run while the run waits for the answer, or a report that the run posted and
// went on.

#include "synchronise.h"

#include "phonetransport.h"

#include "support/engines/recordingsink.h"
#include "support/surroundings.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

/// The sink of a run that may be killed at a report, and that tells of each report.
class KilledAtAReport : public support::RecordingSink
{
public:
    KilledAtAReport()
        : m_killAt(qEnvironmentVariableIntValue("KAVREL_KILL_AT_REPORT"))
    {
        const QString reports = qEnvironmentVariable("KAVREL_KILL_REPORTS");
        if (!reports.isEmpty()) {
            m_reports.setFileName(reports);
            m_reports.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        }
    }

    bool Aborted() override
    {
        reported();
        return RecordingSink::Aborted();
    }

    std::int32_t SetStageText(std::int16_t stage, const QString& text) override
    {
        m_stage = text;
        reported();
        return RecordingSink::SetStageText(stage, text);
    }

    void SetSynchText(const QString& text) override
    {
        reported();
        RecordingSink::SetSynchText(text);
    }

    void SetValue(std::int16_t value) override
    {
        reported();
        RecordingSink::SetValue(value);
    }

    std::int32_t SetStageValue(std::int16_t stage, std::int16_t value) override
    {
        reported();
        return RecordingSink::SetStageValue(stage, value);
    }

    std::int32_t SetStageComplete(std::int16_t stage) override
    {
        reported();
        return RecordingSink::SetStageComplete(stage);
    }

    std::int32_t LogEx(std::int16_t type, std::int32_t number1, std::int32_t number2,
                       std::int32_t number3, const QString& title, const QString& text1,
                       const QString& text2) override
    {
        reported();
        return RecordingSink::LogEx(type, number1, number2, number3, title, text1, text2);
    }

private:
    void reported()
    {
        ++m_reported;
        if (m_reports.isOpen())
            m_reports.write(QString::number(m_reported).toUtf8() + ' ' + m_stage.toUtf8() + '\n');
        if (m_reported == m_killAt)
            std::raise(SIGKILL);
    }

    int m_killAt;
    int m_reported = 0;
    QString m_stage;
    QFile m_reports;
};

class Once : public testing::Test
{
public:
    Once(QString model, QString serial, QString settings)
        : m_model(std::move(model))
        , m_serial(std::move(serial))
        , m_settings(std::move(settings))
    {}

    void TestBody() override
    {
        PhoneLink link(m_model, m_serial);
        ASSERT_TRUE(link.connectPhone());
        const platform::ComponentPtr<KilledAtAReport> sink(new KilledAtAReport);
        const roundtrip::RunReport report =
            roundtrip::synchronise(link, m_settings, false, sink.get());
        std::fputs(qPrintable(report.text), stdout);
        EXPECT_TRUE(report.succeeded) << "the run failed";
    }

private:
    QString m_model;
    QString m_serial;
    QString m_settings;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    qunsetenv("GTEST_SHARD_INDEX");
    qunsetenv("GTEST_TOTAL_SHARDS");
    GTEST_FLAG_SET(filter, "*");
    if (argc != 4) {
        std::fputs("usage: sync-once MODEL SERIAL SETTINGS\n", stderr);
        return 2;
    }
    const QString model = QString::fromLocal8Bit(argv[1]);
    const QString serial = QString::fromLocal8Bit(argv[2]);
    const QString settings = QString::fromLocal8Bit(argv[3]);
    QApplication application(argc, argv);
    support::prepareApplication();
    testing::RegisterTest("Once", "Synchronise", nullptr, nullptr, __FILE__, __LINE__,
                          [model, serial, settings]() -> testing::Test* {
                              return new Once(model, serial, settings);
                          });
    const bool passed = RUN_ALL_TESTS() == 0;
    return passed && testing::UnitTest::GetInstance()->test_to_run_count() == 1 ? 0 : 1;
}
