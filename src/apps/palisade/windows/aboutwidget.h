/*
 * Declares a widget that wraps one text browser and resets its scroll position when shown.
 */
#pragma once

#include <QWidget>

class CTextBrowser;

/// The about dialog's text.
class CAboutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CAboutWidget(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    CTextBrowser* m_browser;
};
