#include "harvane/statuspane/vscrolllabel.h"

#include "harvane/base/util.h"

#include <QContextMenuEvent>
#include <QTimer>

namespace harvane {

namespace {

constexpr int kScrollIntervalMs = 150;
constexpr int kRestingY = 10;
constexpr int kNarrowLines = 4;
constexpr int kLines = 5;

} // namespace

VScrollLabel::VScrollLabel(QWidget* parent)
    : QLabel(parent)
    , m_scrollTimer(new QTimer(this))
{
    connect(m_scrollTimer, &QTimer::timeout, this, &VScrollLabel::timerTimeout);
}

int VScrollLabel::lineCount() const
{
    return int(text().count(QLatin1String("<br/>"))) + 1;
}

int VScrollLabel::visibleLines()
{
    const QString language = QellUtil::currentLanguage();
    for (const char* tall : {"chi", "ara", "tha", "heb"})
        if (language.contains(QLatin1String(tall)))
            return kNarrowLines;
    return kLines;
}

void VScrollLabel::setText(const QString& str)
{
    if (str == text())
        return;
    QLabel::setText(str);
    m_lineCount = lineCount();
    scrollOrRest();
}

void VScrollLabel::scrollOrRest()
{
    if (m_lineCount > visibleLines()) {
        m_scrollTimer->start(kScrollIntervalMs);
        return;
    }
    m_scrollTimer->stop();
    move(x(), kRestingY);
}

void VScrollLabel::timerTimeout()
{
    const int lineHeight = fontMetrics().boundingRect(text()).height();
    setFixedHeight(lineHeight * m_lineCount + kRestingY);
    int newY = y() - 1;
    if (-newY > height() - kRestingY)
        newY = kRestingY;
    move(x(), m_lineCount > visibleLines() ? newY : kRestingY);
    repaint();
}

void VScrollLabel::resizeEvent(QResizeEvent* event)
{
    scrollOrRest();
    QLabel::resizeEvent(event);
}

void VScrollLabel::contextMenuEvent(QContextMenuEvent* event)
{
    event->ignore();
}

} // namespace harvane
