#pragma once

// The skinned windows' private messages, and how they travel between widgets of one thread.

#include "platform/export.h"
#include "platform/messages/messageevent.h"

#include <QPainter>
#include <QRect>

#include <cstdint>

class QObject;
class QWidget;

namespace ostrel {

enum SkinMessage : std::uint32_t {
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    /// Answers a skinned button's check state (0 to 2).
    BM_GETCHECK = 0x00F0,
    /// wParam: the new check state of a skinned button.
    BM_SETCHECK = 0x00F1,
    /// Answers a skinned button's whole state: check bits, pushed 0x4, focused 0x8.
    BM_GETSTATE = 0x00F2,
    /// wParam: non-zero shows the button pushed, zero releases it.
    BM_SETSTATE = 0x00F3,
    /// lParam: a static control (a label) asking its parent for its background. The result is a
    /// QBrush* that the parent keeps, or 0 for none.
    WM_CTLCOLORSTATIC = 0x0138,
    /// wParam: the painter of the paint that just ended.
    WM_SKIN_POSTPAINT = 0x7FFC,
    /// Drops the receiver's back buffer.
    WM_SKIN_INVALIDATEBACKBUFFER = 0x7FFD,
    /// wParam: the requesting child; lParam: its SkinPaint. Paints the receiver's buffer under it.
    WM_SKIN_REPAINT = 0x7FFE,
};

/// The commands of a window's system menu, in WM_SYSCOMMAND's wParam.
enum SystemCommand : std::uint32_t {
    SC_SIZE = 0xF000,
    SC_MOVE = 0xF010,
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_RESTORE = 0xF120,
};

/// The command notification of a clicked button, in a command's high word.
inline constexpr std::uint16_t kButtonClicked = 0;
inline constexpr std::uint16_t kAcceleratorCommand = 1;

/// What a child hands with WM_SKIN_REPAINT: where to paint, in its own coordinates.
struct SkinPaint
{
    QPainter* painter = nullptr;
    QRect rcPaint;
};

/// Handles the message at once on the receiver's thread and gives its result; 0 for no receiver.
KAVREL_EXPORT std::int64_t sendSkinMessage(QObject* receiver, std::uint32_t message,
                                           std::uint64_t wParam = 0, std::int64_t lParam = 0);
/// Queues the message for the receiver's event loop.
KAVREL_EXPORT void postSkinMessage(QObject* receiver, std::uint32_t message,
                                   std::uint64_t wParam = 0, std::int64_t lParam = 0);

inline std::uint64_t commandParameter(std::uint32_t id, std::uint16_t code = kButtonClicked)
{
    return (std::uint64_t(code) << 16) | (id & 0xFFFF);
}

template<typename T>
std::uint64_t pointerParameter(T* pointer)
{
    return std::uint64_t(reinterpret_cast<std::uintptr_t>(pointer));
}

template<typename T>
T* parameterPointer(std::uint64_t value)
{
    return reinterpret_cast<T*>(std::uintptr_t(value));
}

/// A widget's control id and style, as a dialog template gave them (dynamic properties).
KAVREL_EXPORT std::uint32_t controlId(const QWidget* widget);
KAVREL_EXPORT void setControlId(QWidget* widget, std::uint32_t id);
KAVREL_EXPORT std::uint32_t windowStyle(const QWidget* widget);
KAVREL_EXPORT void setWindowStyle(QWidget* widget, std::uint32_t style);

} // namespace ostrel
