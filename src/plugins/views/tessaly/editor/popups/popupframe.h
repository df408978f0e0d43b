#pragma once

#include <QDialog>

class QBoxLayout;
class QFrame;
class QToolButton;

/// The frame and the close button that the slide popups share. The controls go into `content`.
struct CMEE_PopupFrame
{
    QFrame* mp_frame = nullptr;
    QBoxLayout* mp_content = nullptr;
    QToolButton* mp_buttonClose = nullptr;
};

/// Builds the popup's look into `popup`, whose object name and size the caller has set. `content`
/// becomes the layout left of the close button. Closing by the button accepts the popup.
CMEE_PopupFrame buildPopupFrame(QDialog* popup, QLayout* content);

/// The window type of the popups: frameless and on top, and unlike a tool tip it receives keys.
inline constexpr Qt::WindowFlags kPopupWindowFlags = Qt::Popup | Qt::FramelessWindowHint;
