// A first run between two stores of mail, as after a run that was cut before it saved what it
// had learnt: each side's copy of a message that the other side made is paired with the message
// it was made of, though the store keeps only the minute of its date or none of its attachments.

#include "support/engines/recordingsink.h"
#include "synchfixture.h"

#include "support/printers.h"

#include "syncapi/logtypes.h"

#include <QStringList>

#include <algorithm>

using namespace platform;
using namespace support;
using namespace synchtest;

namespace {

/// The phone's message: received at 09:14:17 UTC, with a file.
const QStringList kPhones = {
    u"SUBJECT:Lunch"_qs,      u"DATE:20261201T091417Z"_qs,
    u"FOLDER:<Inbox>"_qs,     u"TO:me@example.org"_qs,
    u"BODY:At one, then?"_qs, u"ATTACH;VALUE=BINARY2:photo.jpg;*00000004*abcd"_qs};

/// The phone's message with its lines changed or removed: a line of the same name replaces, a
/// name alone removes.
QStringList changed(const QStringList& message, const QStringList& lines)
{
    QStringList result = message;
    for (const QString& line : lines) {
        const QString name = line.section(u':', 0, 0).section(u';', 0, 0);
        const auto found = std::ranges::find_if(result, [&](const QString& held) {
            return held.section(u':', 0, 0).section(u';', 0, 0) == name;
        });
        const qsizetype at = found == result.end() ? -1 : found - result.begin();
        if (!line.contains(u':')) {
            result.removeAt(at);
        } else if (at < 0) {
            result << line;
        } else {
            result[at] = line;
        }
    }
    return result;
}

/// The copy that a PC store made of the phone's message: its date to the minute, in the PC's
/// form.
QStringList storesCopy(const QStringList& changes = {})
{
    return changed(changed(kPhones, {u"DATE:20261201T091400Z"_qs}), changes);
}

struct MailPairing
{
    const char* name;
    /// Side 0's messages, the phone's; side 1's, the PC's.
    std::vector<QStringList> phone;
    std::vector<QStringList> pc;
    bool attachmentsExcluded = false;
    /// How many pairs the first run makes, how many messages each side holds after it, and how
    /// many it writes into the phone and into the PC.
    int pairs = 0;
    int each = 0;
    int phoneWrites = 0;
    int pcWrites = 0;
};

void PrintTo(const MailPairing& pairing, std::ostream* out)
{
    *out << pairing.name;
}

const MailPairing kPairings[] = {
    {"TheStoreKeepsTheMinute", {kPhones}, {storesCopy()}, false, 1, 1, 0, 0},
    {"TheStoreKeepsTheMinuteInItsLocalForm",
     {kPhones},
     {storesCopy({u"DATE:20261201T091400"_qs})},
     false,
     1,
     1,
     0,
     0},
    {"AttachmentsAreLeftOut", {kPhones}, {storesCopy({u"ATTACH"_qs})}, true, 1, 1, 0, 0},
    // The file goes to the store that lacks it.
    {"TheStoresCopyLacksTheFile", {kPhones}, {storesCopy({u"ATTACH"_qs})}, false, 1, 1, 0, 1},
    {"AnotherBody", {kPhones}, {storesCopy({u"BODY:At two"_qs})}, false, 0, 2, 1, 1},
    {"AnotherRecipient", {kPhones}, {storesCopy({u"TO:you@example.org"_qs})}, false, 0, 2, 1, 1},
    {"AnotherMinute", {kPhones}, {storesCopy({u"DATE:20261201T091500Z"_qs})}, false, 0, 2, 1, 1},
    {"SecondsOnBothSides",
     {kPhones},
     {storesCopy({u"DATE:20261201T091440Z"_qs})},
     false,
     0,
     2,
     1,
     1},
    {"AnotherFolder", {kPhones}, {storesCopy({u"FOLDER:<Sent>"_qs})}, false, 0, 2, 1, 1},
    {"TwoAlikeInOneMinuteAndOneCopy",
     {kPhones, changed(kPhones, {u"DATE:20261201T091452Z"_qs})},
     {storesCopy()},
     false,
     1,
     2,
     0,
     1},
};

class MailPairingTest : public SynchTest, public ::testing::WithParamInterface<MailPairing>
{
protected:
    void SetUp() override
    {
        SynchTest::SetUp();
        writeProfile([](syncmodel::CSynchSetup& setup) {
            setup.SetDataTypeEnabled(syncmodel::kEmail, 1);
            setup.SetApplicationKey(0, syncmodel::kEmail, u"MEMA"_qs);
            setup.SetApplicationKey(1, syncmodel::kEmail, u"MEMB"_qs);
            setup.SetFolderMask(0xF);
            setup.SetSizeLimits(100000, 1000000, 10000000);
            setup.SetExcludeAttachments(GetParam().attachmentsExcluded ? 1 : 0);
            setup.SetDeleteThreshold(1000);
        });
        fill(u"MEMA"_qs, GetParam().phone);
        fill(u"MEMB"_qs, GetParam().pc);
    }

    void fill(const QString& key, const std::vector<QStringList>& messages)
    {
        int number = 0;
        for (const QStringList& message : messages)
            engine(key).store[key + QString::number(++number)] = message;
    }

    /// Runs the synchronisation, which names no message as a warning; the number of pairs it
    /// logged.
    int run()
    {
        auto synch = createSynch2();
        auto sink = ComponentPtr<RecordingSink>(new RecordingSink);
        EXPECT_EQ(synch->Init2(m_profile, 0, nullptr), 0);
        EXPECT_EQ(synch->Synchronise2(0, sink.get()), 0) << sink->reports.join(u'\n').toStdString();
        synch->Term2();
        for (const LogRecord& record : sink->log) {
            EXPECT_NE(record.type, kLogWrnUpd)
                << record.text.toStdString() << ' ' << record.text2.toStdString();
        }
        return sink->logged(kLogMat);
    }

    QStringList messagesOf(const QString& key)
    {
        QStringList messages;
        for (const auto& [uid, lines] : engine(key).store)
            messages << lines.join(u'|');
        messages.sort();
        return messages;
    }
};

} // namespace

TEST_P(MailPairingTest, EachMessageStandsOnceOnEachSideAsItsStoreKeepsIt)
{
    const MailPairing& pairing = GetParam();
    QStringList phoneBefore = messagesOf(u"MEMA"_qs);
    EXPECT_EQ(run(), pairing.pairs);
    EXPECT_EQ(engine(u"MEMA"_qs).store.size(), std::size_t(pairing.each));
    EXPECT_EQ(engine(u"MEMB"_qs).store.size(), std::size_t(pairing.each));
    EXPECT_EQ(engine(u"MEMA"_qs).count(u"WriteSource"_qs), pairing.phoneWrites);
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), pairing.pcWrites);
    if (pairing.pairs == int(pairing.phone.size())) {
        // The phone's own messages, their seconds and files, stay as they were.
        EXPECT_EQ(messagesOf(u"MEMA"_qs), phoneBefore);
    }
    for (const QString& message : messagesOf(u"MEMA"_qs)) {
        if (!pairing.attachmentsExcluded) {
            EXPECT_TRUE(message.contains(u"ATTACH"_qs)) << message.toStdString();
        }
    }

    // The next run finds nothing to carry.
    const QStringList phone = messagesOf(u"MEMA"_qs);
    const QStringList pc = messagesOf(u"MEMB"_qs);
    engine(u"MEMA"_qs).calls.clear();
    engine(u"MEMB"_qs).calls.clear();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(engine(u"MEMA"_qs).count(u"WriteSource"_qs), 0);
    EXPECT_EQ(engine(u"MEMB"_qs).count(u"WriteSource"_qs), 0);
    EXPECT_EQ(messagesOf(u"MEMA"_qs), phone);
    EXPECT_EQ(messagesOf(u"MEMB"_qs), pc);
}

INSTANTIATE_TEST_SUITE_P(Copies, MailPairingTest, ::testing::ValuesIn(kPairings),
                         [](const auto& info) { return std::string(info.param.name); });
