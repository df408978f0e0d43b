#pragma once

#include "corbane/frame/commondialogframe.h"
#include "platform/export.h"

#include <QProgressDialog>

/// Qt's progress dialog in the suite's frame.
class KAVREL_EXPORT CCommonProgressDialog : public QProgressDialog
{
    Q_OBJECT

public:
    /// No texts and the range 0 to 2, centred on the parent.
    explicit CCommonProgressDialog(QWidget* parent = nullptr);
    CCommonProgressDialog(const QString& labelText, const QString& cancelButtonText, int minimum,
                          int maximum, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    void centerBox(const QPoint& point);

private:
    CCommonDialogFrame m_frame;
};
