#include "palisade/frame/launcherpopup.h"

#include <QCoreApplication>
#include <QStyleOption>
#include <QStylePainter>
#include <QVBoxLayout>

CLauncherPopup::CLauncherPopup(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins({});
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWindowTitle(QCoreApplication::translate("Mainframe window", "Kavrel..."));
}

void CLauncherPopup::onSetHostedWidget(QWidget* pWidget)
{
    onRemoveHostedWidget();
    m_hosted = pWidget;
    layout()->addWidget(pWidget);
}

void CLauncherPopup::onRemoveHostedWidget()
{
    if (QWidget* hosted = std::exchange(m_hosted, nullptr)) {
        layout()->removeWidget(hosted);
        hosted->setParent(nullptr);
    }
}

void CLauncherPopup::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOption option;
    option.initFrom(this);
    QStylePainter(this).drawPrimitive(QStyle::PE_Widget, option);
}
