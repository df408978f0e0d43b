#pragma once

#include <memory>

namespace installer {

class CImageButton;
class CInstallerScrollBar;
class CWindowBase;

/// The strip along the right edge of a scrolling list: a button at each end and the skinned
/// scroll bar between them. None of them takes the focus, and screen readers are told that the
/// buttons are not there: the list scrolls itself to the focused row.
class CScrollStrip
{
public:
    /// The strip's width, which the lists leave out when they repaint their rows.
    static constexpr int kWidth = 11;

    /// Where the strip's lower parts sit: the down button's top and the bar's bottom, each
    /// counted up from the list's bottom edge.
    struct Margins
    {
        int downButton;
        int barBottom;
    };

    /// Makes the strip on `list`, which the bar notifies. The bar starts with the range 0 to 1
    /// and moves by `page` pixels.
    CScrollStrip(CWindowBase* list, int upId, int downId, Margins margins, int page);
    ~CScrollStrip();

    CInstallerScrollBar& Bar() const { return *m_bar; }
    bool IsShown() const;
    /// Hides the bar and both buttons: the rows fit.
    void Hide();

private:
    std::unique_ptr<CImageButton> m_upButton;
    std::unique_ptr<CImageButton> m_downButton;
    std::unique_ptr<CInstallerScrollBar> m_bar;
};

} // namespace installer
