// The phone's ids of a Map, kept beside the settings file until the synchronizer has saved them:
// what a new session reads back, a later Map of the same record, the anchors that tie them to
// their partnership, and a file that cannot be read.

#include "sync/duzezudaruzi/server/session/keptpairs.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFile>
#include <QHashFunctions>

#include <gtest/gtest.h>

#include <algorithm>

using namespace duzezudaruzi;

namespace {

const QString kStore = u"./Contacts"_qs;
const QString kAnchor = u"20270101T120000Z"_qs;
using Pairs = std::vector<CKeptIdentifierPairs::Pair>;
using Unread = CKeptIdentifierPairs::Unread;

class KeptPairs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(support::scratchPath());
        m_settings = support::scratchPath(u"Profile.SML"_qs);
        m_path = CKeptIdentifierPairs::PathFor(m_settings);
    }

    /// The store's pairs as a new session reads them from the file, in order.
    Pairs readBack() const
    {
        Pairs pairs = CKeptIdentifierPairs(m_settings).PairsOf(kStore);
        std::ranges::sort(pairs);
        return pairs;
    }

    QString m_settings;
    QString m_path;
};

TEST_F(KeptPairs, ANewSessionReadsThePairsOfEachStoreWithTheServersIdsAsTheSynchronizerKnowsThem)
{
    CKeptIdentifierPairs kept(m_settings);
    ASSERT_TRUE(kept.Keep(kStore, kAnchor, {{u"12"_qs, u"4711"_qs}, {u"./13"_qs, u"4712"_qs}}));
    ASSERT_TRUE(kept.Keep(u"./Calendar"_qs, {}, {{u"./12"_qs, u"9000"_qs}}));

    const Pairs expected{{u"./12"_qs, u"4711"_qs}, {u"./13"_qs, u"4712"_qs}};
    EXPECT_EQ(readBack(), expected);
    const CKeptIdentifierPairs again(m_settings);
    EXPECT_EQ(again.ReadFailure(), Unread::None);
    EXPECT_TRUE(again.HoldsServerId(kStore, u"13"_qs));
    EXPECT_FALSE(again.HoldsServerId(kStore, u"./14"_qs));
    QStringList stores = again.Stores();
    stores.sort();
    EXPECT_EQ(stores, (QStringList{u"./Calendar"_qs, kStore}));
}

TEST_F(KeptPairs, ALaterMapOfARecordOutlivesTheSaveOfTheEarlierAndTheFileGoesWithTheLastPair)
{
    CKeptIdentifierPairs kept(m_settings);
    ASSERT_TRUE(kept.Keep(kStore, kAnchor, {{u"./12"_qs, u"4711"_qs}}));
    ASSERT_TRUE(kept.Keep(kStore, kAnchor, {{u"./12"_qs, u"4800"_qs}}));

    ASSERT_TRUE(kept.Forget(kStore, {{u"./12"_qs, u"4711"_qs}}));
    const Pairs later{{u"./12"_qs, u"4800"_qs}};
    EXPECT_EQ(readBack(), later);

    ASSERT_TRUE(kept.Forget(kStore, later));
    EXPECT_TRUE(readBack().empty());
    EXPECT_FALSE(QFile::exists(m_path));
}

TEST_F(KeptPairs, PairsStandUnderTheAnchorsOfTheirProfileAndAreDroppedUnderAnyOther)
{
    const Pairs pairs{{u"./12"_qs, u"4711"_qs}, {u"./13"_qs, u"4712"_qs}};
    {
        CKeptIdentifierPairs kept(m_settings);
        ASSERT_TRUE(kept.Keep(kStore, kAnchor, pairs));
        // The profile is to take the session's anchor: the pairs hold under both, whichever
        // the profile ends up holding.
        ASSERT_TRUE(kept.Carry(kStore, u"20270102T090000Z"_qs));
    }
    for (const QString& anchor : {kAnchor, u"20270102T090000Z"_qs}) {
        CKeptIdentifierPairs kept(m_settings);
        EXPECT_EQ(kept.DropUnlessUnder(kStore, anchor), 0) << anchor.toStdString();
        EXPECT_EQ(readBack(), pairs) << anchor.toStdString();
    }

    // A partnership made again at the same path starts without an anchor.
    CKeptIdentifierPairs kept(m_settings);
    EXPECT_EQ(kept.DropUnlessUnder(kStore, {}), 2);
    EXPECT_TRUE(kept.PairsOf(kStore).empty());
    EXPECT_FALSE(kept.HoldsServerId(kStore, u"./12"_qs));
    EXPECT_FALSE(QFile::exists(m_path));
}

// Each process orders its hashes by a seed of its own: a session in another process that keeps
// the same pairs under the same anchors writes the same file.
TEST_F(KeptPairs, TheSamePairsUnderTheSameAnchorsMakeTheSameFileInAnyProcess)
{
    const auto fileUnderSeed = [this](bool deterministic) {
        if (deterministic)
            QHashSeed::setDeterministicGlobalSeed();
        else
            QHashSeed::resetRandomGlobalSeed();
        QFile::remove(m_path);
        CKeptIdentifierPairs kept(m_settings);
        EXPECT_TRUE(kept.Keep(kStore, kAnchor, {{u"./12"_qs, u"4711"_qs}}));
        for (int day = 10; day < 30; ++day)
            EXPECT_TRUE(kept.Carry(kStore, u"202701%1T120000Z"_qs.arg(day)));
        return support::readFile(m_path);
    };
    const QByteArray first = fileUnderSeed(true);
    const QByteArray second = fileUnderSeed(false);
    QHashSeed::resetRandomGlobalSeed();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(first, second);
}

TEST_F(KeptPairs, AFileThatCannotBeReadSaysWhyHoldsNoPairsAndTheNextMapReplacesIt)
{
    struct Case
    {
        QByteArray bytes;
        Unread failure;
    };
    for (const Case& c :
         {Case{"not a record", Unread::Damaged},
          Case{R"({"./Contacts":{"./12":"4711"}})", Unread::Damaged},
          Case{R"({"./Contacts":{"anchors":[""],"pairs":{"./12":7}}})", Unread::Damaged},
          Case{R"({"./Contacts":{"anchors":[""],"pairs":{"./12":"47)", Unread::Damaged}}) {
        SCOPED_TRACE(c.bytes.constData());
        support::writeFile(m_path, c.bytes);
        CKeptIdentifierPairs kept(m_settings);
        EXPECT_EQ(kept.ReadFailure(), c.failure);
        EXPECT_TRUE(kept.PairsOf(kStore).empty());
        EXPECT_TRUE(kept.Stores().isEmpty());
        ASSERT_TRUE(kept.Keep(kStore, kAnchor, {{u"./13"_qs, u"4712"_qs}}));
        const Pairs expected{{u"./13"_qs, u"4712"_qs}};
        EXPECT_EQ(readBack(), expected);
        EXPECT_EQ(CKeptIdentifierPairs(m_settings).ReadFailure(), Unread::None);
    }

    // What a file cannot give: something else stands at its place.
    ASSERT_TRUE(QFile::remove(m_path));
    ASSERT_TRUE(QDir().mkpath(m_path));
    const CKeptIdentifierPairs blocked(m_settings);
    EXPECT_EQ(blocked.ReadFailure(), Unread::NotOpened);
    EXPECT_TRUE(blocked.Stores().isEmpty());
    ASSERT_TRUE(QDir(m_path).removeRecursively());
    EXPECT_EQ(CKeptIdentifierPairs(m_settings).ReadFailure(), Unread::None);
}

} // namespace
