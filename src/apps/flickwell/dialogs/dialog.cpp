#include "flickwell/dialogs/dialog.h"

#include "flickwell/dialogs/formparts.h"
#include "flickwell/theme/themehelper.h"
#include "flickwell/widgets/captionbuttons.h"
#include "platform/widgets/windowplacement.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace flickwell {

CDialog::CDialog(const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_frame(NinePieceFrame::fromTheme(CTheme::Dialog))
    , m_iconLabel(new QLabel(this))
    , m_titleLabel(new QLabel(this))
    , m_contentsFrame(new QFrame(this))
{
    setWindowIcon(CThemeHelper::pixmap(CTheme::ApplicationIcon, CTheme::Small));
    setDialogTitle(title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addLayout(createCaptionRow());
    layout->addWidget(m_contentsFrame, 1);
    platform::centreOverOwnerWhenShown(*this);
}

QLayout* CDialog::createCaptionRow()
{
    m_iconLabel->setFixedSize(0, 0);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(dialogFont(12));
    m_titleLabel->setFixedHeight(captionHeight() - 1);
    setTextColor(m_titleLabel, Qt::white);

    QToolButton* closeButton = createCloseButton(this, true);
    closeButton->setObjectName("closeButton");
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setToolTip(tr("Close"));
    connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 15, 1);
    row->addWidget(m_iconLabel);
    row->addSpacing(5);
    row->addWidget(m_titleLabel);
    row->addStretch(1);
    row->addWidget(closeButton, 0, Qt::AlignTop);
    return row;
}

void CDialog::setDialogTitle(const QString& title)
{
    setWindowTitle(title);
    m_titleLabel->setText(title);
}

void CDialog::setDialogIcon(const QPixmap& icon)
{
    m_iconLabel->setPixmap(icon);
    m_iconLabel->setFixedSize(28, 16);
}

void CDialog::mousePressEvent(QMouseEvent* event)
{
    m_drag.end();
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && position.y() <= captionHeight()
        && position.x() <= width())
        m_drag.begin(this, event->globalPosition().toPoint());
}

void CDialog::mouseReleaseEvent(QMouseEvent*)
{
    m_drag.end();
}

void CDialog::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.follow(*event);
}

void CDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_frame.paint(&painter, size());
    if (m_bottomPanelStyle != NoBottomPanel)
        paintBottomPanel(&painter);
    if (m_secondaryBumperVisible)
        paintSecondaryBumper(&painter);
}

void CDialog::paintBottomPanel(QPainter* painter) const
{
    const int state = m_bottomPanelStyle == SmallBottomPanel ? CTheme::Small : CTheme::None;
    const int panelHeight =
        CThemeHelper::pixmap(CTheme::DialogBottomPanel, state | CTheme::Left).height();
    CThemeHelper::paintElement(CTheme::DialogBottomPanel, state, painter,
                               QRect(0, height() - panelHeight, width(), panelHeight));
}

void CDialog::paintSecondaryBumper(QPainter* painter) const
{
    const QPixmap bumper = CThemeHelper::pixmap(CTheme::DialogSecondaryBumper);
    painter->drawPixmap(QRect(0, m_frame.top.height(), width(), bumper.height()), bumper);
}

QPixmap CDialog::backgroundOf(int element) const
{
    return CThemeHelper::pixmap(element, CTheme::Background
                                             | (isRightToLeft() ? CTheme::RtL : CTheme::None));
}

} // namespace flickwell
