/*
 * Puts the grey hint into the box as real text; ClearPlaceholder removes it once, and it does not
 * come back.
 */
#include "tessaly/slides/slidetextitem.h"

#include "styleapi/corvix.h"

#include <QCoreApplication>

CSlideTextItem::CSlideTextItem(QWidget* parent)
    : CMessagesTextEdit(parent)
{
    setProperty(corvix::kThemeRole, QStringLiteral("messageEditor.textEdit.slide"));
    setTextColor(Qt::gray);
    setPlainText(QCoreApplication::translate("Message slide", "Type text here"));
}

void CSlideTextItem::ClearPlaceholder()
{
    if (!m_placeholderShown)
        return;
    setPlainText(QString());
    setTextColor(Qt::black);
    m_placeholderShown = false;
}

void CSlideTextItem::focusInEvent(QFocusEvent* event)
{
    CMessagesTextEdit::focusInEvent(event);
    emit GotFocus();
}

void CSlideTextItem::setTextColor(const QColor& color)
{
    // The palette colours the whole box, so text set later has the colour too.
    QPalette colours = palette();
    colours.setColor(QPalette::Text, color);
    setPalette(colours);
}
