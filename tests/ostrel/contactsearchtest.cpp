/*
 * Loads contacts as vCards into virtual phones and checks what the search engine finds by name and
 * by number, also after a phone has gone, failed or come back. The engine is used through static
 * calls, so its settings and its device connection outlive a single test, and the fixture sets and
 * closes them around each one. The cache behind it is then tested without phones, first with
 * answers written out by hand and then against a plain scan that must give the same entries in the
 * same order.
 */
#include "skinfixture.h"

#include "ostrel/recipients/recipientrules.h"
#include "ostrel/recipients/searchenginecontrol.h"
#include "ostrel/recipients/secache.h"

#include "support/phone/virtualphone.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ostrel::CSearchEngineControl;
using ostrel::CSeCache;
using support::VirtualPhone;

// Builds one vCard 2.1 with a TEL line per number and an EMAIL line only if an address is given.
// The N field takes the last name first, so Berg and Anna give "N:Berg;Anna". Nothing is escaped,
// so the values must hold no semicolon or line break.
QByteArray card(const QString& last, const QString& first, const QStringList& numbers,
                const QString& email = {})
{
    QString text = u"BEGIN:VCARD\r\nVERSION:2.1\r\nN:%1;%2\r\n"_qs.arg(last, first);
    for (const QString& number : numbers)
        text += u"TEL;CELL:"_qs + number + u"\r\n"_qs;
    if (!email.isEmpty())
        text += u"EMAIL;INTERNET:"_qs + email + u"\r\n"_qs;
    return (text + u"END:VCARD\r\n"_qs).toUtf8();
}

// Fixture for searches through the engine. With name order 1 entries read "Anna Berg", with 0
// "Berg Anna", as long as the typed text doesn't itself match the other order.
class ContactSearch : public ostreltest::SkinTest
{
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        // These settings are static, and some tests change them. Setting them here keeps one
        // test's limit or name order out of the next.
        CSearchEngineControl::SetSearchLimit(1);
        CSearchEngineControl::SetAddressFilter(3);
        CSearchEngineControl::SetNameOrder(1);
        CSearchEngineControl::ApplySearchLimit(true);
    }
    void TearDown() override
    {
        // The phones are locals of the test bodies and already gone here. The engine's connection
        // is closed before the base fixture takes its own set-up down.
        CSearchEngineControl::CloseDeviceManager();
        SkinTest::TearDown();
    }

    // With byName false the text is matched against numbers instead of names. The list is new for
    // each call, so nothing of an earlier search can be left in it.
    static QStringList search(const QString& text, bool byName = true)
    {
        QStringList entries;
        CSearchEngineControl::SearchValues(text, byName, entries);
        return entries;
    }
};

TEST_F(ContactSearch, FindsContactsOfEveryPhoneByName)
{
    const VirtualPhone first;
    first.importData(u"vcf"_qs, card(u"Berg"_qs, u"Anna"_qs, {u"040 123"_qs, u"0170 9"_qs},
                                     u"anna@example.org"_qs));
    const VirtualPhone second;
    second.importData(u"vcf"_qs, card(u"Holm"_qs, u"Annika"_qs, {u"089 55"_qs}));

    const QStringList found = search(u"ann"_qs);
    const QStringList byFirstName{u"Anna Berg <0170 9>"_qs, u"Anna Berg <040 123>"_qs,
                                  u"Anna Berg <anna@example.org>"_qs, u"Annika Holm <089 55>"_qs};
    // While the phones are connected the test asks only that these entries are among the answers
    // and that the whole is sorted. The exact list is demanded further down, from the cache.
    for (const QString& entry : byFirstName)
        EXPECT_TRUE(found.contains(entry)) << entry.toStdString();
    QStringList sorted = found;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(found, sorted);
    // "<0170 9>" sorts before "<040 123>" because 1 comes before 4 in the second place, although
    // the card lists the numbers the other way round.
    EXPECT_EQ(found.first(), u"Anna Berg <0170 9>"_qs);
    // The text fits the last name, so the entry comes with the last name in front.
    EXPECT_TRUE(search(u"ber"_qs).contains(u"Berg Anna <040 123>"_qs));
    // Two numbers and one e-mail address make three entries for the one contact.
    EXPECT_EQ(search(u"anna be"_qs).size(), 3);
    EXPECT_TRUE(search(u"anna bx"_qs).isEmpty());

    // With both phones gone, the cache still answers with what each of them had.
    first.unplug();
    second.unplug();
    EXPECT_EQ(search(u"ANN"_qs), byFirstName);
}

TEST_F(ContactSearch, FindsNumbersByTheirStart)
{
    const VirtualPhone phone;
    phone.importData(u"vcf"_qs, card(u"Berg"_qs, u"Anna"_qs, {u"040 123"_qs}));
    phone.importData(u"vcf"_qs, card(u"Lund"_qs, u"Bo"_qs, {u"+99940 123"_qs}));
    // The second number also ends in 40 123, but it starts with +999 and so must not be offered.
    EXPECT_EQ(search(u"040"_qs, false), QStringList{u"Anna Berg <040 123>"_qs});
    CSearchEngineControl::SetNameOrder(0);
    EXPECT_EQ(search(u"+999"_qs, false), QStringList{u"Lund Bo <+99940 123>"_qs});
}

TEST_F(ContactSearch, APhoneThatCannotBeReadRemembersNothing)
{
    const VirtualPhone phone;
    phone.importData(u"vcf"_qs, card(u"Zander"_qs, u"Xaver"_qs, {u"1"_qs}));
    phone.fault({u"busy"_qs});
    // The contact is on the phone, so an empty answer can only come from the fault. Were it stored
    // as a miss, the same search would stay empty after the fault is cleared.
    EXPECT_TRUE(search(u"xav"_qs).isEmpty());
    phone.clearFaults();
    EXPECT_TRUE(search(u"xav"_qs).contains(u"Xaver Zander <1>"_qs));
}

TEST_F(ContactSearch, APhoneThatReturnsIsReadAgain)
{
    const VirtualPhone phone;
    phone.importData(u"vcf"_qs, card(u"Olsen"_qs, u"Ole"_qs, {u"11"_qs}));
    EXPECT_TRUE(search(u"ole"_qs).contains(u"Ole Olsen <11>"_qs));
    phone.unplug();
    phone.plug();
    // This card arrives only after the phone is back, so what was cached from the first search
    // can't answer for it.
    phone.importData(u"vcf"_qs, card(u"Olsen"_qs, u"Per"_qs, {u"12"_qs}));
    // The removal reaches this thread as an event, which releases the dead connection.
    EXPECT_TRUE(support::waitUntil([&] { return !search(u"per"_qs).isEmpty(); }));
    EXPECT_TRUE(search(u"per"_qs).contains(u"Per Olsen <12>"_qs));
}

TEST_F(ContactSearch, AShortNameAsksNobody)
{
    CSearchEngineControl::SetSearchLimit(3);
    const VirtualPhone phone;
    // Both names start with the searched text, so an empty answer is due to the limit of three
    // letters and not to a lack of contacts.
    phone.importData(u"vcf"_qs, card(u"Andersen"_qs, u"Ane"_qs, {u"5"_qs}));
    EXPECT_TRUE(search(u"an"_qs).isEmpty());
    // No known device means that the engine did not even turn to the phone. Once the limit is off,
    // the same search makes its serial appear.
    EXPECT_TRUE(CSearchEngineControl::KnownDevices().isEmpty());
    // Without the rule the short text is asked as it is, which no name fits whole.
    CSearchEngineControl::ApplySearchLimit(false);
    EXPECT_TRUE(search(u"an"_qs).isEmpty());
    EXPECT_EQ(CSearchEngineControl::KnownDevices(), QStringList{phone.serial()});
}

TEST(SearchCache, AnswersPrefixesOtherOrdersAndMisses)
{
    CSeCache cache;
    cache.StoreResults(u"S"_qs, {u"Anna Berg <040 123>"_qs, u"Anna Berg <a@b.c>"_qs});
    cache.StoreResults(u"T"_qs, {u"Anna Holm <7>"_qs});
    QStringList entries;
    EXPECT_EQ(cache.LookupByName({u"S"_qs, u"T"_qs}, u"ANNA"_qs, entries), CSeCache::kFound);
    // Two entries come from S and one from T, and capitals make no difference.
    EXPECT_EQ(entries.size(), 3);
    EXPECT_EQ(cache.LookupByName({u"S"_qs}, u"berg"_qs, entries), CSeCache::kFound);
    // The list held three entries before this lookup and holds two now, so a lookup replaces what
    // it is given. The text fits the last name, hence the swapped order.
    EXPECT_EQ(entries, (QStringList{u"Berg Anna <040 123>"_qs, u"Berg Anna <a@b.c>"_qs}));
    EXPECT_EQ(cache.LookupByValue({u"S"_qs}, u"040 123"_qs, entries), CSeCache::kFound);
    // A lookup by value has no typed name to choose an order by, so the contact comes back in
    // both.
    EXPECT_EQ(entries, (QStringList{u"Anna Berg <040 123>"_qs, u"Berg Anna <040 123>"_qs}));

    cache.StoreNameMiss(u"S"_qs, u"xyz"_qs);
    // If no name starts with xyz, none starts with xyzw either, so the miss covers longer texts.
    // It says nothing about the shorter xy, which stays open.
    EXPECT_EQ(cache.LookupByName({u"S"_qs}, u"XYZW"_qs, entries), CSeCache::kRemembered);
    EXPECT_EQ(cache.LookupByName({u"S"_qs}, u"xy"_qs, entries), CSeCache::kOpen);
    // One phone that was never asked leaves the question open.
    EXPECT_EQ(cache.LookupByName({u"S"_qs, u"U"_qs}, u"xyz"_qs, entries), CSeCache::kOpen);
    EXPECT_EQ(cache.LookupByName({}, u"anna"_qs, entries), CSeCache::kOpen);
    cache.StoreValueMiss(u"S"_qs, u"999"_qs);
    EXPECT_EQ(cache.LookupByValue({u"S"_qs}, u"999"_qs, entries), CSeCache::kRemembered);
    // A miss by value covers only that exact text, unlike a miss by name.
    EXPECT_EQ(cache.LookupByValue({u"S"_qs}, u"9990"_qs, entries), CSeCache::kOpen);
    // An empty text counts as answered without entries; it does not match every stored name.
    EXPECT_EQ(cache.LookupByName({u"S"_qs}, {}, entries), CSeCache::kRemembered);
}

/// The cache's answers, found the plain way: every stored key folded whole and compared in a
/// walk over all of them, one phone after the other.
class ScannedCache
{
public:
    void store(const QString& serial, const QStringList& entries)
    {
        // Each entry goes in under both name orders, so that a prefix of either the first or the
        // last name finds it.
        for (const QString& entry : entries) {
            add(serial, entry);
            add(serial, ostrel::SwapNameOrder(entry));
        }
    }

    QStringList byName(const QStringList& phones, const QString& text) const
    {
        QStringList entries;
        for (const QString& serial : phones) {
            // The serial is part of the key, so a prefix made for one phone can't match the
            // entries of another.
            const QString prefix = CSeCache::MakeKey(serial, text).toCaseFolded();
            std::vector<const Stored*> found;
            for (const Stored& stored : m_stored)
                if (stored.key.startsWith(prefix))
                    found.push_back(&stored);
            // Entries are sorted within one phone only; the phones follow each other as listed.
            // Keys are unique, so the order is fully determined.
            std::ranges::sort(found, {}, &Stored::key);
            for (const Stored* stored : found)
                entries.append(stored->entry);
        }
        return entries;
    }

    /// No miss is stored: a phone without entries leaves the question open.
    CSeCache::Answer answerByName(const QStringList& phones, const QString& text) const
    {
        // Each phone is judged by itself, and the cache's own rule then joins the answers.
        std::vector<CSeCache::Answer> answers;
        for (const QString& serial : phones)
            answers.push_back(byName({serial}, text).isEmpty() ? CSeCache::kOpen
                                                               : CSeCache::kFound);
        return CSeCache::CombineAnswers(answers);
    }

    QStringList byValue(const QStringList& phones, const QString& text) const
    {
        QStringList entries;
        // The address must fit whole, apart from case, and entries keep the order in which they
        // were stored.
        for (const QString& serial : phones)
            for (const Stored& stored : m_stored)
                if (stored.serial == serial && stored.address == text.toCaseFolded())
                    entries.append(stored.entry);
        return entries;
    }

private:
    struct Stored
    {
        QString serial;
        QString key;
        QString address;
        QString entry;
    };

    void add(const QString& serial, const QString& entry)
    {
        const QString key = CSeCache::MakeKey(serial, entry).toCaseFolded();
        // The folded key decides what is a duplicate, and the first spelling wins: after "Anna
        // Berg <040 123>", "anna berg <040 123>" is dropped on the same phone.
        if (std::ranges::any_of(m_stored, [&](const Stored& stored) { return stored.key == key; }))
            return;
        const QString address = ostrel::CRecipientRules::GetNameAndAddress(entry).address;
        m_stored.push_back({serial, key, address.toCaseFolded(), entry});
    }

    std::vector<Stored> m_stored;
};

/// Every start of every stored name and every address, as typed, in capitals and in small
/// letters, on each phone and on both in either order: the indexed cache answers as the walk.
TEST(SearchCache, AnswersAsAWalkOverEveryKey)
{
    const QString first = u"350000000000001"_qs;
    const QString second = u"350000000000002"_qs;
    // The names are chosen for difficult case rules: ß turns into SS in capitals, sigma has two
    // small forms, İ and ǅ have unusual counterparts, and U+10400 takes two UTF-16 units. The
    // first phone is stored to twice, with the other in between, so that adding to a filled phone
    // is covered too.
    const std::pair<QString, QStringList> stores[] = {
        {first,
         {u"Anna Berg <040 123>"_qs, u"Anna Berg <A@B.c>"_qs, u"anna berg <040 123>"_qs,
          u"Ärna Öst <+46 70>"_qs, u"Weiß Straße <w@x.de>"_qs, u"Σίσυφος Ολγα <+30 2>"_qs,
          u"İpek Şahin <5>"_qs, u"\U00010400dam Desh <6>"_qs, u"ǅemal Ǆ <7>"_qs, u" Berg <8>"_qs,
          u"Solo"_qs}},
        {second, {u"Bo Holm <a@b.C>"_qs, u"ANNA BERG <040 123>"_qs, u"Ärna Öst <+46 71>"_qs}},
        {first, {u"Cleo Berg <040 123>"_qs}},
    };
    CSeCache cache;
    ScannedCache scanned;
    QStringList names;
    QStringList addresses;
    for (const auto& [serial, entries] : stores) {
        cache.StoreResults(serial, entries);
        scanned.store(serial, entries);
        for (const QString& entry : entries) {
            names << entry << ostrel::SwapNameOrder(entry);
            if (const QString address = ostrel::CRecipientRules::GetNameAndAddress(entry).address;
                !address.isEmpty())
                addresses << address;
        }
    }
    const auto spellings = [](const QString& text) {
        return QStringList{text, text.toUpper(), text.toLower()};
    };
    // Both orders of the pair are asked, because entries come back phone by phone in the order
    // given.
    const QList<QStringList> phoneLists{{first}, {second}, {first, second}, {second, first}};

    int asked = 0;
    for (const QStringList& phones : phoneLists) {
        for (const QString& name : names)
            for (qsizetype length = 1; length <= name.size(); ++length)
                for (const QString& text : spellings(name.left(length))) {
                    QStringList entries;
                    const CSeCache::Answer answer = cache.LookupByName(phones, text, entries);
                    const QStringList expected = scanned.byName(phones, text);
                    // Stops at the first difference, since one fault could otherwise fail
                    // thousands of times. Lengths count UTF-16 units, so one start even ends
                    // within the pair of U+10400.
                    ASSERT_EQ(entries, expected) << text.toStdString();
                    EXPECT_EQ(answer, scanned.answerByName(phones, text));
                    ++asked;
                }
        for (const QString& address : addresses)
            for (const QString& text : spellings(address)) {
                QStringList entries;
                cache.LookupByValue(phones, text, entries);
                ASSERT_EQ(entries, scanned.byValue(phones, text)) << text.toStdString();
                ++asked;
            }
    }
    // Guards against loops that run over too little and so pass without having compared much.
    EXPECT_GT(asked, 2000);
}

} // namespace
