#pragma once

#include "installer/controls/windowbase.h"

#include <memory>

class QPainter;

namespace installer {

class CImageButton;

/// The help panel that a page opens from its Help button: links to the user guide and the FAQ.
/// Tab and the arrows move between the links, Space opens one, Escape closes the panel.
class CHelpWnd : public CWindowBase
{
    Q_OBJECT

public:
    explicit CHelpWnd(CWindowBase* page);
    ~CHelpWnd() override;

    void SetLinks(const QString& userGuide, const QString& faq);
    /// Shows the panel with the focus on its first link.
    void Open();
    bool Command(int id, int notification = 0) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QRect LinkArea(int link) const;
    void OpenLink(int link);
    void Close();
    /// The style's plain panel where the skin cannot give its picture.
    void PaintBuiltInPanel(QPainter& painter) const;

    CWindowBase* m_page;
    std::unique_ptr<CImageButton> m_close;
    QString m_userGuide;
    QString m_faq;
    int m_focusedLink = 0;
};

} // namespace installer
