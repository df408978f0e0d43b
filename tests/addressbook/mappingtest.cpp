// Each field that the address book keeps, written into it as a vCard, found in the store under its
// own property and read back unchanged.

#include "wabfixture.h"

#include "wab/store/wabstore.h"

#include "syncmodel/setup/synchsetup.h"

#include "mapi/api/tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

using namespace syncmodel;
using namespace wabtest;

namespace {

/// One property as the engine is given it, the store's property that keeps it (none for a
/// composite value) and the value it must read back.
struct MappingRow
{
    const char* name;
    // Never null, as the code looks at its first character; an empty text means that the name
    // stands alone.
    const char* parameters;
    mapi::ULONG tag;
    QString value;
};

/// The property's line; a value beyond ASCII says that it is UTF-8, as the synchronizer says it.
QString line(const MappingRow& row)
{
    QString head = *row.parameters ? u"%1;%2"_qs.arg(QLatin1StringView(row.name),
                                                     QLatin1StringView(row.parameters))
                                   : QString::fromLatin1(row.name);
    // The charset goes into the written line only and not into `row.parameters`, so `findProperty`
    // finds a non-ASCII field again only if the engine gives its parameters back without it.
    if (std::ranges::any_of(row.value, [](QChar c) { return c.unicode() > 0x7F; }))
        head += u";CHARSET=UTF-8"_qs;
    return head + u':' + row.value + u"\r\n"_qs;
}

// The properties without BEGIN and END, which `WabEngine::write` puts around them. Each line ends
// in CRLF, so a UID line can be set in front of the result.
QString card(std::span<const MappingRow> rows)
{
    QString text;
    for (const MappingRow& row : rows)
        text += line(row);
    return text;
}

// Compares the whole parameter text and not just the name, which is how URL;WORK is told from
// URL;HOME. The first match wins, and null means none. The property is not the caller's to delete:
// use it while the entry lives.
const CvProperty* findProperty(const CEntry& entry, const MappingRow& row)
{
    const CvData* data = entry.GetData();
    for (int index = 0; index < data->GetCount(); ++index) {
        const CvProperty* property = data->GetAt(index);
        if (property->GetName() == QLatin1StringView(row.name)
            && property->GetParameters() == QLatin1StringView(row.parameters))
            return property;
    }
    return nullptr;
}

/// The one contact of the store as the store itself reads it.
mapistore::PropertyBag storedContact()
{
    const wabstore::WabStore store(addressBook(), false);
    // A listing that fails becomes an empty list, so it fails the count below just as a store
    // without contacts does.
    const auto contacts = store.list().value_or(std::vector<mapistore::PropertyBag>{});
    // An ASSERT cannot stand in a function that returns a value. After a failure here with no
    // contact, the empty bag returned lets the caller's comparisons fail as well.
    EXPECT_EQ(contacts.size(), 1u);
    return contacts.empty() ? mapistore::PropertyBag() : contacts.front();
}

// Looks at the store first and then at the engine's answer, so a failure shows whether the writing
// or the reading lost the value. The store must hold exactly one contact. An ASSERT in here leaves
// only this function, and the calling test goes on.
void expectKeptBothWays(WabEngine& engine, std::span<const MappingRow> rows)
{
    const mapistore::PropertyBag stored = storedContact();
    for (const MappingRow& row : rows) {
        // A row with tag 0, such as N, has no single property to compare and is checked only
        // through the engine below.
        if (row.tag) {
            EXPECT_EQ(stored.text(row.tag), row.value) << row.name << ";" << row.parameters;
        }
    }
    const auto read = engine.read(0);
    ASSERT_EQ(read.size(), 1u);
    for (const MappingRow& row : rows) {
        const CvProperty* property = findProperty(*read.front(), row);
        ASSERT_NE(property, nullptr) << row.name << ";" << row.parameters;
        EXPECT_EQ(property->GetValue(), row.value) << row.name << ";" << row.parameters;
    }
}

/// A note longer than the store hands out in one value.
QString longNote(qsizetype length, const QString& word)
{
    // The division rounds down, so one more word makes the text long enough before it is cut. For
    // 7270 and the six characters of "Kurz. " that is 1211 + 1 words, 7272 characters, cut to
    // 7270. The length counts UTF-16 units, and the word must not be empty.
    return word.repeated(length / word.size() + 1).left(length);
}

} // namespace

TEST(WabMapping, EveryKeptFieldIsStoredUnderItsPropertyAndReadsBackAsItWasWritten)
{
    const MappingRow rows[] = {
        {"N", "", 0, u"Ng;Mai;Thi;Dr.;"_qs},
        {"X-NICKNAME", "", mapi::PR_NICKNAME, u"Maisie"_qs},
        {"NOTE", "", mapi::PR_COMMENT, longNote(7270, u"Kurz. "_qs)},
        {"EMAIL", "", mapi::PR_EMAIL_ADDRESS, u"mai@example.org"_qs},
        {"URL", "WORK", mapi::PR_BUSINESS_HOME_PAGE, u"https://work.example.org/"_qs},
        {"URL", "HOME", mapi::PR_PERSONAL_HOME_PAGE, u"https://home.example.org/"_qs},
        {"TITLE", "", mapi::PR_TITLE, u"Buyer"_qs},
        {"X-SPOUSE", "", mapi::PR_SPOUSE_NAME, u"Linh"_qs},
    };
    WabEngine engine;
    ASSERT_EQ(engine.init(), 0);
    ASSERT_EQ(engine.write(kSynchAppAdd, card(rows)), 0);
    expectKeptBothWays(engine, rows);
}

TEST(WabMapping, ANoteOfAnyLengthIsKeptWholeWhenAContactIsAmended)
{
    WabEngine engine;
    ASSERT_EQ(engine.init(), 0);
    QByteArray reply;
    ASSERT_EQ(engine.write(kSynchAppAdd, u"N:Ng;Mai;;;\r\nNOTE:short\r\n"_qs, &reply), 0);
    // The amends below find their contact by this id, so it has to come from the reply to the add.
    const QString uid = uidInReply(reply);
    // One below, at and above 2048, then far beyond it. The word has ten characters, so the notes
    // of 7270 and 40000 end in a space, which must survive too. Each round amends the same
    // contact, so each note replaces the one before it.
    for (const qsizetype length : {2047, 2048, 2049, 7270, 40000}) {
        const MappingRow rows[] = {
            {"NOTE", "", mapi::PR_COMMENT, longNote(length, u"Ünïcødé 語 "_qs)}};
        ASSERT_EQ(engine.write(kSynchAppReplace, u"UID:%1\r\n"_qs.arg(uid) + card(rows)), 0);
        expectKeptBothWays(engine, rows);
    }
}

TEST(WabMapping, FurtherAddressesGoIntoTheAddressListAfterTheDefaultOne)
{
    WabEngine engine;
    ASSERT_EQ(engine.init(), 0);
    QByteArray reply;
    ASSERT_EQ(engine.write(kSynchAppAdd,
                           u"N:Ng;Mai;;;\r\nEMAIL:mai@example.org\r\nEMAIL;2:two@example.org\r\n"
                           u"EMAIL;3:three@example.org\r\n"_qs,
                           &reply),
              0);
    // The default address is kept twice: in a property of its own and as the first of the list.
    const mapistore::PropertyBag stored = storedContact();
    EXPECT_EQ(stored.text(mapi::PR_EMAIL_ADDRESS), u"mai@example.org"_qs);
    // The lookup goes by the id alone, without the type that the tag also carries. `std::get`
    // below then throws if the value is not a list of strings.
    const mapistore::Property* list = stored.find(mapi::PROP_ID(mapi::PR_CONTACT_EMAIL_ADDRESSES));
    ASSERT_TRUE(list);
    EXPECT_EQ(std::get<QStringList>(list->value),
              (QStringList{u"mai@example.org"_qs, u"two@example.org"_qs, u"three@example.org"_qs}));
    const auto emails = [&] {
        QStringList lines;
        const auto read = engine.read(0);
        for (const auto& property : read.front()->GetData()->Properties()) {
            if (property->GetName() == u"EMAIL")
                lines << property->GetParameters() + u':' + property->GetValue();
        }
        return lines;
    };
    EXPECT_EQ(emails(), (QStringList{u":mai@example.org"_qs, u"2:two@example.org"_qs,
                                     u"3:three@example.org"_qs}));

    // An amend replaces the second, removes the third and leaves the default as it is.
    const QString uid = uidInReply(reply);
    ASSERT_EQ(engine.write(kSynchAppReplace,
                           u"UID:%1\r\nEMAIL;2:second@example.org\r\nEMAIL;3:\r\n"_qs.arg(uid)),
              0);
    EXPECT_EQ(emails(), (QStringList{u":mai@example.org"_qs, u"2:second@example.org"_qs}));
}

TEST(WabMapping, AnAmendThatRemovesTheDefaultAddressAndAFurtherOneKeepsOnlyTheRest)
{
    const struct
    {
        const char16_t* removals;
        // The addresses expected in the list, in order; the first of them must also be the default
        // one.
        QStringList left;
    } cases[] = {
        // The next address becomes the default one.
        {u"EMAIL:\r\n", {u"two@example.org"_qs, u"three@example.org"_qs}},
        {u"EMAIL:\r\nEMAIL;2:\r\n", {u"three@example.org"_qs}},
        {u"EMAIL:\r\nEMAIL;3:\r\n", {u"two@example.org"_qs}},
        {u"EMAIL:\r\nEMAIL;2:\r\nEMAIL;3:\r\n", {}},
    };
    // The rounds share one address book folder, so each adds its own contact and deletes it at the
    // end.
    for (const auto& removal : cases) {
        SCOPED_TRACE(QString::fromUtf16(removal.removals).toStdString());
        WabEngine engine;
        ASSERT_EQ(engine.init(), 0);
        QByteArray reply;
        ASSERT_EQ(engine.write(kSynchAppAdd,
                               u"N:Ng;Mai;;;\r\nEMAIL:mai@example.org\r\n"
                               u"EMAIL;2:two@example.org\r\nEMAIL;3:three@example.org\r\n"_qs,
                               &reply),
                  0);
        const QString uid = uidInReply(reply);
        ASSERT_EQ(engine.write(kSynchAppReplace,
                               u"UID:%1\r\n"_qs.arg(uid) + QString::fromUtf16(removal.removals)),
                  0);
        const mapistore::PropertyBag stored = storedContact();
        const mapistore::Property* list =
            stored.find(mapi::PROP_ID(mapi::PR_CONTACT_EMAIL_ADDRESSES));
        // With no address left, the list may be absent or empty; both count as none.
        EXPECT_EQ(list ? std::get<QStringList>(list->value) : QStringList(), removal.left);
        EXPECT_EQ(stored.text(mapi::PR_EMAIL_ADDRESS),
                  removal.left.isEmpty() ? QString() : removal.left.front());
        // `storedContact` expects a single contact, so one left behind here would fail the next
        // round.
        ASSERT_EQ(engine.write(kSynchAppDelete, u"UID:%1\r\n"_qs.arg(uid)), 0);
    }
}
