// Insertions of one mail on both sides that stand in two folders of its way out, as a run cut
// short leaves them: the copy that it made stays a draft, or was sent, while the mail it was made
// of stands in the outbox.

#include "sync/synch/shadow/names.h"
#include "sync/synch/shadow/shadow.h"

#include "syncmodel/maps/mapsetup.h"
#include "syncmodel/setup/synchsetup.h"
#include "syncmodel/vobject/objectcodes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace synch;
using namespace syncmodel;

namespace {

// Turns short mail records into new entries of a CShadow, lets it reconcile and pair them, and
// boils each pair down to what the tests compare. The path runs through pairsOf: it calls entryOf
// for each mail, files the entries by side and reads the pairs back with sideOf. Each call builds
// a new shadow, while the setup and the maps belong to the fixture, so a test changes the setup
// before it calls pairsOf.
struct Mail
{
    QString folder;
    QString date;
    // Subject, body and sender are alike in all mails unless a test overrides them, so by default
    // two mails differ in folder and date alone.
    QString subject = u"Minutes of Monday"_qs;
    QString body = u"See you at nine.\r\nAnn"_qs;
    QString from = u"ann@example.org"_qs;
};

std::unique_ptr<CEntry> entryOf(const QString& uid, const Mail& mail)
{
    auto entry = std::make_unique<CEntry>(kSrc, kVMemo);
    // The UID is set apart from the data, so sideOf, which walks the data alone, does not list it
    // as carried.
    entry->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), uid));
    const std::pair<QString, QString> lines[] = {
        {u"SUBJECT"_qs, mail.subject},     {u"DATE"_qs, mail.date},
        {u"FOLDER"_qs, mail.folder},       {u"FROM"_qs, mail.from},
        {u"TO"_qs, u"bob@example.org"_qs}, {u"BODY"_qs, mail.body},
    };
    for (const auto& [name, value] : lines)
        entry->GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
    return entry;
}

/// One side's entry of a pair: its action and the names of the properties that go across.
struct Side
{
    std::int16_t action = kSrc;
    // Filled in the order of the entry's data and compared in that order, so expected lists name
    // DATE before FOLDER, as entryOf adds them.
    QStringList carried;

    bool operator==(const Side&) const = default;
};

struct Pair
{
    Side phone;
    Side pc;

    bool operator==(const Pair&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Pair's namespace to
// print failed comparisons legibly.
void PrintTo(const Pair& pair, std::ostream* out)
{
    for (const Side* side : {&pair.phone, &pair.pc})
        *out << "[" << side->action << " " << side->carried.join(u',').toStdString() << "] ";
}

Side sideOf(const CEntry& entry)
{
    Side side{entry.GetAction(), {}};
    const CvData& data = *entry.GetData();
    for (int index = 0; index < data.GetCount(); ++index) {
        if (data.GetAt(index)->GetNumber())
            side.carried << data.GetAt(index)->GetName();
    }
    return side;
}

bool hasUid(const CEntry& entry)
{
    return entry.GetUid() && !entry.GetUid()->GetValue().isEmpty();
}

const QString kPhonesDate = u"20261201T090000Z"_qs;
const QString kDraftsChange = u"20261201T091507Z"_qs;
const QString kSentAt = u"20261201T091744Z"_qs;

class WayOutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_setup.SetDataTypeEnabled(kEmail, 1);
        m_setup.SetVersion(0x20003);
        // Every folder of the way, at any time.
        m_setup.SetFolderMask(0xF);
        m_setup.SetStartTimeText(kEmail, u"19000101T000000"_qs);
        m_setup.SetEndTimeText(kEmail, u"45001231T235959"_qs);
    }

    /// The phone's mails on side 0 and the PC's on side 1, all new, reconciled and paired.
    std::vector<Pair> pairsOf(const std::vector<Mail>& phone, const std::vector<Mail>& pc)
    {
        m_shadow = std::make_unique<CShadow>(QString(), nullptr, &m_setup, &m_maps);
        for (const auto& [side, mails] : {std::pair{0, &phone}, std::pair{1, &pc}}) {
            for (std::size_t at = 0; at < mails->size(); ++at) {
                // No UID occurs twice: the phone's second mail is 0-1 and the PC's is 1-1. So a
                // pair cannot come from equal UIDs.
                std::unique_ptr<CEntry> entry =
                    entryOf(u"%1-%2"_qs.arg(side).arg(at), (*mails)[at]);
                m_shadow->FileEntry(side, entry, kEmail);
            }
        }
        m_shadow->Reconcile(nullptr, 0);
        m_shadow->PairInsertions(nullptr);
        std::vector<Pair> pairs;
        for (const auto& entity : m_shadow->entities()) {
            // An insertion without a partner fails this condition and drops out, so mails that do
            // not pair show as an empty list. hasBothEntries comes first because the calls after
            // it dereference both entries.
            if (entity->hasBothEntries() && hasUid(*entity->entry[0]) && hasUid(*entity->entry[1]))
                pairs.push_back({sideOf(*entity->entry[0]), sideOf(*entity->entry[1])});
        }
        return pairs;
    }

    // Declared before m_shadow, so both are destroyed after the shadow that was given their
    // addresses.
    CSynchSetup m_setup;
    CMapSetup m_maps;
    std::unique_ptr<CShadow> m_shadow;
};

} // namespace

// The expected pairs rank the folders draft, outbox, sent. The side further on is amended and
// carries its date and folder; the other stays at kSrc and carries nothing. Differing dates do not
// keep two folders' mails apart, but they do separate two drafts.
TEST_F(WayOutTest, AMailPairsWithItsCopyInAnotherFolderOfTheWayAndTheSideFurtherOnGivesTheFolder)
{
    const Mail outbox{u"<Outbox>"_qs, kPhonesDate};
    const Mail draft{u"<Draft>"_qs, kDraftsChange};
    const Mail sent{u"<Sent>"_qs, kSentAt};
    Mail otherBody = draft;
    otherBody.body = u"See you at ten.\r\nAnn"_qs;
    const Pair outboxGoes{{kAmd, {u"DATE"_qs, u"FOLDER"_qs}}, {kSrc, {}}};
    const Pair sentComes{{kSrc, {}}, {kAmd, {u"DATE"_qs, u"FOLDER"_qs}}};
    struct Case
    {
        const char* name;
        std::vector<Mail> phone;
        std::vector<Mail> pc;
        std::vector<Pair> pairs;
    };
    const Case cases[] = {
        {"a draft of the phone's outbox mail takes the outbox", {outbox}, {draft}, {outboxGoes}},
        {"a sent copy of it gives the phone's mail its place", {outbox}, {sent}, {sentComes}},
        {"a draft and a sent mail",
         {draft},
         {sent},
         {{{kSrc, {}}, {kAmd, {u"DATE"_qs, u"FOLDER"_qs}}}}},
        {"two drafts of other times are two", {draft}, {Mail{u"<Draft>"_qs, kSentAt}}, {}},
        {"a mail of the inbox is on no way out", {outbox}, {Mail{u"<Inbox>"_qs, kSentAt}}, {}},
        {"another body is another mail", {outbox}, {otherBody}, {}},
        {"of two copies one pairs", {outbox}, {draft, draft}, {outboxGoes}},
        {"two mails pair with two copies",
         {outbox, outbox},
         {draft, sent},
         {outboxGoes, sentComes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pairsOf(c.phone, c.pc), c.pairs);
    }
}

TEST_F(WayOutTest, AFirstRunKeepsThePairsOtherFieldsButNotTheFolderOfAMailAlreadySent)
{
    // Has to be set before pairsOf, which hands the setup to the shadow it builds.
    m_setup.GetResynchFlags()->SetNewShadow(std::uint16_t(1u << kEmail));
    // The PC names its user as the sender of what it sent.
    Mail sent{u"<Sent>"_qs, kSentAt};
    // The sender now differs from the outbox mail's, yet the pair still forms and FROM is not
    // among what is carried.
    sent.from = u"Ann Sender <ann@example.org>"_qs;
    const Mail outbox{u"<Outbox>"_qs, kPhonesDate};
    EXPECT_EQ(pairsOf({outbox}, {sent}),
              std::vector<Pair>({{{kSrc, {}}, {kAmd, {u"DATE"_qs, u"FOLDER"_qs}}}}));
}
