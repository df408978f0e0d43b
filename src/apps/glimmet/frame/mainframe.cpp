#include "glimmet/frame/mainframe.h"

#include "glimmet/settings/xmlsettingshandler.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace glimmet {

CMainFrame::CMainFrame(CXMLSettingsHandler& settings)
    : m_settings(settings)
{
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    int x = 0;
    int y = 0;
    const bool stored = m_settings.GetWindowPosition(x, y);
    move(placeOf(x, y, stored));
}

void CMainFrame::SetView(QWidget* view)
{
    layout()->addWidget(view);
    setFixedSize(view->size());
}

QPoint CMainFrame::placeOf(int x, int y, bool stored)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect area = primary ? primary->availableGeometry() : QRect();
    if (!stored)
        return area.topLeft();
    const bool onScreen = QGuiApplication::screenAt(QPoint(x, y)) != nullptr;
    return QPoint(x > 0 && onScreen ? x : area.left(), y > 0 && onScreen ? y : area.top());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    m_settings.SetWindowPosition(pos().x(), pos().y());
    QWidget::closeEvent(event);
}

} // namespace glimmet
