/*
 * Shows a spin box for the seconds inside the shared popup frame and writes each change straight
 * to the caller's integer. The keys only choose the result: they set m_result and close the popup,
 * and done() replaces whatever code Qt passes with that value.
 */
#include "tessaly/editor/popups/slideduration.h"

#include "tessaly/editor/popups/popupframe.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>

namespace {
constexpr QSize kInitialSize{102, 34};
constexpr int kControlSpacing = 6;
} // namespace

struct CMEE_Popup_SlideDuration::Form
{
    CMEE_PopupFrame frame;
    QSpinBox* mp_spinDuration = nullptr;
    QLabel* mp_labelText = nullptr;
};

CMEE_Popup_SlideDuration::CMEE_Popup_SlideDuration(QWidget* parent, int* ap_duration)
    : QDialog(parent, kPopupWindowFlags)
    , mp_form(new Form)
    , mp_duration(ap_duration)
{
    setObjectName("CMEE_Popup_SlideDuration");
    resize(kInitialSize);

    auto* controls = new QHBoxLayout;
    controls->setObjectName("hboxLayout2");
    controls->setSpacing(kControlSpacing);
    controls->setContentsMargins(kControlSpacing, kControlSpacing, kControlSpacing,
                                 kControlSpacing);
    mp_form->frame = buildPopupFrame(this, controls);

    mp_form->mp_spinDuration = new QSpinBox(mp_form->frame.mp_frame);
    mp_form->mp_spinDuration->setObjectName("mp_spinDuration");
    // The range must precede the value: a spin box starts with 0 to 99 and would cut 150 down to
    // 99.
    mp_form->mp_spinDuration->setRange(kMinimumSeconds, kMaximumSeconds);
    if (mp_duration)
        mp_form->mp_spinDuration->setValue(*mp_duration);
    controls->addWidget(mp_form->mp_spinDuration);

    mp_form->mp_labelText = new QLabel(mp_form->frame.mp_frame);
    mp_form->mp_labelText->setObjectName("mp_labelText");
    mp_form->mp_labelText->setText(
        QCoreApplication::translate("Label text", "seconds", "Label text: seconds"));
    controls->addWidget(mp_form->mp_labelText);

    // Connected after setValue, so that showing the initial value does not write to the caller.
    connect(mp_form->mp_spinDuration, &QSpinBox::valueChanged, this,
            &CMEE_Popup_SlideDuration::DurationChanged);
    mp_form->mp_spinDuration->setFocus();
    activateWindow();
}

CMEE_Popup_SlideDuration::~CMEE_Popup_SlideDuration()
{
    // Frees only the struct; the widgets in it are children of the popup.
    delete mp_form;
}

void CMEE_Popup_SlideDuration::done(int)
{
    // close() arrives here through reject() with 0, so without m_result Enter would look like
    // Escape.
    QDialog::done(m_result);
}

void CMEE_Popup_SlideDuration::DurationChanged(int a_iDuration)
{
    if (mp_duration)
        *mp_duration = a_iDuration;
}

void CMEE_Popup_SlideDuration::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Must be set before close(), which calls done() at once.
        m_result = 0;
        close();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_result = 1;
        close();
        break;
    default:
        QDialog::keyPressEvent(event);
        break;
    }
}
