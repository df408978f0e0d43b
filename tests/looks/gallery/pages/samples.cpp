/*
 * Builds the widgets that gallery pages put on show, already filled and set to a state worth
 * looking at. The arranging functions return the parent they have just filled, so calls can be
 * nested into a whole page. Samples of bare style elements go through painted(): its callback
 * fills a style option from the live widget and has the style draw it whenever the widget
 * repaints. The remaining samples are ordinary Qt widgets given fixed contents.
 */
#include "looks/gallery/pages/samples.h"

#include "styleapi/stepbaroption.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

namespace looks {
namespace {

// Hands its paint event to a callback. The callback must be set before the first paint, since
// calling an empty std::function throws.
class Painted : public QWidget
{
public:
    std::function<void(QStylePainter&, QWidget&)> paint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // QStylePainter draws with the widget's own style, so the callbacks never have to name
        // one.
        QStylePainter painter(this);
        paint(painter, *this);
    }
};

/// A menu that stays where a layout puts it.
class InlineMenu : public QMenu
{
public:
    InlineMenu()
    {
        // A QMenu is a popup window by default; plain widget flags let it be laid out as a child.
        setWindowFlags(Qt::Widget);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
};

QWidget* box(QBoxLayout::Direction direction, const Widgets& children, QWidget* parent, int margin)
{
    // Creating the layout with a parent installs it there, so the parent must not have a layout
    // yet. Adding the children then makes them the parent's own.
    auto* layout = new QBoxLayout(direction, parent);
    layout->setContentsMargins(QMargins() + margin);
    for (QWidget* child : children) {
        if (child)
            layout->addWidget(child);
        else
            layout->addStretch();
    }
    return parent;
}

} // namespace

QWidget* row(const Widgets& children, QWidget* parent, int margin)
{
    return box(QBoxLayout::LeftToRight, children, parent, margin);
}

QWidget* column(const Widgets& children, QWidget* parent, int margin)
{
    return box(QBoxLayout::TopToBottom, children, parent, margin);
}

// Calls `make` anew for each state, as one widget can show just one of them. A check box yields
// four widgets and a combo box three.
Widgets inStates(const std::function<QWidget*()>& make)
{
    Widgets widgets{make(), make()};
    // QStyleOption::initFrom() turns this attribute into State_MouseOver, so the widget looks
    // hovered without a mouse.
    widgets.last()->setAttribute(Qt::WA_UnderMouse);
    if (qobject_cast<QAbstractButton*>(widgets.first()))
        widgets.append(with(make(), {{"down", true}}));
    widgets.append(with(make(), {{"enabled", false}}));
    return widgets;
}

QWidget* painted(QSize size, std::function<void(QStylePainter&, QWidget&)> paint)
{
    auto* widget = new Painted;
    widget->paint = std::move(paint);
    // The width may grow with the layout, while the height stays as given.
    widget->setMinimumWidth(size.width());
    widget->setFixedHeight(size.height());
    return widget;
}

QWidget* primitive(QSize size, QStyle::PrimitiveElement element, QStyle::State state)
{
    // Captures by value, because the callback runs long after this function has returned.
    return painted(size, [=](QStylePainter& painter, QWidget& widget) {
        QStyleOption option;
        option.initFrom(&widget);
        // Adds to the state that initFrom() found, such as enabled or hovered, rather than
        // replacing it.
        option.state |= state;
        // Leaves 6 pixels free on all sides: an 80 by 40 widget draws its element in 68 by 28.
        option.rect -= QMargins() + 6;
        painter.drawPrimitive(element, option);
    });
}

QWidget* stepBar(QStyle::ControlElement element)
{
    return painted({200, 10}, [=](QStylePainter& painter, QWidget& widget) {
        styleapi::StepBarOption option;
        option.initFrom(&widget);
        option.maximum = 4;
        option.progress = 2;
        option.stepCount = 4;
        painter.drawControl(element, option);
    });
}

QWidget* titleBar(const QString& title)
{
    return painted({200, 29}, [=](QStylePainter& painter, QWidget& widget) {
        QStyleOptionTitleBar option;
        option.initFrom(&widget);
        option.text = title;
        option.titleBarState = Qt::WindowActive;
        option.titleBarFlags = Qt::WindowSystemMenuHint | Qt::WindowTitleHint;
        option.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarSysMenu;
        painter.drawComplexControl(QStyle::CC_TitleBar, option);
    });
}

QWidget* comboBox(bool editable)
{
    auto* box = new QComboBox;
    box->setEditable(editable);
    box->addItems({"Meeting", "Memo", "Birthday"});
    return box;
}

QWidget* scrollBar(Qt::Orientation orientation)
{
    return with(new QScrollBar(orientation), {{"value", 30}, {"pageStep", 40}});
}

QWidget* tabs()
{
    auto* widget = new QTabWidget;
    for (const char* title : {"General", "Details", "Notes"})
        widget->addTab(column({new QLabel("A page's content")}, new QWidget, 12), title);
    return widget;
}

QWidget* tree()
{
    auto* view = new QTreeWidget;
    view->setHeaderLabels({"From", "Subject", "Received"});
    view->setAlternatingRowColors(true);
    view->setSortingEnabled(true);
    auto* today = new QTreeWidgetItem(view, {"Today"});
    for (const char* name :
         {"Ada", "Bruno", "Chiara", "Dmitri", "Eun-ji", "Farid", "Greta", "Hugo"}) {
        auto* item = new QTreeWidgetItem(today, {name, "See you at eight", "10:42"});
        // The new item is already counted here, so the first one sees 1 and is checked, the second
        // sees 2 and is not, and so on.
        item->setCheckState(0, today->childCount() % 2 ? Qt::Checked : Qt::Unchecked);
    }
    view->expandAll();
    // The index follows the order in which the tree holds the children, which sorting may change.
    view->setCurrentItem(today->child(5));
    view->setFixedHeight(140);
    return view;
}

QMenu* menu()
{
    auto* menu = new InlineMenu;
    menu->addAction(menu->style()->standardIcon(QStyle::SP_DialogSaveButton), "&Save\tCtrl+S");
    QAction* active = menu->addAction("&Print");
    menu->addAction("Delete")->setEnabled(false);
    menu->addSeparator();
    with(menu->addAction("Show in groups"), {{"checkable", true}})->setChecked(true);
    auto* group = new QActionGroup(menu);
    // An action group is exclusive by default, so checking "Descending" unchecks "Ascending" and
    // one mark remains.
    for (const char* text : {"Ascending", "Descending"})
        group->addAction(with(menu->addAction(text), {{"checkable", true}}))->setChecked(true);
    menu->addMenu("Sort by")->addAction("Name");
    menu->setActiveAction(active);
    return menu;
}

} // namespace looks
