#include "rostik/model/widgets/tooltiplabel.h"

#include "corbane/services/texts.h"

CTooltipLabel::CTooltipLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QString CTooltipLabel::elided(const QString& text) const
{
    return fontMetrics().elidedText(text, Qt::ElideRight, width());
}

void CTooltipLabel::setElidedText(const QString& text)
{
    m_fullText = text;
    const QString shown = elided(text);
    setToolTip(shown.size() == text.size() ? QString() : corbane::plainToolTip(text));
    setText(shown);
}

bool CTooltipLabel::setLabelAndValue(const QString& label, const QString& value)
{
    const QString full = label + u": "_qs + value;
    if (elided(full).size() != full.size())
        return false;
    setElidedText(full);
    return true;
}
