/*
 * Runs the help panel as a popup that rises into place. Each showing resets it to a thin strip
 * below its resting place and starts the timer; each tick then makes it taller and moves it up,
 * until it arrives and the timer stops. Closing only hides it, so it can be shown again.
 */
#include "flickwell/dialogs/tooltip.h"

#include "flickwell/theme/themehelper.h"
#include "flickwell/widgets/captionbuttons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QToolButton>

namespace flickwell {

namespace {

constexpr int kIndent = 5;
constexpr int kFirstHeight = 2;
// slide() tests for exactly this height, so it must be kFirstHeight plus whole steps: 2 + 11 * 10
// = 112.
constexpr int kFullHeight = 112;
// Twelve steps of 10, about 300 ms. Growing takes eleven, so the last tick finds the full height
// and allows the scroll bar.
constexpr int kSlideDistance = 120;
constexpr int kStep = 10;
constexpr std::chrono::milliseconds kStepTime(25);

} // namespace

CToolTip::CToolTip(QWidget* owner, const QSize& ownerSize, const QString& text)
    : QDialog(owner, Qt::Popup)
    , m_ownerSize(ownerSize)
    , m_textEdit(new QTextEdit)
{
    auto* icon = new QLabel;
    icon->setPixmap(CThemeHelper::pixmap(CTheme::HelpIcon, CTheme::Up));
    icon->setScaledContents(true);
    icon->setMaximumSize(18, 18);

    QToolButton* closeButton = createCloseButton(this, true);
    closeButton->setToolTip(tr("Close"));
    connect(closeButton, &QToolButton::clicked, this, &QWidget::hide);

    m_textEdit->setFrameStyle(QFrame::NoFrame);
    m_textEdit->setReadOnly(true);
    m_textEdit->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEdit->setFixedHeight(100);
    setText(text);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(5);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(m_textEdit);
    row->addWidget(closeButton, 0, Qt::AlignTop);

    setWindowTitle(u"Tooltip"_qs);
    setFixedSize(ownerSize.width(), kFirstHeight);
    connect(&m_timer, &QTimer::timeout, this, &CToolTip::slide);
}

void CToolTip::setText(const QString& text)
{
    // Plain text would show the tag literally, so it becomes a line break.
    m_textEdit->setPlainText(QString(text).replace("<br>", "\n"));
}

void CToolTip::followOwner(int x, int y)
{
    move(x + kIndent, y + m_ownerSize.height());
}

void CToolTip::showEvent(QShowEvent*)
{
    const QPoint owner = parentWidget()->pos();
    m_restingY = owner.y() + m_ownerSize.height();
    setFixedHeight(kFirstHeight);
    move(owner.x() + kIndent, m_restingY + kSlideDistance);
    m_timer.start(kStepTime);
}

void CToolTip::slide()
{
    if (height() == kFullHeight)
        m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    else
        setFixedHeight(height() + kStep);

    move(x(), y() - kStep);
    if (y() <= m_restingY) {
        m_timer.stop();
        m_textEdit->moveCursor(QTextCursor::Start);
    }
}

// Draws the frame at full height from the start, so its lower edge comes into view only when the
// panel has grown. The 1 taken off keeps the outline inside the widget.
void CToolTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(palette().base());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawRect(0, 0, width() - 1, kFullHeight - 1);
}

} // namespace flickwell
