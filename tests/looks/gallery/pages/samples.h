#pragma once

#include <QBoxLayout>
#include <QMenu>
#include <QStylePainter>
#include <QWidget>

#include <functional>

/// Short ways to make and arrange sample widgets.
namespace looks {

using Widgets = QList<QWidget*>;

template<typename Widget>
Widget* with(Widget* widget, const QVariantMap& properties)
{
    for (const auto& [name, value] : properties.asKeyValueRange())
        widget->setProperty(qPrintable(name), value);
    return widget;
}

/// Lays `children` out in `parent`; a null child is a stretch.
QWidget* row(const Widgets& children, QWidget* parent = new QWidget, int margin = 0);
QWidget* column(const Widgets& children, QWidget* parent = new QWidget, int margin = 0);

/// One widget each at rest, hovered, pressed (if a button) and disabled.
Widgets inStates(const std::function<QWidget*()>& make);

/// A widget that leaves its painting to `paint`.
QWidget* painted(QSize size, std::function<void(QStylePainter&, QWidget&)> paint);
QWidget* primitive(QSize size, QStyle::PrimitiveElement element, QStyle::State state = {});
QWidget* stepBar(QStyle::ControlElement element);
QWidget* titleBar(const QString& title);

QWidget* comboBox(bool editable = false);
QWidget* scrollBar(Qt::Orientation orientation);
QWidget* tabs();
QWidget* tree();
/// A menu with every kind of item, shown in place.
QMenu* menu();

} // namespace looks
