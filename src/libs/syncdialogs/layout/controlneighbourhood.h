#pragma once

#include "platform/export.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace syncdialogs {

/// One registered control of a family: its id, its groups and where the template placed it.
class KAVREL_EXPORT CControlRef
{
public:
    CControlRef(std::uint32_t id, std::uint32_t groups, const QWidget& control);

    std::uint32_t m_nId;
    std::uint32_t m_nGroups;
    int m_nHomeLeft;
    int m_nHomeTop;
    bool m_bVisible = false;
};

/// Controls of a page that are laid out together: the visible ones, in their order of
/// registration, take the first places of the family, and the hidden ones go to the end.
class KAVREL_EXPORT CControlFamily
{
public:
    explicit CControlFamily(std::int16_t number = 0);

    void SetDialog(QWidget* dialog) { m_dialog = dialog; }
    std::int16_t GetNumber() const { return m_nNumber; }
    /// −1 without a dialog, or when the dialog has no such control.
    int AddControl(std::uint32_t id, std::uint32_t groups);
    /// The number of entries in a group of the mask, each made invisible or visible.
    int HideGroup(std::uint32_t mask);
    int ShowGroup(std::uint32_t mask);
    /// Disables the controls of the groups, leaving their visibility alone; 0.
    int DisableGroup(std::uint32_t mask);
    /// Every control back at its home, keeping its size: the number of entries.
    int ResetPositions();
    void Layout();
    void RemoveAll() { m_entries.clear(); }

    int GetSize() const { return int(m_entries.size()); }
    const CControlRef& GetAt(int index) const { return *m_entries[std::size_t(index)]; }

private:
    int setVisible(std::uint32_t mask, bool visible);
    QWidget* control(std::uint32_t id) const;

    std::vector<std::unique_ptr<CControlRef>> m_entries;
    QPointer<QWidget> m_dialog;
    std::int16_t m_nNumber;
};

/// The families of one dialog, by number.
class KAVREL_EXPORT CControlNeighbourhood
{
public:
    void SetDialog(QWidget* dialog) { m_dialog = dialog; }
    CControlFamily* FindFamily(std::int16_t number);
    CControlFamily* AddFamily(std::int16_t number);
    /// The index within the family, which is added when it is new; −1 as the family answers.
    int AddControl(std::uint32_t id, std::uint32_t groups, std::int16_t number);
    int HideGroup(std::uint32_t mask);
    int ShowGroup(std::uint32_t mask);
    /// Empties every family, which stay: the number of families.
    int RemoveAllControls();
    int LayoutAll();

private:
    std::vector<std::unique_ptr<CControlFamily>> m_families;
    QPointer<QWidget> m_dialog;
};

} // namespace syncdialogs
