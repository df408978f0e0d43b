#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace installer {

/// Accessibility states in the numbers that screen readers of the other system used; the
/// installer's controls keep them as bits.
enum AccessibleState : std::uint32_t {
    kStateUnavailable = 0x1,
    kStateFocused = 0x4,
    kStateChecked = 0x10,
    kStateReadOnly = 0x40,
    kStateInvisible = 0x8000,
    kStateFocusable = 0x100000,
};

/// What a screen reader hears of a control, a dialog or a page: a name, a value, a role, state
/// bits and children, each child either a window or another object. Names and values keep at
/// most 511 characters. The owner creates it and deletes it; child objects belong to it.
class CAccessibleObject
{
public:
    static constexpr int kMaxText = 511;

    explicit CAccessibleObject(QWidget* owner, int capacity = 0);
    ~CAccessibleObject();
    CAccessibleObject(const CAccessibleObject&) = delete;
    CAccessibleObject& operator=(const CAccessibleObject&) = delete;

    void SetName(const QString& text);
    void SetValue(const QString& text);
    void SetRole(int role) { m_role = role; }
    void SetReportsFocus(bool on) { m_reportsFocus = on; }
    void SetStateBits(std::uint32_t bits) { m_stateBits = bits; }
    void SetLocationAdjust(int dx, int dy, int dw, int dh);
    /// The owner is gone: the object answers nothing any more.
    void Disconnect() { m_owner = nullptr; }

    /// Both return false when the capacity is used up.
    bool AddChildWindow(QWidget* window);
    bool AddChildObject(CAccessibleObject* object);

    QWidget* Owner() const { return m_owner; }
    bool IsConnected() const { return !m_owner.isNull(); }
    QString Name() const { return m_name; }
    QString Value() const { return m_value; }
    int Role() const { return m_role; }
    std::uint32_t StateBits() const { return m_stateBits; }
    /// The state bits with focusable, and invisible or focused as the owner stands.
    std::uint32_t State() const;
    /// The owner's screen rectangle with the adjustments.
    QRect Location() const;
    int ChildCount() const { return int(m_children.size()); }
    /// Child `index` (from 0) as an accessibility interface, or null.
    QAccessibleInterface* Child(int index) const;
    int IndexOfChild(const QAccessibleInterface* child) const;
    /// The interface of this object as a child of another.
    QAccessibleInterface* ChildInterface();

private:
    struct Entry
    {
        QPointer<QWidget> window;
        CAccessibleObject* object = nullptr;
    };

    QPointer<QWidget> m_owner;
    int m_capacity;
    QString m_name;
    QString m_value;
    int m_role = QAccessible::Window;
    bool m_reportsFocus = false;
    std::uint32_t m_stateBits = 0;
    bool m_adjustLocation = false;
    int m_dx = -1;
    int m_dy = -1;
    int m_dw = -1;
    int m_dh = -1;
    std::vector<Entry> m_children;
    QAccessible::Id m_interfaceId = 0;
};

/// The Qt state of a set of state bits.
QAccessible::State AccessibleStateOf(std::uint32_t bits);

/// Makes every installer window answer screen readers from its accessible object. Called once
/// by the first window.
void InstallAccessibleFactory();

} // namespace installer
