// New to-dos on both sides where one side keeps no due dates: a phone that holds only a to-do's
// text and priority has the PC's to-do without its date.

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

// Checks which new to-dos of two sides are matched as one when a due date may be missing on either
// side. Each case lists plain to-dos for the phone and the PC, which are turned into entries,
// filed in a fresh shadow, reconciled and paired. A to-do's position in its list serves as its
// identifier, so the resulting pairs read back as index pairs to compare with the expected ones.
struct Todo
{
    QString summary;
    QString due;
    QString categories;
};

std::unique_ptr<CEntry> entryOf(const QString& uid, const Todo& todo)
{
    auto entry = std::make_unique<CEntry>(kSrc, kVTodo);
    entry->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), uid));
    const std::pair<QString, QString> lines[] = {
        {u"SUMMARY"_qs, todo.summary},
        {u"DUE"_qs, todo.due},
        {u"CATEGORIES"_qs, todo.categories},
    };
    for (const auto& [name, value] : lines) {
        // An empty field adds no property at all, so an undated to-do has no DUE line rather than
        // a blank one.
        if (!value.isEmpty())
            entry->GetData()->AddProperty(std::make_unique<CvProperty>(name, QString(), value));
    }
    return entry;
}

/// A copy made for the other side has no identifier there yet.
bool hasUid(const CEntry& entry)
{
    return entry.GetUid() && !entry.GetUid()->GetValue().isEmpty();
}

class UndatedTodoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_setup.SetDataTypeEnabled(kToDos, 1);
        m_setup.SetVersion(0x20003);
        // The due dates in the cases, in January 2027, lie between these two bounds.
        m_setup.SetStartTimeText(kToDos, u"19000101T000000"_qs);
        m_setup.SetEndTimeText(kToDos, u"45001231T235959"_qs);
    }

    /// The phone's to-dos on side 0 and the PC's on side 1, all new, reconciled and paired: each
    /// pair as the indexes of its phone and its PC to-do.
    std::vector<std::pair<int, int>> pairsOf(const std::vector<Todo>& phone,
                                             const std::vector<Todo>& pc)
    {
        // A new shadow for each call keeps the entries of one case out of the next.
        m_shadow = std::make_unique<CShadow>(QString(), nullptr, &m_setup, &m_maps);
        for (const auto& [side, todos] : {std::pair{0, &phone}, std::pair{1, &pc}}) {
            for (std::size_t at = 0; at < todos->size(); ++at) {
                // Both sides count from 0, so equal identifiers mean nothing across sides: due15
                // and due16 are both "0" in one case and must stay apart.
                std::unique_ptr<CEntry> entry = entryOf(QString::number(at), (*todos)[at]);
                m_shadow->FileEntry(side, entry, kToDos);
            }
        }
        m_shadow->Reconcile(nullptr, 0);
        m_shadow->PairInsertions(nullptr);
        std::vector<std::pair<int, int>> pairs;
        for (const auto& entity : m_shadow->entities()) {
            // Without the identifier check, an empty identifier would turn into 0 and pass for the
            // first to-do.
            if (entity->hasBothEntries() && hasUid(*entity->entry[0]) && hasUid(*entity->entry[1]))
                pairs.emplace_back(entity->entry[0]->GetUid()->GetValue().toInt(),
                                   entity->entry[1]->GetUid()->GetValue().toInt());
        }
        return pairs;
    }

    // The shadow is given pointers to this and to the maps; being declared after them, it is
    // destroyed first.
    CSynchSetup m_setup;
    CMapSetup m_maps;
    std::unique_ptr<CShadow> m_shadow;
};

} // namespace

TEST_F(UndatedTodoTest, ATodoPairsWithTheSameOneWhoseDueDateOnlyOneSideHolds)
{
    const Todo undated{u"Pay the rent"_qs, {}, {}};
    const Todo due15{u"Pay the rent"_qs, u"20270115T090000Z"_qs, {}};
    const Todo due16{u"Pay the rent"_qs, u"20270116T090000Z"_qs, {}};
    struct Case
    {
        const char* name;
        std::vector<Todo> phone;
        std::vector<Todo> pc;
        std::vector<std::pair<int, int>> pairs;
    };
    // Order counts within the expected pairs, as whole vectors are compared. In {0, 1}, phone
    // to-do 0 skips the dated PC to-do 0 for the undated one at 1. In the last case one due date
    // is missing, so only the categories keep the two apart.
    const Case cases[] = {
        {"the phone's undated to-do is the PC's dated one", {undated}, {due15}, {{0, 0}}},
        {"and the other way round", {due15}, {undated}, {{0, 0}}},
        {"two due dates of other days are two to-dos", {due15}, {due16}, {}},
        {"the same text and day pair", {due15}, {due15}, {{0, 0}}},
        {"an undated to-do pairs with the undated one first",
         {undated},
         {due15, undated},
         {{0, 1}}},
        {"two undated ones are two dated ones",
         {undated, undated},
         {due15, due16},
         {{0, 0}, {1, 1}}},
        {"another text is another to-do", {Todo{u"Pay the gas"_qs, {}, {}}}, {due15}, {}},
        {"other categories are another to-do",
         {Todo{u"Pay the rent"_qs, {}, u"HOME"_qs}},
         {Todo{u"Pay the rent"_qs, u"20270115T090000Z"_qs, u"WORK"_qs}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pairsOf(c.phone, c.pc), c.pairs);
    }
}
