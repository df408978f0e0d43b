#pragma once

#include "ostrel/frame/captionbutton.h"
#include "ostrel/frame/menubar.h"

#include "platform/widgets/captiondrag.h"

#include <QFont>

namespace ostrel {

/// The frame's colours: ARGB words, the caption text a 0x00BBGGRR colour.
struct CZeltWindowBackgroundSkinDef
{
    std::uint32_t m_bMenuBarVisible = 0;
    std::uint32_t m_clrClient = 0xFFFFFFFF;
    std::uint32_t m_clrCaption = 0xFF373737;
    std::uint32_t m_clrReserved = 0xFFFFFFFF;
    std::uint32_t m_clrMenuLine1 = 0xFF232323;
    std::uint32_t m_clrMenuLine2 = 0xFF5A5A5A;
    std::uint32_t m_clrBottomLine = 0xFFD5D5D5;
    std::uint32_t m_clrBottomTop = 0xFFF8F8F8;
    std::uint32_t m_clrBottomBottom = 0xFFE7E7E7;
    std::uint32_t m_clrBorder = 0xFF262626;
    std::uint32_t m_clrCaptionText = 0x00FFFFFF;
};

/// Paints a frame: caption band, menu band, client area, bottom band and outline.
class KAVREL_EXPORT CZeltWindowBackgroundSkin
    : public CZeltBaseSkinImpl<CZeltWindowBackgroundSkin, CZeltWindowBackgroundSkinDef>
{
public:
    static CZeltWindowBackgroundSkinDef m_DefaultSkinDef;
    static void SetDefaultSkinDef(CZeltWindowBackgroundSkinDef definition)
    {
        m_DefaultSkinDef = definition;
    }

    CZeltWindowBackgroundSkin();

    void Load() override;
    void Unload() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;
    virtual void SetMenuBarVisible(int visible)
    {
        m_SkinDef.m_bMenuBarVisible = std::uint32_t(visible);
    }

private:
    std::optional<QFont> m_font;
};

struct CAPTIONAPPICONDATA
{
    const void* hAppInstance = nullptr;
    ModuleHandle hIconInstance = nullptr;
    std::uint32_t nIconBitmapId = 0;
};

/// The skinned frame of a main window or dialog: it replaces the system's caption and border by
/// a caption band with the window text and caption buttons, a menu band with the window's menu,
/// a bottom band and a rounded outline, and carries out the caption's commands.
class KAVREL_EXPORT CZeltWindowBackgroundCtrl : public CZeltWindowImpl<CZeltWindowBackgroundSkin>
{
public:
    static constexpr int kCaptionHeight = 30;
    /// The band along the bottom edge that holds a dialog's row of buttons.
    static constexpr int kBottomBandHeight = 49;

    /// The top of a button of that height in the bottom band of a frame that high: centred in
    /// the band, so that the row keeps clear of the window's bottom edge.
    static constexpr int BottomRowTop(int buttonHeight, int frameHeight)
    {
        const int spare = kBottomBandHeight > buttonHeight ? kBottomBandHeight - buttonHeight : 0;
        return frameHeight - kBottomBandHeight + spare / 2;
    }

    enum Flag : std::uint32_t {
        CAPTION_CLOSE = 0x1,
        CAPTION_MINIMIZE = 0x2,
        CAPTION_MAXIMIZE = 0x4,
        CAPTION_HELP = 0x8,
        CAPTION_APPICON = 0x10,
        CAPTION_USEFAKERTL = 0x20,
        CAPTION_ISDIALOG = 0x40,
    };

    CZeltWindowBackgroundCtrl() { SetKeepsOrientation(true); }
    ~CZeltWindowBackgroundCtrl() override;

    using CZeltWindowImpl::SubclassWindow;
    /// Frames `frame`, painting on `view`: the frame itself or its child. False when either is
    /// missing, or the frame is neither the view's parent nor a dialog.
    bool SubclassWindow(QWidget* view, QWidget* frame, const CAPTIONAPPICONDATA* appIcon,
                        std::uint32_t flags);
    /// Creates nothing: a frame only attaches to existing widgets.
    QWidget* Create(const QString&, QWidget*, const QRect&, const QString&, std::uint32_t,
                    std::uint32_t, std::uint32_t) override
    {
        return nullptr;
    }

    const platform::Menu* GetMenuHandle() const;
    CZeltMenuBarCtrl* menuBar() const { return m_menuBar.get(); }
    QWidget* frameWindow() const { return m_frame; }
    CZeltCaptionButtonCtrl* closeButton() const { return m_close.get(); }
    CZeltCaptionButtonCtrl* maximizeButton() const { return m_maximize.get(); }
    CZeltCaptionButtonCtrl* minimizeButton() const { return m_minimize.get(); }
    CZeltCaptionButtonCtrl* appIcon() const { return m_appIcon.get(); }
    /// The caption text's area: from the icon to the first caption button.
    QRect captionTextArea(int width) const;
    /// Maximised, or filling the work area as a maximised window does.
    bool isZoomed() const;

    /// The system menu as the window's state offers it: Restore, Move, Size, Minimize, Maximize,
    /// a separator and Close, each greyed when it cannot be carried out now.
    platform::MenuItem SystemMenu() const;
    /// Shows the system menu with its texts from the language module at a point, and carries
    /// out the choice. The frame window is sent WM_INITMENUPOPUP with the menu first, with 1 in
    /// the high word of lParam, and may change the items' flags.
    void ShowSystemMenu(QPoint globalPosition);
    /// The menu bar's translation of a key (CZeltMenuBarCtrl::TranslateMenuAccelerator); 0
    /// without a menu bar.
    int TranslateMenuAccelerator(const QKeyEvent* key) const;
    /// The brush of the view's static controls: the client area's colour without its alpha, made
    /// on the first request and kept until the control is deleted; null without a skin.
    const QBrush* staticBackgroundBrush();

protected:
    bool WindowProc(QEvent* event) override;
    bool OnMessage(platform::MessageEvent* message) override;
    void OnPaint(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CustomCaptionProc(QEvent* event);
    /// Moves the window with a press on the caption band; true when the move was the drag's.
    bool followCaptionDrag(const QMouseEvent& mouse);
    void OnSize();
    bool OnCommand(std::uint64_t wParam);
    void createCaptionButtons(const CAPTIONAPPICONDATA* appIcon, std::uint32_t flags);
    void updateMaximizeLook();
    void maximizeOrRestore(bool forceMaximize);
    void applyRegion();
    void fillStaticBackgrounds();

    QPointer<QWidget> m_frame;
    /// Where a press on the caption band began, until the mouse has moved far enough to drag.
    std::optional<QPoint> m_dragStart;
    /// The drag of the caption band, from the first move far enough until the release.
    platform::CaptionDrag m_drag;
    /// Where the window stood before it was made to fill the work area itself.
    std::optional<QRect> m_restoreGeometry;
    bool m_isDialog = false;
    bool m_sameWindow = false;
    std::unique_ptr<CZeltMenuBarCtrl> m_menuBar;
    std::unique_ptr<CZeltCaptionButtonCtrl> m_close;
    std::unique_ptr<CZeltCaptionButtonCtrl> m_maximize;
    std::unique_ptr<CZeltCaptionButtonCtrl> m_minimize;
    std::unique_ptr<CZeltCaptionButtonCtrl> m_appIcon;
};

} // namespace ostrel
