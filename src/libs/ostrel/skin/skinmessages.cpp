/*
 * Carries skin messages as Qt events, either delivered within the call or queued, and keeps a
 * widget's id and style in two dynamic properties. An unset property reads as 0, the same answer a
 * null widget gives.
 */
#include "ostrel/skin/skinmessages.h"

#include <QCoreApplication>
#include <QWidget>

namespace ostrel {

namespace {

constexpr char kControlIdProperty[] = "controlId";
constexpr char kStyleProperty[] = "windowStyle";

} // namespace

std::int64_t sendSkinMessage(QObject* receiver, std::uint32_t message, std::uint64_t wParam,
                             std::int64_t lParam)
{
    if (!receiver)
        return 0;
    // sendEvent returns after delivery, so the event may live on the stack.
    platform::MessageEvent event(platform::WindowHandle(), message, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return event.result();
}

void postSkinMessage(QObject* receiver, std::uint32_t message, std::uint64_t wParam,
                     std::int64_t lParam)
{
    // postEvent takes ownership of the heap event. Its result reaches nobody, and whatever a
    // parameter points to must live until delivery.
    if (receiver)
        QCoreApplication::postEvent(receiver, new platform::MessageEvent(platform::WindowHandle(),
                                                                         message, wParam, lParam));
}

std::uint32_t controlId(const QWidget* widget)
{
    return widget ? widget->property(kControlIdProperty).toUInt() : 0;
}

void setControlId(QWidget* widget, std::uint32_t id)
{
    if (widget)
        widget->setProperty(kControlIdProperty, id);
}

std::uint32_t windowStyle(const QWidget* widget)
{
    return widget ? widget->property(kStyleProperty).toUInt() : 0;
}

void setWindowStyle(QWidget* widget, std::uint32_t style)
{
    if (widget)
        widget->setProperty(kStyleProperty, style);
}

} // namespace ostrel
