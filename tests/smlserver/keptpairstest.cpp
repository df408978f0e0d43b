// The phone's ids of a Map, kept beside the settings file until the synchronizer has saved them:
// what a new session reads back, a later Map of the same record, and a file that is not theirs.

#include "sync/duzezudaruzi/server/session/keptpairs.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace duzezudaruzi;

namespace {

const QString kStore = u"./Contacts"_qs;

class KeptPairs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(support::scratchPath());
        m_settings = support::scratchPath(u"Profile.SML"_qs);
    }

    /// The store's pairs as a new session reads them from the file, in order.
    std::vector<CKeptIdentifierPairs::Pair> readBack() const
    {
        std::vector<CKeptIdentifierPairs::Pair> pairs =
            CKeptIdentifierPairs(m_settings).PairsOf(kStore);
        std::ranges::sort(pairs);
        return pairs;
    }

    QString m_settings;
};

TEST_F(KeptPairs, ANewSessionReadsThePairsOfEachStoreWithTheServersIdsAsTheSynchronizerKnowsThem)
{
    CKeptIdentifierPairs kept(m_settings);
    ASSERT_TRUE(kept.Keep(kStore, {{u"12"_qs, u"4711"_qs}, {u"./13"_qs, u"4712"_qs}}));
    ASSERT_TRUE(kept.Keep(u"./Calendar"_qs, {{u"./12"_qs, u"9000"_qs}}));

    const std::vector<CKeptIdentifierPairs::Pair> expected{{u"./12"_qs, u"4711"_qs},
                                                           {u"./13"_qs, u"4712"_qs}};
    EXPECT_EQ(readBack(), expected);
    EXPECT_TRUE(CKeptIdentifierPairs(m_settings).HoldsServerId(kStore, u"13"_qs));
    EXPECT_FALSE(CKeptIdentifierPairs(m_settings).HoldsServerId(kStore, u"./14"_qs));
}

TEST_F(KeptPairs, ALaterMapOfARecordOutlivesTheSaveOfTheEarlierAndTheFileGoesWithTheLastPair)
{
    CKeptIdentifierPairs kept(m_settings);
    ASSERT_TRUE(kept.Keep(kStore, {{u"./12"_qs, u"4711"_qs}}));
    ASSERT_TRUE(kept.Keep(kStore, {{u"./12"_qs, u"4800"_qs}}));

    ASSERT_TRUE(kept.Forget(kStore, {{u"./12"_qs, u"4711"_qs}}));
    const std::vector<CKeptIdentifierPairs::Pair> later{{u"./12"_qs, u"4800"_qs}};
    EXPECT_EQ(readBack(), later);

    ASSERT_TRUE(kept.Forget(kStore, later));
    EXPECT_TRUE(readBack().empty());
    EXPECT_FALSE(QFile::exists(CKeptIdentifierPairs::PathFor(m_settings)));
}

TEST_F(KeptPairs, AFileThatHoldsNoPairsReadsAsNoneAndTheNextMapReplacesIt)
{
    const QString path = CKeptIdentifierPairs::PathFor(m_settings);
    for (const QByteArray& bytes : {QByteArray("not a record"), QByteArray(R"({"./Contacts":7})"),
                                    QByteArray(R"({"./Contacts":{"./12":7}})")}) {
        support::writeFile(path, bytes);
        CKeptIdentifierPairs kept(m_settings);
        EXPECT_TRUE(kept.PairsOf(kStore).empty()) << bytes.constData();
        ASSERT_TRUE(kept.Keep(kStore, {{u"./13"_qs, u"4712"_qs}}));
        const std::vector<CKeptIdentifierPairs::Pair> expected{{u"./13"_qs, u"4712"_qs}};
        EXPECT_EQ(readBack(), expected) << bytes.constData();
    }
}

} // namespace
