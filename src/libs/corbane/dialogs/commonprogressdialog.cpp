#include "corbane/dialogs/commonprogressdialog.h"

#include "corbane/frame/placement.h"

#include <QLabel>

CCommonProgressDialog::CCommonProgressDialog(QWidget* parent)
    : CCommonProgressDialog({}, {}, 0, 2, parent, Qt::Dialog)
{
    if (parent)
        centerBox(corbane::globalCentre(*parent));
}

CCommonProgressDialog::CCommonProgressDialog(const QString& labelText,
                                             const QString& cancelButtonText, int minimum,
                                             int maximum, QWidget* parent, Qt::WindowFlags flags)
    : QProgressDialog(labelText, cancelButtonText, minimum, maximum, parent, flags)
{
    // Otherwise the dialog shows itself after a few seconds, even if nothing was ever started.
    reset();

    auto* label = findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    m_frame.frameWidget(this);

    // Qt places the label by hand and knows nothing of the caption.
    label->setContentsMargins(0, contentsMargins().top(), 0, 0);
    label->setTextFormat(Qt::PlainText);
}

void CCommonProgressDialog::centerBox(const QPoint& point)
{
    corbane::centreOn(*this, point);
}
