/*
 * Builds the sample window for the Corvix style: a caption, a search row, three columns of widgets
 * and a bottom bar. Small functions make one group each and createCorvixPage() nests them. A
 * widget's role is set as a property, under kThemeRole or kStyleRole, before the page is shown.
 * Parts for which Qt has no widget are painted directly through style options.
 */
#include "looks/gallery/pages/pages.h"
#include "looks/gallery/pages/samples.h"
#include "styleapi/corvix.h"
#include "styleapi/rangeslideroption.h"
#include "styleapi/stepbaroption.h"

#include <QtWidgets>

using namespace corvix;

namespace looks {
namespace {

// Asks the style for the window's background and then for its frame, in this order, since the
// background would otherwise cover the frame. Both are drawn over the whole area of the dialog,
// beneath its children.
class FramedDialog : public QDialog
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionFrame option;
        option.initFrom(this);
        painter.drawPrimitive(PE_WindowBackground, option);
        painter.drawPrimitive(QStyle::PE_FrameWindow, option);
    }
};

QFrame* frame(const char* role)
{
    // The shape StyledPanel makes QFrame leave the drawing of its border to the style.
    return with(new QFrame, {{kThemeRole, role}, {"frameShape", QFrame::StyledPanel}});
}

QWidget* button(const QString& text, const QString& role)
{
    // The role goes under kStyleRole here, while frame() uses kThemeRole.
    return with(new QPushButton(text), {{kStyleRole, role}});
}

// Has the same signature as button(), so that segments() can take either of them.
QWidget* toolButton(const QString& text, const QString& role)
{
    return with(new QToolButton, {{"text", text}, {kStyleRole, role}});
}

QWidget* caption()
{
    auto* bar = new QMenuBar;
    for (const char* title : {"&File", "&Edit", "&Help"})
        bar->addMenu(title);
    // Keeps the menu bar from taking the width that the title and the window buttons need.
    bar->setFixedWidth(150);
    Widgets children{nullptr, bar, nullptr};
    // The name becomes part of the role: "close" gives dialogWindow.closeButton. That button gets
    // an icon area 43 wide, the others 27.
    for (const QString name : {"minimize", "maximize", "restore", "close"}) {
        children.append(with(toolButton({}, "dialogWindow." + name + "Button"),
                             {{"iconSize", QSize(name == "close" ? 43 : 27, 18)}}));
    }
    return row(children, with(titleBar("CorvixStyle"), {{kStyleRole, "dialogWindow.titleBar"}}), 2);
}

// Three buttons that form one strip, with roles for its first, middle and last place.
QWidget* navigation()
{
    Widgets buttons;
    for (const QString place : {"first", "middle", "last"}) {
        buttons.append(
            with(button("View " + place, "mainWindow.navigation.button." + place),
                 {{"checkable", true}, {"icon", QIcon(QString(kIconFolder) + "month.png")}}));
    }
    // The middle button is checked, so the checked look is seen between two unchecked neighbours.
    // It was made checkable above; a button that is not checkable ignores this.
    with(buttons[1], {{"checked", true}});
    QWidget* widget = column(buttons);
    // Without gaps the three pieces touch and look like one control.
    widget->layout()->setSpacing(0);
    return widget;
}

// Makes a strip of three joined buttons with the given function. The role "button.connectivity"
// becomes button.connectivity.left, .middle and .right.
QWidget* segments(QWidget* (*make)(const QString&, const QString&), const QString& role)
{
    QWidget* widget = row({make("<", role + ".left"), make("•", role + ".middle"),
                           make(">", role + ".right"), nullptr});
    widget->layout()->setSpacing(0);
    return widget;
}

QWidget* buttons()
{
    // A function and not a widget, because inStates() makes its own widgets by calling it.
    const auto tiny = [] { return with(new QPushButton("<"), {{"maximumSize", QSize(16, 16)}}); };
    const auto file = [] {
        return with(toolButton("Up", "fileDialog.button.tool"),
                    {{"autoRaise", true}, {"iconSize", QSize(24, 24)}});
    };
    QWidget* choice =
        with(button("Cable\nConnect with a USB cable", "firstTimeUse.button.connectionMethod"),
             {{"icon", QIcon(QString(kIconFolder) + "but_call_32.png")},
              {"iconSize", QSize(32, 32)},
              {"minimumHeight", 62}});
    return column({
        row(inStates([] { return new QPushButton("Text"); })),
        row(inStates(tiny) + inStates(file)),
        row(inStates([] { return new QCheckBox("Off"); })),
        row(inStates([] {
            return with(new QCheckBox("On"), {{"checked", true}});
        })),
        row(inStates([] {
            // Radio buttons with the same parent exclude each other by default, so without
            // autoExclusive off just one in the row could stay checked.
            return with(new QRadioButton("On"), {{"autoExclusive", false}, {"checked", true}});
        })),
        row({navigation(), column({segments(toolButton, "button.connectivity"),
                                   segments(button, "videoEditor.button.player")})}),
        choice,
        tabs(),
        nullptr,
    });
}

// Paints a slider with two ranges through the style's complex control, as no widget is used for
// it.
QWidget* rangeSlider()
{
    return painted({200, 20}, [](QStylePainter& painter, QWidget& widget) {
        RangeSliderOption option;
        option.initFrom(&widget);
        // Rectangles are x, y, width and height: the first range covers x = 20 to 79, the second
        // 120 to 169. The start markers lie one pixel before their range, at 19 and 119, and the
        // end markers one pixel before its last column, at 78 and 168.
        option.ranges = {{20, 0, 60, 20}, {120, 0, 50, 20}};
        option.inMarkers = {{19, 0, 1, 20}, {119, 0, 1, 20}};
        option.endMarkers = {{78, 0, 1, 20}, {168, 0, 1, 20}};
        option.currentRange = 0;
        option.sliderPosition = 44;
        painter.drawComplexControl(CC_RangeSlider, option);
    });
}

/// The style sheet gives the look only to progress bars.
class StepBar : public QProgressBar
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        // The option extends the one for progress bars, so initStyleOption() can fill in the value
        // and limits. The number of steps is taken from the maximum: 4 in progressSteps(), with
        // the value at 2.
        styleapi::StepBarOption option;
        initStyleOption(&option);
        option.stepCount = maximum();
        QStylePainter(this).drawControl(CE_StepProgressBar, option);
    }
};

QWidget* progressSteps()
{
    return with(new StepBar, {{kThemeRole, "progressbar.step"},
                              {"maximum", 4},
                              {"value", 2},
                              {"textVisible", false},
                              {"maximumHeight", 10}});
}

QWidget* fields()
{
    // Called without arguments by inStates() and with extra properties below. These are applied
    // last, so they could also replace the value 40.
    const auto slider = [](const QVariantMap& properties = {}) {
        return with(with(new QSlider(Qt::Horizontal), {{"value", 40}}), properties);
    };
    // A progress bar whose minimum and maximum are both 0 is Qt's busy indicator, which has no
    // percentage. The zoom slider is told apart by its object name, the volume slider by its role.
    return column({
        row(inStates([] { return new QLineEdit("Text"); })),
        row(inStates([] { return comboBox(); })),
        row(inStates([] { return comboBox(true); })),
        row({new QSpinBox, new QTimeEdit, with(new QDateEdit, {{"calendarPopup", true}})}),
        with(new QTextEdit("Several lines<br>of text"), {{"maximumHeight", 50}}),
        row(inStates(slider)),
        row({slider({{"objectName", "ZoomSlider"}}), slider({{kStyleRole, "slider.volume"}}),
             slider({{"tickPosition", QSlider::TicksBelow}, {"minimumHeight", 24}})}),
        rangeSlider(),
        with(new QProgressBar, {{"value", 60}}),
        with(new QProgressBar,
             {{kThemeRole, "progressbar.busy"}, {"maximum", 0}, {"maximumHeight", 10}}),
        progressSteps(),
        scrollBar(Qt::Horizontal),
        row({primitive({70, 70}, PE_SlideBackground),
             primitive({70, 70}, PE_SlideBackground, QStyle::State_Selected),
             primitive({70, 70}, PE_ThumbnailShadow), primitive({30, 36}, PE_HeaderDropDown)}),
        column({new QLabel("In a group")}, new QGroupBox("Group"), 8),
        nullptr,
    });
}

QWidget* views()
{
    // A tool box shows the content of one page at a time, so the second item appears as a closed
    // header.
    auto* toolBox = new QToolBox;
    toolBox->addItem(new QLabel("Inbox"), "Messages");
    toolBox->addItem(new QLabel("2025"), "Archive");
    return column({tree(), primitive({200, 32}, PE_GroupRow), row({menu(), toolBox}), nullptr});
}

QWidget* bottomBar()
{
    Widgets children{new QPushButton("Help"), with(new QFrame, {{"frameShape", QFrame::VLine}}),
                     nullptr};
    // The ampersand makes S the button's shortcut, so the style has a mnemonic to draw.
    children += inStates([] { return new QPushButton("&Save"); });
    for (const char* text : {"Yes", "Yes to all", "No", "Cancel"})
        children.append(new QPushButton(text));
    return row(children, frame("dialog.frame.bottom"));
}

} // namespace

// The caller owns the page; the widgets inside it become its children through the layouts and are
// deleted with it.
QWidget* createCorvixPage()
{
    QWidget* top =
        row({with(new QLabel("Inbox"), {{kThemeRole, "pluginview.label.title"}}), nullptr,
             with(new QLineEdit, {{kThemeRole, "search.lineEdit"}, {"placeholderText", "Search"}}),
             with(new QPushButton("Clear"),
                  {{kThemeRole, "search.clearButton"}, {"maximumSize", QSize(24, 24)}})},
            frame("pluginview.frame.top"));
    QWidget* content = row({buttons(), fields(), views()}, frame("dialog.frame.content"), 10);
    QWidget* page = column({caption(), top, content, bottomBar()}, new FramedDialog, 1);
    // The caption, search row, content and bottom bar bring their own frames and have to meet
    // without gaps.
    page->layout()->setSpacing(0);
    // The height 0 is no real size: the layout's minimum height takes its place when the window is
    // shown.
    page->resize(1050, 0);
    return page;
}

} // namespace looks
