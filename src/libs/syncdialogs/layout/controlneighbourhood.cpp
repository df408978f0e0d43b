/*
 * Packs the visible controls of a family into its first places, so that hidden ones leave no gaps
 * between them. Registration stores a control's id, groups and position; showing and hiding by
 * mask change only flags, and a later layout moves the widgets and applies those flags. The
 * neighbourhood passes such calls on to its families and makes a family when a control names a new
 * number. Its dialog must be set before that, because a family receives the pointer when it is
 * made.
 */
#include "syncdialogs/layout/controlneighbourhood.h"

#include "ostrel/dialogs/dialogbuilder.h"

namespace syncdialogs {

CControlRef::CControlRef(std::uint32_t id, std::uint32_t groups, const QWidget& control)
    : m_nId(id)
    , m_nGroups(groups)
    , m_nHomeLeft(control.x())
    , m_nHomeTop(control.y())
{}

CControlFamily::CControlFamily(std::int16_t number)
    : m_nNumber(number)
{}

// Looks the widget up by id on each use, so the entries hold no widget pointers that could go
// stale.
QWidget* CControlFamily::control(std::uint32_t id) const
{
    return m_dialog ? ostrel::dialogItem(m_dialog, id) : nullptr;
}

int CControlFamily::AddControl(std::uint32_t id, std::uint32_t groups)
{
    // The control has to exist already, since its present position becomes one of the family's
    // places. The new entry counts as hidden until its group is shown.
    const QWidget* widget = control(id);
    if (!widget)
        return -1;
    m_entries.push_back(std::make_unique<CControlRef>(id, groups, *widget));
    return int(m_entries.size()) - 1;
}

int CControlFamily::setVisible(std::uint32_t mask, bool visible)
{
    int count = 0;
    for (const auto& entry : m_entries) {
        // One common bit is enough: groups 6 match mask 2 but not mask 1, and groups 0 match
        // nothing. Entries that already have the wanted state are counted too.
        if (entry->m_nGroups & mask) {
            entry->m_bVisible = visible;
            ++count;
        }
    }
    return count;
}

int CControlFamily::HideGroup(std::uint32_t mask)
{
    return setVisible(mask, false);
}

int CControlFamily::ShowGroup(std::uint32_t mask)
{
    return setVisible(mask, true);
}

int CControlFamily::DisableGroup(std::uint32_t mask)
{
    for (const auto& entry : m_entries) {
        if (entry->m_nGroups & mask) {
            // This acts on the widget at once, whereas showing and hiding wait for the next
            // layout.
            if (QWidget* widget = control(entry->m_nId))
                widget->setEnabled(false);
        }
    }
    return 0;
}

int CControlFamily::ResetPositions()
{
    for (const auto& entry : m_entries) {
        if (QWidget* widget = control(entry->m_nId)) {
            widget->move(entry->m_nHomeLeft, entry->m_nHomeTop);
            widget->update();
        }
    }
    return int(m_entries.size());
}

void CControlFamily::Layout()
{
    ResetPositions();
    // The visible entries in their order, then the hidden ones in theirs.
    std::vector<const CControlRef*> order;
    for (const auto& entry : m_entries) {
        if (entry->m_bVisible)
            order.push_back(entry.get());
    }
    for (const auto& entry : m_entries) {
        if (!entry->m_bVisible)
            order.push_back(entry.get());
    }
    // With A, B and C registered and B hidden, the order is A, C, B: C moves to the second home
    // and B to the third.
    for (std::size_t place = 0; place < order.size(); ++place) {
        QWidget* widget = control(order[place]->m_nId);
        // A missing widget still uses up its place, so the controls after it do not move up.
        if (!widget)
            continue;
        const CControlRef& home = *m_entries[place];
        widget->move(home.m_nHomeLeft, home.m_nHomeTop);
        widget->update();
        widget->setVisible(order[place]->m_bVisible);
    }
}

CControlFamily* CControlNeighbourhood::FindFamily(std::int16_t number)
{
    for (const auto& family : m_families) {
        if (family->GetNumber() == number)
            return family.get();
    }
    return nullptr;
}

CControlFamily* CControlNeighbourhood::AddFamily(std::int16_t number)
{
    // No check for an existing number is made here; with two families of one number, FindFamily
    // answers the earlier.
    auto family = std::make_unique<CControlFamily>(number);
    family->SetDialog(m_dialog);
    m_families.push_back(std::move(family));
    return m_families.back().get();
}

int CControlNeighbourhood::AddControl(std::uint32_t id, std::uint32_t groups, std::int16_t number)
{
    CControlFamily* family = FindFamily(number);
    if (!family)
        family = AddFamily(number);
    return family->AddControl(id, groups);
}

int CControlNeighbourhood::HideGroup(std::uint32_t mask)
{
    int count = 0;
    for (const auto& family : m_families)
        count += family->HideGroup(mask);
    return count;
}

int CControlNeighbourhood::ShowGroup(std::uint32_t mask)
{
    int count = 0;
    for (const auto& family : m_families)
        count += family->ShowGroup(mask);
    return count;
}

int CControlNeighbourhood::RemoveAllControls()
{
    for (const auto& family : m_families)
        family->RemoveAll();
    return int(m_families.size());
}

int CControlNeighbourhood::LayoutAll()
{
    for (const auto& family : m_families)
        family->Layout();
    return int(m_families.size());
}

} // namespace syncdialogs
