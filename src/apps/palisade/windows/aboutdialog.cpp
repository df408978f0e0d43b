/*
 * Builds a frameless dialog of fixed size whose title area is painted, not made of widgets. The
 * layout leaves the top band empty, and paintEvent() fills it with the icon, the name and the
 * version line; the text widget and the bottom band are real children below it. As there is no
 * system caption, the mouse handlers pass a press in the top band to m_drag, which follows the
 * moves until the release. The version line is read once, in the constructor.
 */
#include "palisade/windows/aboutdialog.h"

#include "corbane/frame/commondialogframe.h"
#include "corbane/services/texts.h"
#include "palisade/windows/aboutwidget.h"
#include "palisade/windows/branding.h"
#include "platform/settings.h"
#include "styleapi/corvix.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOption>
#include <QStylePainter>

namespace {

constexpr QSize kDialogSize(540, 380);
constexpr int kTopBandHeight = 113;
constexpr int kBottomBandHeight = 50;
constexpr int kNoticeMargin = 12;
constexpr QPoint kIconPlace(33, 62);
constexpr QPoint kNameBaseline(90, 94);
constexpr QPoint kVersionBaseline(92, 107);
constexpr int kNamePointSize = 14;
constexpr int kVersionPointSize = 7;

QString readBuildNumber()
{
    const platform::Settings machine(uR"(HKEY_LOCAL_MACHINE\Software\Kavrel)"_qs);
    return machine.value(u"HarvaneBuildNumber"_qs).toString();
}

QLabel* createCopyrightLabel(const QWidget& dialog)
{
    auto* label = new QLabel(palisade::copyrightNotice());
    label->setProperty(corvix::kThemeRole, "about.copyright");
    label->setTextFormat(Qt::PlainText);
    label->setFont(palisade::baseFont(dialog));
    QPalette palette = label->palette();
    // The palette's shadow brush becomes the text colour, for this label alone.
    palette.setBrush(QPalette::WindowText, palette.shadow());
    label->setPalette(palette);
    return label;
}

} // namespace

CAboutDialog::CAboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint)
    , m_versionLine(
          QCoreApplication::translate("General", "Kavrel Harvane %1").arg(readBuildNumber()))
{
    setProperty(corvix::kStyleRole, "aboutDialog");
    setWindowTitle(
        QCoreApplication::translate("About dialog", "About %1").arg(corbane::applicationTitle()));
    setWindowIconText(windowTitle());

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    // Keeps the children one pixel off the edge, where paintEvent() draws the window frame. A
    // child there would cover it, as children are painted over their parent.
    column->setContentsMargins(1, 1, 1, 1);
    column->addSpacing(kTopBandHeight);
    column->addWidget(new CAboutWidget(this));
    column->addWidget(createBottomBand());
    // Of the 380 pixels of height, the margins take 2, the top band 113 and the bottom band 50,
    // which leaves 215 for the text.
    setFixedSize(kDialogSize);

    auto* frame = new CCommonDialogFrame(this);
    frame->frameWidget(this);
    frame->showStandardButtons({});
}

QWidget* CAboutDialog::createBottomBand()
{
    auto* band = new QFrame(this);
    band->setFrameShape(QFrame::StyledPanel);
    band->setProperty(corvix::kThemeRole, "dialog.frame.bottom");
    band->setFixedHeight(kBottomBandHeight);

    // The label, the logo and the button are created without a parent. Adding them to the layouts
    // under `row`, which is installed on the band, gives them to the band.
    auto* logo = new QLabel;
    logo->setPixmap(style()->standardPixmap(corvix::SP_MakerLogo));
    auto* notice = new QVBoxLayout;
    notice->setSpacing(2);
    notice->setContentsMargins(kNoticeMargin, 0, kNoticeMargin, 0);
    notice->addStretch();
    notice->addWidget(createCopyrightLabel(*this));
    notice->addWidget(logo);
    notice->addStretch();

    auto* ok = new QPushButton(corbane::buttonText("OK"));
    ok->setToolTip(ok->text());
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto* row = new QHBoxLayout(band);
    row->setSpacing(0);
    row->setContentsMargins({});
    row->addLayout(notice);
    row->addStretch();
    row->addWidget(ok);
    return band;
}

void CAboutDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);

    QStylePainter painter(this);
    QStyleOptionFrame option;
    option.initFrom(this);
    painter.drawPrimitive(corvix::PE_WindowBackground, option);
    painter.drawPixmap(kIconPlace, style()->standardPixmap(corvix::SP_AppIconLarge));
    palisade::drawWithShadow(painter, *this, [&] {
        painter.setFont(palisade::baseFont(*this, kNamePointSize));
        painter.drawText(kNameBaseline, corbane::applicationTitle());
        painter.setFont(palisade::baseFont(*this, kVersionPointSize));
        painter.drawText(kVersionBaseline, m_versionLine);
    });
    painter.drawPrimitive(QStyle::PE_FrameWindow, option);
}

void CAboutDialog::mousePressEvent(QMouseEvent* event)
{
    // The layout's top margin of 1 lies above the band, so the area that takes a press is 114
    // pixels high, with y from 0 to 113.
    if (QRect(0, 0, width(), kTopBandHeight + 1).contains(event->pos()))
        m_drag.begin(this, event->globalPosition().toPoint());
}

void CAboutDialog::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.follow(*event);
}

void CAboutDialog::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    m_drag.end();
}
