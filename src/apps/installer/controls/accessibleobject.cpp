#include "installer/controls/accessibleobject.h"

#include "installer/controls/windowbase.h"

#include <QAccessibleWidget>

namespace installer {
namespace {

QAccessible::Role roleOf(int role)
{
    return QAccessible::Role(role);
}

/// A window of the installer as screen readers see it: everything comes from its accessible
/// object.
class WindowInterface : public QAccessibleWidget
{
public:
    WindowInterface(CWindowBase* window)
        : QAccessibleWidget(window)
        , m_window(window)
    {}

    QString text(QAccessible::Text kind) const override
    {
        const CAccessibleObject* object = m_window->GetAccessibleObject();
        if (kind == QAccessible::Name)
            return object->Name();
        if (kind == QAccessible::Value)
            return object->Value();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::Role role() const override
    {
        return roleOf(m_window->GetAccessibleObject()->Role());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = AccessibleStateOf(m_window->GetAccessibleObject()->State());
        state.focused = m_window->hasFocus() || state.focused;
        state.disabled = state.disabled || !m_window->isEnabled();
        return state;
    }
    int childCount() const override { return m_window->GetAccessibleObject()->ChildCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return m_window->GetAccessibleObject()->Child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return m_window->GetAccessibleObject()->IndexOfChild(child);
    }

private:
    CWindowBase* m_window;
};

/// A child of an accessible object that has no window of its own.
class ObjectInterface : public QAccessibleInterface
{
public:
    explicit ObjectInterface(CAccessibleObject* object)
        : m_object(object)
    {}

    bool isValid() const override { return m_object->IsConnected(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        QWidget* owner = m_object->Owner();
        return owner ? owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_object->Owner());
    }
    QAccessibleInterface* child(int index) const override { return m_object->Child(index); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return m_object->ChildCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return m_object->IndexOfChild(child);
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return m_object->Name();
        if (kind == QAccessible::Value)
            return m_object->Value();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return m_object->Location(); }
    QAccessible::Role role() const override { return roleOf(m_object->Role()); }
    QAccessible::State state() const override { return AccessibleStateOf(m_object->State()); }

private:
    CAccessibleObject* m_object;
};

QAccessibleInterface* installerFactory(const QString&, QObject* object)
{
    auto* window = dynamic_cast<CWindowBase*>(object);
    if (window && window->GetAccessibleObject())
        return new WindowInterface(window);
    return nullptr;
}

} // namespace

CAccessibleObject::CAccessibleObject(QWidget* owner, int capacity)
    : m_owner(owner)
    , m_capacity(capacity)
{}

CAccessibleObject::~CAccessibleObject()
{
    if (m_interfaceId != 0)
        QAccessible::deleteAccessibleInterface(m_interfaceId);
    for (Entry& child : m_children)
        delete child.object;
}

void CAccessibleObject::SetName(const QString& text)
{
    m_name = text.left(kMaxText);
}

void CAccessibleObject::SetValue(const QString& text)
{
    m_value = text.left(kMaxText);
}

void CAccessibleObject::SetLocationAdjust(int dx, int dy, int dw, int dh)
{
    m_adjustLocation = true;
    m_dx = dx;
    m_dy = dy;
    m_dw = dw;
    m_dh = dh;
}

bool CAccessibleObject::AddChildWindow(QWidget* window)
{
    if (ChildCount() >= m_capacity)
        return false;
    m_children.push_back({window, nullptr});
    return true;
}

bool CAccessibleObject::AddChildObject(CAccessibleObject* object)
{
    if (ChildCount() >= m_capacity)
        return false;
    m_children.push_back({nullptr, object});
    return true;
}

std::uint32_t CAccessibleObject::State() const
{
    std::uint32_t bits = m_stateBits | kStateFocusable;
    if (m_owner && !m_owner->isVisible())
        bits |= kStateInvisible;
    else if (m_reportsFocus)
        bits |= kStateFocused;
    return bits;
}

QRect CAccessibleObject::Location() const
{
    if (!m_owner)
        return {};
    QRect rect(m_owner->mapToGlobal(QPoint(0, 0)), m_owner->size());
    if (m_adjustLocation) {
        const auto adjusted = [](int value, int delta) {
            return delta == -1 ? value : value + delta;
        };
        rect = QRect(adjusted(rect.left(), m_dx), adjusted(rect.top(), m_dy),
                     adjusted(rect.width(), m_dw), adjusted(rect.height(), m_dh));
    }
    return rect;
}

QAccessibleInterface* CAccessibleObject::Child(int index) const
{
    if (!m_owner || index < 0 || index >= ChildCount())
        return nullptr;
    const Entry& child = m_children[std::size_t(index)];
    if (child.object)
        return child.object->ChildInterface();
    return child.window ? QAccessible::queryAccessibleInterface(child.window) : nullptr;
}

int CAccessibleObject::IndexOfChild(const QAccessibleInterface* child) const
{
    for (int index = 0; index < ChildCount(); ++index) {
        if (Child(index) == child)
            return index;
    }
    return -1;
}

QAccessibleInterface* CAccessibleObject::ChildInterface()
{
    if (m_interfaceId == 0)
        m_interfaceId = QAccessible::registerAccessibleInterface(new ObjectInterface(this));
    return QAccessible::accessibleInterface(m_interfaceId);
}

QAccessible::State AccessibleStateOf(std::uint32_t bits)
{
    QAccessible::State state;
    state.disabled = (bits & kStateUnavailable) != 0;
    state.focused = (bits & kStateFocused) != 0;
    state.checked = (bits & kStateChecked) != 0;
    state.checkable = (bits & kStateChecked) != 0;
    state.readOnly = (bits & kStateReadOnly) != 0;
    state.invisible = (bits & kStateInvisible) != 0;
    state.focusable = (bits & kStateFocusable) != 0;
    return state;
}

void InstallAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(installerFactory);
        return true;
    }();
    (void)installed;
}

} // namespace installer
