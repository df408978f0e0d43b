/*
 * Gives the message views a frameless base whose virtual methods do nothing by default, except
 * that Initialize keeps the phone for derived views.
 */
#include "tessaly/viewer/mev_contentview.h"

AMEV_ContentView::AMEV_ContentView(CContext* context, QWidget* parent)
    : QFrame(parent)
    , mp_context(context)
{
    setFrameStyle(QFrame::NoFrame);
}

void AMEV_ContentView::Initialize(CPhoneDevice* phone, AMessage*)
{
    mp_phone = phone;
}

void AMEV_ContentView::ConnectAction(CActionContainer*, int) {}

void AMEV_ContentView::GetTabOrderWidgets(QList<QWidget*>&) {}

void AMEV_ContentView::PhoneChanged(CPhoneDevice*) {}
