// The anchors before the profile's, kept beside the settings file: read back by a new session only
// with the profile's anchors that they were kept with, and nothing from a file that is damaged.

#include "sync/duzezudaruzi/server/session/previousanchors.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace duzezudaruzi;

namespace {

const QString kStore = u"./Contacts"_qs;
const AnchorPair kStored{u"20270102T120000Z"_qs, u"20270102T120001Z"_qs};
const AnchorPair kBefore{u"20270101T120000Z"_qs, u"20270101T120001Z"_qs};

class PreviousAnchors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(support::scratchPath());
        m_settings = support::scratchPath(u"Profile.SML"_qs);
    }

    QString m_settings;
};

TEST_F(PreviousAnchors, ANewSessionReadsThemOnlyWithTheStoredAnchorsThatTheyWereKeptWith)
{
    ASSERT_TRUE(CPreviousAnchors(m_settings).Keep(kStore, kStored, kBefore));

    const CPreviousAnchors again(m_settings);
    EXPECT_EQ(again.Before(kStore, kStored), kBefore);
    EXPECT_EQ(again.Before(u"./Calendar"_qs, kStored), std::nullopt);
    // A profile that took other anchors since, or lost its own, is not the one they belong to.
    const AnchorPair later{u"20270103T120000Z"_qs, kStored.server};
    for (const AnchorPair& stored : {later, AnchorPair{{}, kStored.server}, AnchorPair{}})
        EXPECT_EQ(again.Before(kStore, stored), std::nullopt) << stored.client.toStdString();
}

TEST_F(PreviousAnchors, ALaterKeepReplacesTheStoresAnchorsAndTheFileGoesWithTheLast)
{
    CPreviousAnchors previous(m_settings);
    const AnchorPair next{u"20270103T120000Z"_qs, u"20270103T120001Z"_qs};
    ASSERT_TRUE(previous.Keep(kStore, kStored, kBefore));
    ASSERT_TRUE(previous.Keep(kStore, next, kStored));

    EXPECT_EQ(CPreviousAnchors(m_settings).Before(kStore, kStored), std::nullopt);
    EXPECT_EQ(CPreviousAnchors(m_settings).Before(kStore, next), kStored);
    ASSERT_TRUE(previous.Forget(kStore));
    EXPECT_FALSE(QFile::exists(CPreviousAnchors::PathFor(m_settings)));
}

TEST_F(PreviousAnchors, AFileNotInTheirFormKeepsNothing)
{
    const QString path = CPreviousAnchors::PathFor(m_settings);
    for (const QByteArray& bytes :
         {QByteArray("{\"./Contacts\": {\"stored\": {\"client\": \"a\"}"),
          QByteArray("{\"./Contacts\": {\"stored\": {\"client\": \"a\", \"server\": \"b\"}, "
                     "\"previous\": {\"client\": 7, \"server\": \"c\"}}}"),
          QByteArray("[]")}) {
        support::writeFile(path, bytes);
        EXPECT_EQ(CPreviousAnchors(m_settings).Before(kStore, {u"a"_qs, u"b"_qs}), std::nullopt)
            << bytes.constData();
    }
}

} // namespace
