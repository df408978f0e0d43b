/*
 * Builds the shared shell of the slide popups: one frame that fills the dialog, holding the
 * caller's layout on the left and a column with the close button on the right. The caller gets the
 * frame back as the parent for its controls, and may fill its layout afterwards. Clicking the
 * button ends the dialog through accept().
 */
#include "tessaly/editor/popups/popupframe.h"

#include "styleapi/corvix.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QSpacerItem>
#include <QStyle>
#include <QToolButton>

namespace {

// Used on both sides of the close column.
constexpr int kOuterSpacerWidth = 5;
constexpr QSize kCloseSpacer{10, 5};

QToolButton* createCloseButton(QDialog* popup, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName("mp_buttonClose");
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    button->setMouseTracking(true);
    button->setPopupMode(QToolButton::DelayedPopup);
    button->setProperty(corvix::kStyleRole, "popupDialog.button.close");
    // Without focus, the button leaves the keys to the popup and its controls.
    button->setFocusPolicy(Qt::NoFocus);

    const QPixmap pixmap = popup->style()->standardPixmap(corvix::SP_CloseButtonAlone);
    auto* close = new QAction(popup);
    close->setIcon(pixmap);
    close->setText(QCoreApplication::translate("Button text", "Close", "Button text: Close"));
    button->setDefaultAction(close);
    // A style may supply no picture. A null pixmap measures 0 x 0, and as a maximum size that
    // would make the button vanish.
    if (!pixmap.isNull()) {
        button->setIconSize(pixmap.size());
        button->setMaximumSize(pixmap.size());
    }
    QObject::connect(button, &QToolButton::clicked, popup, &QDialog::accept);
    return button;
}

} // namespace

CMEE_PopupFrame buildPopupFrame(QDialog* popup, QLayout* content)
{
    popup->setProperty(corvix::kStyleRole, "popupDialog");

    // Installs itself on the popup, which must not have a layout yet.
    auto* outer = new QHBoxLayout(popup);
    outer->setObjectName("hboxLayout");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    CMEE_PopupFrame form;
    form.mp_frame = new QFrame(popup);
    form.mp_frame->setObjectName("mp_frame");
    form.mp_frame->setFrameShape(QFrame::StyledPanel);
    form.mp_frame->setFrameShadow(QFrame::Plain);
    form.mp_frame->setProperty(corvix::kThemeRole, "popupDialog.frame.content");
    outer->addWidget(form.mp_frame);

    auto* inner = new QHBoxLayout(form.mp_frame);
    inner->setObjectName("hboxLayout1");
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    // The inner layout takes ownership, so `content` must not belong to another layout.
    inner->addLayout(content);
    inner->addSpacerItem(new QSpacerItem(kOuterSpacerWidth, 0, QSizePolicy::Fixed));

    auto* closeColumn = new QVBoxLayout;
    closeColumn->setObjectName("vboxLayout");
    closeColumn->setSpacing(0);
    closeColumn->setContentsMargins(0, 0, 0, 0);
    form.mp_buttonClose = createCloseButton(popup, form.mp_frame);
    closeColumn->addWidget(form.mp_buttonClose);
    // The expanding spacer takes the spare height and keeps the button at the top.
    closeColumn->addSpacerItem(new QSpacerItem(kCloseSpacer.width(), kCloseSpacer.height(),
                                               QSizePolicy::Minimum, QSizePolicy::Expanding));
    inner->addLayout(closeColumn);
    inner->addSpacerItem(new QSpacerItem(kOuterSpacerWidth, 0, QSizePolicy::Fixed));

    // Null if the content is not a box layout, as with the grid of the layout popup.
    form.mp_content = qobject_cast<QBoxLayout*>(content);
    return form;
}
