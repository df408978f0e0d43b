#pragma once

#include "corbane/frame/commondialogframe.h"
#include "platform/export.h"

#include <QDialog>

class QLabel;
class QPushButton;

/// A window-modal "please wait" box with a text, a busy bar and a button that rejects it.
class KAVREL_EXPORT CCommonBusyProgressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCommonBusyProgressDialog(QWidget* parent = nullptr);
    /// The text is also the window's title.
    CCommonBusyProgressDialog(const QString& text, const QString& buttonText, bool showButton,
                              QWidget* parent = nullptr);

    void setTextLabel(const QString& text);
    void setButtonLabel(const QString& text);
    void setButtonVisibility(bool visible);
    /// Does nothing without a parent.
    void centerBoxOnParent();

    /// Centres the box on its parent, unless it has been given a position.
    void setVisible(bool visible) override;

private:
    void initialize();

    CCommonDialogFrame m_frame;
    QLabel* m_label = nullptr;
    QPushButton* m_button = nullptr;
};
