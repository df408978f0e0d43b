/*
 * Paints a flat button from the theme and takes drops. A drag is judged once, as it enters, and
 * the drop is then told apart by its data: URLs are passed through intakeDroppedFiles() and sent
 * on as paths, anything else is reported as a dropped selection.
 */
#include "flickwell/widgets/contextbutton.h"

#include "flickwell/theme/themehelper.h"
#include "flickwell/widgets/keys.h"
#include "flickwell/widgets/videodrops.h"

#include <QMimeData>
#include <QPainter>

namespace flickwell {

CContextButton::CContextButton(QWidget* parent)
    : QPushButton(parent)
{
    setFlat(true);
    setAcceptDrops(true);
}

void CContextButton::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void CContextButton::keyPressEvent(QKeyEvent* event)
{
    // QPushButton itself answers Enter only when it is a default or auto-default button.
    if (hasFocus() && isEnterKey(event))
        click();
    else
        QPushButton::keyPressEvent(event);
}

void CContextButton::paintEvent(QPaintEvent*)
{
    constexpr int kTextIndent = 10;
    int state = hasFocus() ? CTheme::Focused : CTheme::Background;
    // Set last, so the highlight wins over the focus.
    if (m_highlighted)
        state = CTheme::Highlighted;

    QPainter painter(this);
    CThemeHelper::paintScaled(CTheme::ViewSelectorButton, state, &painter, rect());
    painter.setPen(CThemeHelper::color(CTheme::ViewSelectorButton, CTheme::Foreground));
    painter.drawText(rect().adjusted(kTextIndent, 0, -kTextIndent, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
}

void CContextButton::dragEnterEvent(QDragEnterEvent* event)
{
    if (holdsOnlyVideos(*event->mimeData()))
        acceptAsCopy(event);
    else
        event->ignore();
}

void CContextButton::dragMoveEvent(QDragMoveEvent* event)
{
    // Moves arrive only after the enter event was accepted, so the data needs no second test.
    acceptAsCopy(event);
}

void CContextButton::dropEvent(QDropEvent* event)
{
    if (event->mimeData()->hasUrls())
        emit filesDropped(intakeDroppedFiles(*event->mimeData(), MissingFile::IsTaken));
    else
        emit selectionDropped();
    acceptAsCopy(event);
}

} // namespace flickwell
