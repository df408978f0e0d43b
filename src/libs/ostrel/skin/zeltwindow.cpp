/*
 * Builds Qt widgets from control class names and style bits, and serves the messages and groups of
 * such widgets. Create makes the widget, places it, sets its id and visibility, then remembers it
 * in m_hWnd; eventFilter passes only that widget's events to WindowProc. The style is stored on
 * the widget too, because showAsStyled and dialogGroupOf read it later. invalidateSkinnedChildren
 * and uncheckRadio tell a skinned widget by its kWindowObjectProperty and reach it with skin
 * messages.
 */
#include "ostrel/skin/zeltwindow.h"

#include "ostrel/skin/buttonimpl.h"
#include "ostrel/skin/placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace ostrel {

namespace {

// A button's kind is a number in the low four bits, not a set of flags: 0x3 is kAutoCheckBox, not
// kDefaultPush with kCheckBox.
constexpr std::uint32_t kButtonKind = 0xF;
constexpr std::uint32_t kDefaultPush = 0x1, kCheckBox = 0x2, kAutoCheckBox = 0x3, kRadio = 0x4,
                        kThreeState = 0x5, kAutoThreeState = 0x6, kGroupBox = 0x7, kAutoRadio = 0x9;
// Style bits are read per class: 0x4 means kRadio for a button and kMultiLine for an edit.
constexpr std::uint32_t kMultiLine = 0x4;
constexpr std::uint32_t kPassword = 0x20;
constexpr std::uint32_t kReadOnly = 0x800;
constexpr std::uint32_t kStaticKind = 0x1F;
constexpr std::uint32_t kStaticCentre = 0x1, kStaticRight = 0x2;
constexpr std::uint32_t kGroupStart = 0x00020000;

QWidget* createButton(std::uint32_t style, const QString& text, QWidget* parent)
{
    switch (style & kButtonKind) {
    case kCheckBox:
    case kAutoCheckBox:
    case kThreeState:
    case kAutoThreeState:
        return new QCheckBox(text, parent);
    case kRadio:
    case kAutoRadio:
        return new QRadioButton(text, parent);
    case kGroupBox:
        return new QGroupBox(text, parent);
    default: {
        auto* button = new QPushButton(text, parent);
        // The default button is the one that Enter presses.
        button->setDefault((style & kButtonKind) == kDefaultPush);
        return button;
    }
    }
}

QWidget* createStatic(std::uint32_t style, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Keeps a text that looks like markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    const std::uint32_t kind = style & kStaticKind;
    label->setAlignment(kind == kStaticCentre  ? Qt::AlignHCenter | Qt::AlignTop
                        : kind == kStaticRight ? Qt::AlignRight | Qt::AlignTop
                                               : Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QWidget* createEdit(std::uint32_t style, const QString& text, QWidget* parent)
{
    if (style & kMultiLine) {
        auto* edit = new QPlainTextEdit(text, parent);
        edit->setReadOnly(style & kReadOnly);
        return edit;
    }
    auto* edit = new QLineEdit(text, parent);
    if (style & kPassword)
        edit->setEchoMode(QLineEdit::Password);
    edit->setReadOnly(style & kReadOnly);
    return edit;
}

} // namespace

QWidget* createStockWidget(const QString& className, std::uint32_t style, const QString& text,
                           QWidget* parent)
{
    // Class names match in any case, so the literals below must be lower case.
    const QString kind = className.toLower();
    QWidget* widget = nullptr;
    if (kind == u"button") {
        widget = createButton(style, text, parent);
    } else if (kind == u"static") {
        widget = createStatic(style, text, parent);
    } else if (kind == u"edit") {
        widget = createEdit(style, text, parent);
    } else if (kind == u"combobox") {
        widget = new QComboBox(parent);
    } else if (kind == u"listbox") {
        widget = new QListWidget(parent);
    } else if (kind == u"syslistview32" || kind == u"systreeview32") {
        widget = new QTreeWidget(parent);
    } else if (kind == u"systabcontrol32") {
        widget = new QTabWidget(parent);
    } else if (kind == u"msctls_progress32") {
        widget = new QProgressBar(parent);
    } else if (kind == u"richedit20w") {
        widget = new QTextEdit(text, parent);
    } else if (kind == u"scrollbar") {
        widget = new QScrollBar(parent);
    } else {
        // An unknown class still gets a plain widget, so the result is never null and makeWidget
        // can place it and set its id unchecked.
        widget = new QWidget(parent);
    }
    setWindowStyle(widget, style);
    return widget;
}

QWidget* CZeltWindow::makeWidget(const QString& className, QWidget* parent, const QRect& rectangle,
                                 const QString& windowName, std::uint32_t id, std::uint32_t style)
{
    QWidget* widget = createStockWidget(className, style, windowName, parent);
    placeChild(widget, rectangle);
    setControlId(widget, id);
    return widget;
}

void CZeltWindow::showAsStyled(QWidget* widget)
{
    constexpr std::uint32_t kVisible = 0x10000000;
    // Acts on child widgets only; a top-level one keeps its state. A style of 0x50000000 contains
    // the kVisible bit and shows the child, while 0x40000000 hides it explicitly, so that it stays
    // hidden when its parent is shown.
    if (widget && widget->parentWidget())
        widget->setVisible((windowStyle(widget) & kVisible) != 0);
}

QWidget* CZeltWindow::Create(const QString& className, QWidget* parent, const QRect& rectangle,
                             const QString& windowName, std::uint32_t id, std::uint32_t style,
                             std::uint32_t)
{
    QWidget* widget = makeWidget(className, parent, rectangle, windowName, id, style);
    showAsStyled(widget);
    m_hWnd = widget;
    return widget;
}

bool CZeltWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_hWnd.data())
        return false;
    return WindowProc(event);
}

platform::MessageEvent* CZeltWindow::messageOf(QEvent* event)
{
    // The type must match before the cast below, which checks nothing itself.
    if (event->type() != platform::MessageEvent::eventType())
        return nullptr;
    return static_cast<platform::MessageEvent*>(event);
}

void invalidateSkinnedChildren(QWidget* widget)
{
    // Takes in descendants at every depth, though not the widget itself.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (child->property(kWindowObjectProperty).value<void*>()) {
            // Sent rather than posted, so that the message is handled before the repaint that
            // update() schedules.
            sendSkinMessage(child, WM_SKIN_INVALIDATEBACKBUFFER);
            child->update();
        }
    }
}

// The group runs from the nearest sibling at or before the widget with the kGroupStart bit up to
// the next one that has it. If siblings 0 and 3 of five carry the bit, the widget at 1 yields 0 to
// 2 and the one at 4 yields 3 and 4. With no such bit at or before it, the group starts at the
// first sibling; without a parent it is empty.
std::vector<QWidget*> dialogGroupOf(QWidget* widget)
{
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (!parent)
        return {};
    const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const qsizetype at = siblings.indexOf(widget);
    qsizetype first = at;
    while (first > 0 && !(windowStyle(siblings[first]) & kGroupStart))
        --first;
    std::vector<QWidget*> group;
    for (qsizetype i = first; i < siblings.size(); ++i) {
        // The first member may carry the bit itself, so only later ones can end the group.
        if (i > first && (windowStyle(siblings[i]) & kGroupStart))
            break;
        group.push_back(siblings[i]);
    }
    return group;
}

void uncheckRadio(QWidget* widget)
{
    if (widget->property(kWindowObjectProperty).value<void*>()) {
        sendSkinMessage(widget, BM_SETCHECK, 0);
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        const bool exclusive = button->autoExclusive();
        // Qt does not let the checked button of an exclusive group be unchecked, so the
        // exclusiveness is lifted for the call and then restored.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(exclusive);
    }
}

} // namespace ostrel
