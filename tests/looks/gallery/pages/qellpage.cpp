/*
 * Builds the sample window for the Qell style: a caption bar, a phone and calendar side, and a
 * larger area of controls above a row of buttons. Nearly everything is a plain Qt widget whose
 * role property tells the style how to draw it. Items with their own style options are painted
 * through painted(). createQellPage() joins the groups and removes the gaps between them.
 */
#include "looks/gallery/pages/pages.h"
#include "looks/gallery/pages/samples.h"
#include "styleapi/qell.h"

#include <QtWidgets>

using namespace qell;

namespace looks {
namespace {

// Sets the role and then the other properties, and returns the widget with its own type, so a
// caller can go on with calls such as addMenu().
template<typename Widget>
Widget* as(const char* role, Widget* widget, const QVariantMap& properties = {})
{
    widget->setProperty(kThemeRole, role);
    return with(widget, properties);
}

// Gives the shared role "genericControl"; a finer distinction, such as a button's role or a
// progress type, comes with the properties.
template<typename Widget>
Widget* generic(Widget* widget, const QVariantMap& properties = {})
{
    return as("genericControl", widget, properties);
}

// The widget must already have a layout, as those made by row() and column() do here. It is
// returned so that calls can be nested.
QWidget* tight(QWidget* widget)
{
    widget->layout()->setSpacing(0);
    return widget;
}

QWidget* plainElement(QSize size, QStyle::ControlElement element)
{
    // The element is captured by value because the function runs at a later paint, when this call
    // has long returned.
    return painted(size, [=](QStylePainter& painter, QWidget& widget) {
        QStyleOption option;
        option.initFrom(&widget);
        painter.drawControl(element, option);
    });
}

QWidget* captionBar()
{
    // These buttons have no text to take a size from, so a minimum of 27 by 18 is set.
    const auto button = [](const char* role) {
        return as(role, new QPushButton, {{"minimumSize", QSize(27, 18)}});
    };
    auto* bar = generic(new QMenuBar);
    for (const char* title : {"&File", "&Help"})
        bar->addMenu(title);
    return row({as("captionBar.appIcon", new QLabel),
                as("captionBar.appLabel", new QLabel("QellStyle")), bar, nullptr,
                button("captionBar.minimizeButton"), button("captionBar.closeButton2")},
               as("captionBar", new QWidget), 4);
}

QWidget* phoneSelector()
{
    // The device is drawn after the background so that it lies on top. The same widget then serves
    // as the container of the battery and the button, which appear above the painting as its
    // children.
    QWidget* selector = painted({156, 233}, [](QStylePainter& painter, QWidget& widget) {
        QStyleOptionPhoneSelector option;
        option.initFrom(&widget);
        option.phoneShown = true;
        painter.drawPrimitive(QStyle::PE_Widget, option);
        painter.drawControl(CE_PhoneSelectorDevice, option);
    });
    QWidget* gauge = as("phoneSelector.batteryProgress", new QProgressBar,
                        {{"orientation", Qt::Vertical}, {"textVisible", false}, {"value", 70}});
    // The gauge sits inside a frame of its own, and the icon follows below that frame.
    QWidget* battery = column({column({gauge}, as("phoneSelector.batteryFrame", new QFrame)),
                               as("phoneSelector.batteryIcon", new QLabel)});
    // The state "glowing" is passed as the text "true", not as a bool, like the states of the
    // calendar days.
    return column(
        {nullptr, row({nullptr, battery}),
         row({as("phoneSelector.connectMobileButton", new QPushButton("Connect a phone"))})},
        as("phoneSelector", selector, {{"glowing", "true"}}), 12);
}

QWidget* calendarPane()
{
    auto* days = as("calendar", new QWidget);
    auto* grid = new QGridLayout(days);
    grid->setSpacing(0);
    grid->setContentsMargins({});
    // Three weeks of seven days, counted from 0 for the grid: day 9 is 8 / 7 = row 1 and 8 % 7 =
    // column 1.
    for (int day = 1; day <= 21; ++day) {
        // The states are spread so that they can be told apart: days 1 and 2 are outside the
        // month, 5, 10, 15 and 20 have actions, 9 is the current day and 12 has hovering enabled.
        // Neither 9 nor 12 has actions.
        const QVariantMap state{{"inMonth", day > 2 ? "true" : "false"},
                                {"hasActions", day % 5 == 0 ? "1" : "0"},
                                {"currentDate", day == 9 ? "true" : "false"},
                                {"hoverEnabled", day == 12 ? "1" : "0"},
                                {"minimumSize", QSize(20, 18)}};
        grid->addWidget(as("calendar.day", new QPushButton(QString::number(day)), state),
                        (day - 1) / 7, (day - 1) % 7);
    }
    // The push button is the container here: the two labels lie in a layout on top of it, since a
    // button's own text could not give name and message different roles.
    QWidget* message =
        tight(column({as("messagePane.SMSButton.contactLabel", new QLabel("Ada")),
                      as("messagePane.SMSButton.messageLabel", new QLabel("See you at eight"))},
                     as("messagePane.SMSButton", new QPushButton), 4));
    // The "browse.next" button has just a button role and no theme role, unlike its neighbours.
    QWidget* tools = row({as("phoneToolBar.messagesButton", new QPushButton),
                          as("phoneToolBar.calendarButton", new QPushButton), nullptr,
                          with(new QPushButton, {{kButtonRole, "browse.next"}}),
                          as("phoneToolBar.closeButton", new QPushButton)},
                         as("phoneToolBar", new QWidget), 2);
    // The grip, the days and the message share one pane; the shadow line and the tool bar follow
    // directly beneath it.
    return tight(column({column({plainElement({100, 14}, CE_PaneSizeGrip), days, row({message})},
                                as("genericPane", new QWidget), 4),
                         plainElement({100, 2}, CE_SeparatorShadow), tools}));
}

// Shows two list items outside any list. Their contents go to the style in the option's fields,
// because no model or view is there to supply them.
QWidget* customItems()
{
    QWidget* application = painted({55, 55}, [](QStylePainter& painter, QWidget& widget) {
        QStyleOptionApplicationListViewItem option;
        option.initFrom(&widget);
        option.rect = QRect(0, 0, 55, 55);
        option.icon = QIcon(":/captionbar/Images/Harvane_Logo.png");
        option.updateAvailable = true;
        painter.drawControl(CE_ApplicationListItem, option);
    });
    QWidget* checkRow = painted({300, 40}, [](QStylePainter& painter, QWidget& widget) {
        QStyleOptionCheckListRow option;
        option.initFrom(&widget);
        option.text = "Cable driver";
        option.subText = "Version 7.1";
        option.linkText = "Details";
        option.detailText = "4 MB";
        option.checked = true;
        painter.drawControl(CE_CheckListRow, option);
    });
    return row({application, checkRow, nullptr});
}

// Makes a button for each role, with the same text, so differences between them come from the
// role.
QWidget* iconButtons(const QStringList& roles)
{
    Widgets buttons;
    for (const QString& role : roles)
        buttons.append(generic(new QPushButton("Text"), {{kButtonRole, role}}));
    return row(buttons << nullptr);
}

QWidget* controls()
{
    // The type is a property read by the style; the value stays 60 in the three bars, the busy one
    // included.
    const auto progress = [](const char* type) {
        return generic(new QProgressBar, {{"progressType", type}, {"value", 60}});
    };
    // Check boxes are made checked and radio buttons unchecked, so their shared row shows both
    // conditions.
    return column(
        {
            row(inStates([] { return generic(comboBox()); })),
            row(inStates([] {
                    return generic(new QCheckBox("On"), {{"checked", true}});
                })
                + inStates([] { return generic(new QRadioButton("Off")); })),
            row({progress("normal"), progress("busy"), progress("webupdate")}),
            row({as("pcphone.pcIcon", new QLabel),
                 as("pcphone.animationLabel", new QLabel, {{"animationPhase", "4"}}),
                 as("pcphone.phoneIcon", new QLabel), as("contactImage", new QLabel),
                 as("handsetLabel", new QLabel),
                 as("calendarSelector.todayButton", new QPushButton("Today")),
                 as("SMSDialog.toButton", new QPushButton)}),
            as("busyDialog.animationLabel", new QLabel, {{"animationPhase", "1"}}),
            row({generic(tabs()), as("genericMenu", menu()), scrollBar(Qt::Vertical)}),
            scrollBar(Qt::Horizontal),
            customItems(),
            iconButtons({"help", "update", "download", "open", "systemInfo", "newFolder",
                         "yesToAll", "noToAll", "balloon.sendSMS", "balloon.answerCall"}),
        },
        as("dialogBase.contentWidget", new QWidget), 10);
}

} // namespace

QWidget* createQellPage()
{
    // A function, because inStates() has to make several of these buttons.
    const auto save = [] {
        return generic(new QPushButton, {{kButtonRole, "calendarEditor.save"}});
    };
    // The state samples are joined in one list with the row from iconButtons(), which counts as a
    // single widget in it.
    QWidget* bottom = row(inStates(save) << nullptr << iconButtons({"SMSDialog.send", "cancel"}),
                          as("dialogBase.bottomFrame", new QWidget), 2);
    QWidget* side = column({phoneSelector(), calendarPane(), nullptr}, new QWidget, 4);
    // Spacing is removed at each level: between caption and body, between side and main area, and
    // between controls and bottom row. The caller owns the returned window and, through it, the
    // widgets inside.
    return tight(column({captionBar(), tight(row({side, tight(column({controls(), bottom}))}))},
                        as("mainWindow", new QWidget)));
}

} // namespace looks
