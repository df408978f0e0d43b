/*
 * Builds and runs a window's caption bar: a layout of buttons, a system menu and a title drawn by
 * the style. The buttons and the menu share the same actions, so triggering or disabling an action
 * acts on both. The window's flags decide at construction which buttons are offered, and later
 * state changes swap maximise and restore. Painting, measuring the title and finding the icon
 * under the pointer go through one style option, which keeps them in agreement. Two timed flags
 * tie the icon's clicks to the menu, so that a double click closes the window.
 */
#include "corbane/frame/commondialogcaption.h"

#include "styleapi/corvix.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOption>
#include <QStylePainter>
#include <QTimer>
#include <QToolButton>
#include <QWhatsThis>

namespace {

constexpr int kSearchWidgetGap = 10;
constexpr int kButtonsGap = 5;
/// The press that closes the system menu must not open it again.
constexpr int kMenuReopenGuardMs = 10;

// An empty size, as from a missing picture, leaves the button with its default measures.
void fitTo(QToolButton* button, QSize pictureSize)
{
    if (!pictureSize.isEmpty()) {
        button->setIconSize(pictureSize);
        button->setMaximumSize(pictureSize);
    }
}

// The button has no parent yet; adding it to the caption's layout gives it one. Its icon, text and
// tooltip come from the action, and clicking it triggers that action.
QToolButton* createButton(QAction* action, QSize size, const QString& role)
{
    auto* button = new QToolButton;
    button->setProperty(corvix::kStyleRole, role);
    button->setDefaultAction(action);
    // Clicking a caption button must not take the keyboard focus from the window's contents.
    button->setFocusPolicy(Qt::NoFocus);
    fitTo(button, size);
    return button;
}

/// Shows the button and enables its entry in the system menu, or the opposite.
void offer(QToolButton* button, bool offered)
{
    button->setVisible(offered);
    // The menu entry stays in place but is greyed, since the action is disabled rather than
    // hidden.
    button->defaultAction()->setEnabled(offered);
}

} // namespace

// The order of the calls matters. createLayout() makes the buttons, createSystemMenu() uses their
// actions, initButtons() sets m_hasMinMax, and dressCloseButton() reads it to choose the close
// button's picture.
CCommonDialogCaption::CCommonDialogCaption(QWidget* framed, QWidget* searchWidget)
    : QWidget(framed)
    , m_searchWidget(searchWidget)
    , m_mainWindowForm(searchWidget != nullptr)
{
    setProperty(corvix::kStyleRole, roleFor(u"titleBar"));
    createLayout(framed);
    createSystemMenu();
    initButtons(framed->windowFlags(), framed->windowState());
    dressCloseButton();
}

void CCommonDialogCaption::createLayout(QWidget* framed)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the free width and so pushes what follows to the far end, leaving room for
    // the icon and title that paintEvent() draws.
    m_layout->addStretch();
    // Before the stretch, a custom button would cover the icon and the title.
    m_customButtonIndex = m_layout->count();
    // With a search widget the layout holds the stretch at 0, a gap at 1 and the widget at 2, so
    // custom buttons start at index 3. Without one they start at 1, right after the stretch.
    if (m_searchWidget) {
        m_searchWidget->setProperty(corvix::kThemeRole, QStringLiteral("search.lineEdit"));
        m_layout->addSpacing(kSearchWidgetGap);
        m_layout->addWidget(m_searchWidget, 0, Qt::AlignRight);
        m_customButtonIndex = m_layout->count();
        m_layout->addSpacing(kSearchWidgetGap);
    }
    m_layout->addSpacing(kButtonsGap);
    createStandardButtons(framed);
    m_layout->addSpacing(style()->pixelMetric(corvix::PM_CaptionEndSpacing));
}

void CCommonDialogCaption::createStandardButtons(QWidget* framed)
{
    struct Text
    {
        const char* source;
        const char* comment;
    };
    struct StandardButton
    {
        // A pointer to member names the field that receives the button, so the table can be
        // constant and shared by all captions.
        QToolButton* CCommonDialogCaption::*button;
        QStyle::StandardPixmap picture;
        // Kept untranslated, because the table is built at compile time; the loop below translates
        // it for each new caption.
        Text text;
        const char16_t* part;
        void (*command)(QWidget* framed);
    };
    // clang-format off
    static constexpr StandardButton kButtons[] = {
        {&CCommonDialogCaption::m_minimizeButton, QStyle::SP_TitleBarMinButton,
         QT_TRANSLATE_NOOP3("Dialog caption", "Minimise",
                            "Tooltip/menu item for the minimize button in the caption"),
         u"minimizeButton", [](QWidget* framed) { framed->showMinimized(); }},
        {&CCommonDialogCaption::m_restoreButton, QStyle::SP_TitleBarNormalButton,
         QT_TRANSLATE_NOOP3("Dialog caption", "Restore",
                            "Tooltip/menu item for the restore button in the caption"),
         u"restoreButton", [](QWidget* framed) { framed->showNormal(); }},
        {&CCommonDialogCaption::m_maximizeButton, QStyle::SP_TitleBarMaxButton,
         QT_TRANSLATE_NOOP3("Dialog caption", "Maximise",
                            "Tooltip/menu item for the maximize button in the caption"),
         u"maximizeButton", [](QWidget* framed) { framed->showMaximized(); }},
        {&CCommonDialogCaption::m_closeButton, QStyle::SP_TitleBarCloseButton,
         QT_TRANSLATE_NOOP3("Dialog caption", "Close",
                            "Tooltip/menu item for the close button in the caption"),
         u"closeButton", [](QWidget* framed) { framed->close(); }},
    };
    // clang-format on
    for (const StandardButton& standard : kButtons) {
        const QString text = QCoreApplication::translate("Dialog caption", standard.text.source,
                                                         standard.text.comment);
        QToolButton* button = createCaptionButton(standard.picture, text, standard.part);
        this->*standard.button = button;
        // With the framed window as context, the connection ends when that window is destroyed, so
        // the command cannot run on a dangling pointer.
        connect(button->defaultAction(), &QAction::triggered, framed,
                [framed, command = standard.command] { command(framed); });
    }
}

QToolButton* CCommonDialogCaption::createCaptionButton(QStyle::StandardPixmap picture,
                                                       const QString& text, QStringView part)
{
    const QPixmap pixmap = style()->standardPixmap(picture);
    // The action belongs to the caption, not to the button, as the system menu uses it too. The
    // size is in device-independent pixels, so a high-resolution pixmap does not enlarge the
    // button.
    QToolButton* button = createButton(new QAction(pixmap, text, this),
                                       pixmap.deviceIndependentSize().toSize(), roleFor(part));
    // Buttons line up in the order of creation, which is the order of the table: minimise,
    // restore, maximise, close.
    m_layout->addWidget(button, 0, Qt::AlignTop);
    return button;
}

void CCommonDialogCaption::createSystemMenu()
{
    m_systemMenu = new QMenu(this);
    m_systemMenu->setProperty(corvix::kStyleRole, QStringLiteral("mainWindow.sysMenu"));
    m_systemMenu->addAction(m_restoreButton->defaultAction());
    m_systemMenu->addAction(m_minimizeButton->defaultAction());
    m_systemMenu->addAction(m_maximizeButton->defaultAction());
    m_systemMenu->addSeparator();
    m_systemMenu->addAction(m_closeButton->defaultAction());
    connect(m_systemMenu, &QMenu::aboutToShow, this, &CCommonDialogCaption::aboutToShowSysMenu);
    connect(m_systemMenu, &QMenu::aboutToHide, this, &CCommonDialogCaption::aboutToHideSysMenu);
}

// Sets the starting look from the flags the window had before it was framed. Plain windows get the
// full set, dialogs keep just the close button, and other types follow their hints one by one.
void CCommonDialogCaption::initButtons(Qt::WindowFlags flags, Qt::WindowStates states)
{
    m_maximized = states.testFlag(Qt::WindowMaximized);

    // Qt::Dialog includes the bit of Qt::Window, so the types must be compared whole after
    // masking; testing for the Window bit would match dialogs too.
    const Qt::WindowFlags type = flags & Qt::WindowType_Mask;
    if (type == Qt::Window) {
        // This sets visibility alone. The matching menu entries are enabled or greyed by
        // stateChanged(), which the frame calls after construction.
        m_maximizeButton->setVisible(!m_maximized);
        m_restoreButton->setVisible(m_maximized);
        m_hasMinMax = true;
        m_showTitle = true;
        m_showSystemMenuIcon = flags.testFlag(Qt::WindowSystemMenuHint);
    } else if (type == Qt::Dialog) {
        // m_hasMinMax keeps its initial false here, so double clicks and later state changes do
        // not bring these buttons back.
        offer(m_minimizeButton, false);
        offer(m_maximizeButton, false);
        offer(m_restoreButton, false);
        m_showTitle = true;
        m_showSystemMenuIcon = true;
    } else {
        m_hasMinMax = flags.testFlag(Qt::WindowMaximizeButtonHint);
        offer(m_maximizeButton, m_hasMinMax);
        offer(m_minimizeButton, flags.testFlag(Qt::WindowMinimizeButtonHint));
        m_restoreButton->setVisible(m_maximized);
        m_showTitle = flags.testFlag(Qt::WindowTitleHint);
        m_showSystemMenuIcon = flags.testFlag(Qt::WindowSystemMenuHint);
    }
}

/// A close button that stands alone has a picture of its own, if the style has one.
void CCommonDialogCaption::dressCloseButton()
{
    QPixmap pixmap = m_hasMinMax ? QPixmap() : style()->standardPixmap(corvix::SP_CloseButtonAlone);
    // Covers both a caption with a maximise button and a style that has no picture for the lone
    // close button.
    if (pixmap.isNull())
        pixmap = style()->standardPixmap(QStyle::SP_TitleBarCloseButton);

    m_closeButton->defaultAction()->setIcon(pixmap);
    fitTo(m_closeButton, pixmap.deviceIndependentSize().toSize());
    m_closeButton->setProperty(corvix::kStyleRole,
                               m_hasMinMax ? roleFor(u"closeButton")
                                           : QStringLiteral("dialogWindow.closeButtonAlone"));
}

// Prefixes the part with the kind of window: "closeButton" becomes "mainWindow.closeButton" when
// the caption was made with a search widget, else "dialogWindow.closeButton". The kind is fixed at
// construction and does not follow replaceSearchWidget().
QString CCommonDialogCaption::roleFor(QStringView part) const
{
    QString role =
        m_mainWindowForm ? QStringLiteral("mainWindow.") : QStringLiteral("dialogWindow.");
    return role.append(part);
}

void CCommonDialogCaption::replaceSearchWidget(QWidget* widget)
{
    // The old widget's place must be looked up before the pointer is overwritten. A search widget
    // that was destroyed meanwhile reads as null here, because m_searchWidget is a QPointer.
    const int index = m_searchWidget ? m_layout->indexOf(m_searchWidget) : -1;
    m_searchWidget = widget;
    if (index < 0)
        return;

    // Deletes the layout's item and not the widget that it held.
    delete m_layout->takeAt(index);
    // A new widget takes the same slot, so the index for custom buttons still holds. With nothing
    // put back, later items move up by one and the index must follow, for example from 3 to 2.
    if (widget)
        m_layout->insertWidget(index, widget);
    else
        --m_customButtonIndex;
}

void CCommonDialogCaption::setClosingEnabled(bool enable)
{
    m_closeButton->setEnabled(enable);
    m_closeButton->setVisible(enable);
    // mousePressEvent() tests this flag, so a disabled menu opens neither from the icon nor by a
    // right click.
    m_systemMenu->setEnabled(enable);
}

void CCommonDialogCaption::setTitleIcon(const QIcon& icon)
{
    m_titleIcon = icon;
    update();
}

void CCommonDialogCaption::setTitlePixmap(const QPixmap& px)
{
    setTitleIcon(px);
}

void CCommonDialogCaption::setTitleText(const QString& title)
{
    m_titleText = title;
    update();
}

void CCommonDialogCaption::addCustomButton(QAction* pAction, const QString& strThemeRole)
{
    // The restore button's picture serves as the measure, so that custom buttons come out as large
    // as the standard ones, whatever the action's icon.
    const QPixmap model = style()->standardPixmap(QStyle::SP_TitleBarNormalButton);
    QToolButton* button =
        createButton(pAction, model.deviceIndependentSize().toSize(), strThemeRole);
    // Advancing the index places later buttons after earlier ones, so they appear in the order
    // they were added.
    m_layout->insertWidget(m_customButtonIndex++, button, 0, Qt::AlignTop);
}

void CCommonDialogCaption::activated(bool activated)
{
    // Since m_active starts as false, a deactivation that comes before the first activation
    // changes nothing, and the search widget stays enabled.
    if (activated == m_active)
        return;

    m_active = activated;
    if (m_searchWidget)
        m_searchWidget->setEnabled(activated);
    // Child widgets are repainted as well, since updating the caption alone does not reach those
    // that paint themselves opaquely.
    for (QWidget* child : findChildren<QWidget*>())
        child->update();
    update();
}

void CCommonDialogCaption::stateChanged(Qt::WindowStates states)
{
    if (!m_hasMinMax)
        return;

    m_maximized = states.testFlag(Qt::WindowMaximized);
    // The active bit is masked out because it can accompany a normal state. A window that is only
    // minimised is neither maximised nor normal, so the buttons stay as they were for its return.
    if (m_maximized || (states & ~Qt::WindowActive) == Qt::WindowNoState) {
        offer(m_maximizeButton, !m_maximized);
        offer(m_restoreButton, m_maximized);
    }
}

void CCommonDialogCaption::enterWhatsThis()
{
    QWhatsThis::enterWhatsThisMode();
}

void CCommonDialogCaption::showStandardButtons(Qt::WindowFlags flags)
{
    m_hasMinMax = flags.testFlag(Qt::WindowMaximizeButtonHint);
    // A maximise hint brings the minimise button along, even without a hint of its own.
    offer(m_minimizeButton, m_hasMinMax || flags.testFlag(Qt::WindowMinimizeButtonHint));
    offer(m_maximizeButton, m_hasMinMax);
    offer(m_restoreButton, false);
    m_systemMenu->setEnabled(flags.testFlag(Qt::WindowSystemMenuHint));
    // Must follow the change of m_hasMinMax, which decides between the lone close button's picture
    // and the usual one.
    dressCloseButton();
    m_closeButton->show();
}

QRegion CCommonDialogCaption::getResizeExcludeRegion() const
{
    // Pending layout changes are applied first; otherwise buttons just shown or hidden would be
    // reported at outdated positions.
    m_layout->activate();

    QRegion region;
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The system menu is a child too, but a window of its own, so it is left out.
        // isVisibleTo() also counts buttons while the caption itself is not yet shown, which
        // isVisible() would not.
        if (!child->isWindow() && child->isVisibleTo(this))
            region += child->geometry();
    }
    return region;
}

void CCommonDialogCaption::aboutToShowSysMenu()
{
    // popUpSystemMenu() sets the flag before it opens the menu, so it is seen here. From now on
    // the second click has one double-click interval to arrive; a later one merely closes the
    // menu.
    if (m_doubleClickArmed) {
        QTimer::singleShot(QApplication::doubleClickInterval(), this,
                           &CCommonDialogCaption::resetDoubleClick);
    }
}

// Takes the closing for a double click when a left press on the icon opened the menu a moment ago,
// no entry is active and the pointer is still on the icon.
void CCommonDialogCaption::aboutToHideSysMenu()
{
    // The second click of a double click on the icon only shows as the menu's closing.
    const bool doubleClicked = m_doubleClickArmed && !m_systemMenu->activeAction()
                               && isOnSystemMenuIcon(mapFromGlobal(QCursor::pos()));

    // The press that closed the menu may reach the caption next. While this flag is set,
    // popUpSystemMenu() ignores it.
    m_systemMenuJustShown = true;
    QTimer::singleShot(kMenuReopenGuardMs, this, &CCommonDialogCaption::resetSysMenuShow);
    if (doubleClicked)
        m_closeButton->defaultAction()->trigger();
}

void CCommonDialogCaption::resetDoubleClick()
{
    m_doubleClickArmed = false;
}

void CCommonDialogCaption::resetSysMenuShow()
{
    m_systemMenuJustShown = false;
}

// Any button on the icon opens the menu, while elsewhere it takes the right one. An ignored press
// goes on to the framed window.
void CCommonDialogCaption::mousePressEvent(QMouseEvent* event)
{
    const bool hasMenu = m_systemMenu->isEnabled();
    if (hasMenu && isOnSystemMenuIcon(event->position().toPoint()))
        popUpSystemMenu(*event);
    else if (hasMenu && event->button() == Qt::RightButton)
        m_systemMenu->exec(event->globalPosition().toPoint());
    else
        event->ignore();
}

void CCommonDialogCaption::popUpSystemMenu(const QMouseEvent& press)
{
    if (m_systemMenuJustShown)
        return;

    // Must be set before popup(), which emits aboutToShow() and so starts the timer that clears it
    // again.
    if (press.button() == Qt::LeftButton)
        m_doubleClickArmed = true;
    m_systemMenu->popup(QApplication::isRightToLeft() ? press.globalPosition().toPoint()
                                                      : mapToGlobal(geometry().bottomLeft()));
}

void CCommonDialogCaption::mouseDoubleClickEvent(QMouseEvent* /*event*/)
{
    // Windows without a maximise button ignore double clicks. For the others the visible one of
    // the two buttons tells whether to maximise or restore.
    if (m_hasMinMax) {
        const QToolButton* button =
            m_maximizeButton->isVisible() ? m_maximizeButton : m_restoreButton;
        button->defaultAction()->trigger();
    }
}

void CCommonDialogCaption::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter(this).drawComplexControl(QStyle::CC_TitleBar, titleBarOption());
}

int CCommonDialogCaption::wholeTitleWidth() const
{
    const QStyleOptionTitleBar option = titleBarOption();
    const QRect label =
        style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, this);
    QFont titleFont = font();
    // A style that gives no positive size leaves the widget's own font in use.
    if (const int points = style()->pixelMetric(corvix::PM_CaptionTitlePointSize, nullptr, this);
        points > 0)
        titleFont.setPointSize(points);
    // What lies beside the label does not change with the width; the title keeps the caption's
    // end spacing from what follows it.
    const int beside = width() - label.width();
    // A hidden title counts as zero width. As an example, a caption 400 wide with a label of 250
    // has 150 beside it; a title of 300 and an end spacing of 8 then make 458.
    const int title =
        QFontMetrics(titleFont).horizontalAdvance(m_showTitle ? m_titleText : QString());
    return beside + title + style()->pixelMetric(corvix::PM_CaptionEndSpacing);
}

// Describes the caption to the style. The subcontrols start empty and gain the label and the icon
// as far as they are shown, so what is not shown takes no part in drawing.
QStyleOptionTitleBar CCommonDialogCaption::titleBarOption() const
{
    QStyleOptionTitleBar option;
    option.initFrom(this);
    // Replaces the state that initFrom() took from the widget, so the caption looks active even
    // when its window is not.
    option.state = QStyle::State_Active | QStyle::State_Enabled;
    // Qt's own styles look for their state flag here, the suite's for the window state.
    option.titleBarState = int(Qt::WindowActive) | int(QStyle::State_Active);
    option.palette.setCurrentColorGroup(QPalette::Active);
    option.subControls = QStyle::SC_None;
    if (m_showTitle) {
        option.subControls |= QStyle::SC_TitleBarLabel;
        option.titleBarFlags |= Qt::WindowTitleHint;
        option.text = m_titleText;
    }
    if (m_showSystemMenuIcon) {
        option.subControls |= QStyle::SC_TitleBarSysMenu;
        option.titleBarFlags |= Qt::WindowSystemMenuHint;
        option.icon = m_titleIcon;
    }
    return option;
}

bool CCommonDialogCaption::isOnSystemMenuIcon(QPoint point) const
{
    if (!m_showSystemMenuIcon)
        return false;

    // Asking the style with the same option as in paintEvent() makes the clickable area match the
    // icon as drawn, including in right-to-left layouts.
    const QStyleOptionTitleBar option = titleBarOption();
    return style()
        ->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarSysMenu, this)
        .contains(point);
}
