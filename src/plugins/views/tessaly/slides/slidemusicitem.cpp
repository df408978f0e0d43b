/*
 * Shows one of two note pictures, chosen by SetPlaying, and reports clicks and drags through
 * FollowDragGesture.
 */
#include "tessaly/slides/slidemusicitem.h"

#include "tessaly/slides/slideresources.h"

CSlideMusicItem::CSlideMusicItem(QWidget* parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    SetPlaying(false);
}

void CSlideMusicItem::SetPlaying(bool playing)
{
    setPixmap(QPixmap(tessalyResource(playing ? u"Icon_MusicPlaying.png" : u"Icon_Music.png")));
}

bool CSlideMusicItem::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    // FollowDragGesture stands first, so the || cannot skip it when QLabel has handled the event.
    return FollowDragGesture(this, event) || handled;
}

void CSlideMusicItem::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    emit GotFocus();
}
