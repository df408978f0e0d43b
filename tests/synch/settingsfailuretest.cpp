#include "failingstorage.h"
#include "sync/synch/settings/control.h"

#include "support/files.h"
#include "support/surroundings.h"

#include "platform/storage/compoundfile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

constexpr std::uint32_t kMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
/// Every settings stream that the file keeps, by the number that hands out its twin.
constexpr int kStreams[] = {-1, -2, 0, 1, -10};

/// The settings file behind a storage that fails the planned call.
class PlantedControl final : public synch::CControl
{
public:
    explicit PlantedControl(std::shared_ptr<synchtest::FaultPlan> plan)
        : m_plan(std::move(plan))
    {}

protected:
    IStorage::Opened<IStorage> openFile() override
    {
        auto opened = CControl::openFile();
        if (!opened)
            return opened;
        return synchtest::failingStorage(*opened, m_plan);
    }

private:
    std::shared_ptr<synchtest::FaultPlan> m_plan;
};

QByteArray contentOf(IStream* stream)
{
    std::uint64_t size = 0;
    stream->size(size);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    stream->seek(0, SeekOrigin::Start);
    stream->read(bytes.data(), std::uint32_t(size));
    return bytes;
}

void replaceContent(IStream* stream, const QByteArray& bytes)
{
    stream->setSize(0);
    stream->seek(0, SeekOrigin::Start);
    stream->write(bytes.constData(), std::uint32_t(bytes.size()));
}

/// The settings of each stream, of some pieces of the copy each; `round` tells two sets apart, the
/// second shorter, so that saving it also cuts.
QByteArray settingsOf(int which, int round)
{
    return QByteArray(700 - 100 * round + which, char('a' + round * 5 + which + 10));
}

class SettingsFailureTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        m_path = support::scratchPath(u"settings.qsf"_qs);
        m_plan = std::make_shared<synchtest::FaultPlan>();
    }

    /// Settings of round 0 in every stream, saved.
    void writeProfile()
    {
        PlantedControl control(m_plan);
        ASSERT_EQ(control.Open(m_path, 0), 0);
        for (int which : kStreams)
            replaceContent(control.GetSetupStream(which), settingsOf(which, 0));
        ASSERT_EQ(control.WriteSetup(), 0);
    }

    /// An older build's file: round 0 in the clear under the plain names.
    void writeOlderProfile()
    {
        auto root = CompoundFile::create(m_path, kMode);
        ASSERT_TRUE(root);
        auto setup = (*root)->createStorage(u"Setup"_qs, kMode);
        ASSERT_TRUE(setup);
        const QString names[] = {u"Setup"_qs, u"Mapping"_qs, u"AppSetup[0]"_qs, u"AppSetup[1]"_qs,
                                 u"ExternalEngine_0"_qs};
        for (int at = 0; at < 5; ++at) {
            auto stream = (*setup)->createStream(names[at], kMode);
            ASSERT_TRUE(stream);
            const QByteArray bytes = settingsOf(kStreams[at], 0);
            (*stream)->write(bytes.constData(), std::uint32_t(bytes.size()));
        }
        ASSERT_EQ((*setup)->commit(), 0);
        ASSERT_EQ((*root)->commit(), 0);
    }

protected:
    /// What a sound open of the file reads in every stream.
    QList<QByteArray> settingsRead()
    {
        m_plan->failAt = -1;
        PlantedControl control(m_plan);
        QList<QByteArray> read;
        if (control.Open(m_path, 0) != 0)
            return read;
        for (int which : kStreams)
            read.append(contentOf(control.GetSetupStream(which)));
        return read;
    }

    QList<QByteArray> settingsOfRound(int round)
    {
        QList<QByteArray> settings;
        for (int which : kStreams)
            settings.append(settingsOf(which, round));
        return settings;
    }

    QString m_path;
    std::shared_ptr<synchtest::FaultPlan> m_plan;
};

TEST_F(SettingsFailureTest, SettingsThatCannotBeReadWholeOpenNothingAndStayAsTheyWere)
{
    // A save after the failure may finish taking over an older file's streams, but not change
    // a file of this build.
    const struct
    {
        const char* name;
        void (SettingsFailureTest::*write)();
        bool keptByteForByte;
    } files[] = {
        {"a file of this build", &SettingsFailureTest::writeProfile, true},
        {"an older file, whose settings are taken over", &SettingsFailureTest::writeOlderProfile,
         false},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        QFile::remove(m_path);
        (this->*file.write)();
        const QByteArray before = support::readFile(m_path);
        m_plan->reads = true;
        const auto attempt = [&](int failAt) {
            m_plan->made = 0;
            m_plan->failAt = failAt;
            PlantedControl control(m_plan);
            const std::int32_t opened = control.Open(m_path, 0);
            // A caller that saves in spite of the failure must not save defaults in its place.
            if (opened < 0)
                control.WriteSetup();
            return opened;
        };
        ASSERT_EQ(attempt(-1), 0);
        const int calls = m_plan->made;
        ASSERT_GT(calls, 10);
        for (int failAt = 0; failAt < calls; ++failAt) {
            support::writeFile(m_path, before);
            EXPECT_LT(attempt(failAt), 0) << "call " << failAt << " of " << calls;
            if (file.keptByteForByte) {
                EXPECT_EQ(support::readFile(m_path), before) << "call " << failAt;
            }
            EXPECT_EQ(settingsRead(), settingsOfRound(0)) << "call " << failAt;
        }
        m_plan->reads = false;
    }
}

TEST_F(SettingsFailureTest, AFailureAtAnyCallThatSavesTheSettingsIsTheAnswerAndCommitsNothing)
{
    const auto attempt = [&](int failAt) {
        m_plan->failAt = -1;
        PlantedControl control(m_plan);
        EXPECT_EQ(control.Open(m_path, 0), 0);
        for (int which : kStreams)
            replaceContent(control.GetSetupStream(which), settingsOf(which, 1));
        m_plan->made = 0;
        m_plan->failAt = failAt;
        return control.WriteSetup();
    };
    for (StorageStatus code : {STG_E_WRITEFAULT, STG_E_MEDIUMFULL}) {
        writeProfile();
        const QByteArray before = support::readFile(m_path);
        m_plan->code = code;
        for (int failAt = 0;; ++failAt) {
            const std::int32_t saved = attempt(failAt);
            if (failAt >= m_plan->made) {
                // Past the last call: the settings were saved whole.
                EXPECT_EQ(saved, 0);
                EXPECT_EQ(settingsRead(), settingsOfRound(1));
                break;
            }
            EXPECT_EQ(saved, code) << "call " << failAt << " of " << m_plan->made;
            EXPECT_EQ(support::readFile(m_path), before) << "call " << failAt;
        }
    }
}

} // namespace
