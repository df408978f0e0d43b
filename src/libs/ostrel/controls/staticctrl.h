#pragma once

#include "ostrel/controls/staticskins.h"
#include "ostrel/skin/zeltwindow.h"

namespace ostrel {

/// A skinned static on a label: with a valid skin the skin's picture over the parent's
/// background, else its plain text over that background, in the format of its style bits, its
/// own colour and its widget's font. Any of the four static skins may be set; the caller owns it.
/// A static with a skin, valid or not, serves the controls placed on it their background.
class KAVREL_EXPORT CZeltStaticCtrl : public CZeltWindowImpl<CZeltBaseSkin>
{
public:
    enum EVerticalAlignment : std::uint32_t { kAlignNone = 0, kAlignBottom = 1, kAlignCentre = 2 };
    /// The text alignments of the style's two low bits.
    enum TextAlignment : std::uint32_t { SS_LEFT = 0, SS_CENTER = 1, SS_RIGHT = 2 };

    CZeltStaticCtrl() = default;
    ~CZeltStaticCtrl() override = default;

    /// A new label at the rectangle, attached; null when it cannot be made.
    QWidget* Create(QWidget* parent, const QRect& rectangle, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle = 0);

    /// The colour (0x00BBGGRR) of the text while enabled; black until set.
    void SetTextColor(COLORREF colour) { m_textColour = colour; }
    COLORREF GetTextColor() const { return m_textColour; }
    /// Replaces the style's two low bits: SS_LEFT, SS_CENTER or SS_RIGHT.
    void SetTextAlignment(std::uint32_t alignment);
    void SetVerticalAlignment(EVerticalAlignment alignment) { m_verticalAlignment = alignment; }
    /// The height of the text wrapped to the control's width, in its font.
    int GetTextHeight() const;

    /// The drawing flags of a style's text: alignment, wrapping and whether "&" marks a mnemonic.
    static int textFormat(std::uint32_t style);
    /// Where the text goes within `area` for a vertical alignment and a text height.
    static QRect alignedTextArea(QRect area, EVerticalAlignment alignment, int textHeight);

protected:
    /// Statics are made by the public Create; this form makes nothing.
    QWidget* Create(const QString& className, QWidget* parent, const QRect& rectangle,
                    const QString& windowName, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle) override;

    bool OnMessage(platform::MessageEvent* message) override;
    void OnPaint(QPaintEvent* event) override;
    void OnRepaint(platform::MessageEvent* message) override;

private:
    void paintText(QPainter& painter);

    COLORREF m_textColour = 0;
    EVerticalAlignment m_verticalAlignment = kAlignNone;
};

} // namespace ostrel
