/*
 * Hides the tab bar on construction and leaves the pages alone.
 */
#include "rostik/editor/simpletab.h"

#include <QTabBar>

CSimpleTab::CSimpleTab(QWidget* parent)
    : QTabWidget(parent)
{
    tabBar()->hide();
}
