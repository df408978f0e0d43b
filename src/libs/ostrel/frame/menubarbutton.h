#pragma once

#include "ostrel/skin/buttonimpl.h"

#include <QFont>

namespace ostrel {

struct CZeltMenuBarButtonStateSkinDef
{
    std::uint32_t top = 0;
    std::uint32_t bottom = 0;
    std::uint32_t label = 0;
};

struct CZeltMenuBarButtonSkinDef
{
    CZeltMenuBarButtonStateSkinDef states[3];
};

/// One look of a bar button: a vertical gradient and its label colour.
class KAVREL_EXPORT CZeltMenuBarButtonStateSkin
    : public CZeltBaseSkinImpl<CZeltMenuBarButtonStateSkin, CZeltMenuBarButtonStateSkinDef>
{
public:
    void Load() override;
    void Validate() override { m_validity = kValid; }
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;
    void DrawLabel(int width, int height, CZeltGraphics* graphics, const QString& text,
                   const QFont& font);
};

class KAVREL_EXPORT CZeltMenuBarButtonSkin
    : public CZeltBaseSkinImpl<CZeltMenuBarButtonSkin, CZeltMenuBarButtonSkinDef>
{
public:
    static const CZeltMenuBarButtonSkinDef m_DefaultSkinDef;

    CZeltMenuBarButtonSkin();

    void Load() override;
    void Unload() override;
    bool IsValid() override;
    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;
    void SetSkinDef(CZeltMenuBarButtonSkinDef definition) override;

    const QFont& labelFont() const { return m_font; }
    void setLabel(const QString& text) { m_label = text; }
    const QString& label() const { return m_label; }

private:
    QFont m_font;
    QString m_label;
    CZeltMenuBarButtonStateSkin m_states[3];
};

/// A button of the menu bar: it reports its mouse to the bar, which opens and closes popups,
/// and looks normal (0), hot (1) or open (2).
class KAVREL_EXPORT CZeltMenuBarButtonCtrl : public CZeltButtonImpl<CZeltMenuBarButtonSkin>
{
public:
    CZeltMenuBarButtonCtrl() = default;
    ~CZeltMenuBarButtonCtrl() override;

    /// The button at `topLeft` of the parent; `outRect` gets its area. Null when it cannot be made.
    QWidget* Create(QWidget* parent, QPoint topLeft, const QString& text, std::uint32_t id,
                    QRect* outRect);
    int GetGraphicalState() const { return m_graphicalState; }
    void SizeToContent() override {}
    /// Presses and releases itself at its centre.
    void Click();

protected:
    void OnPaint(QPaintEvent* event) override;
    void OnLButtonDown() override;
    void OnLButtonUp() override;
    void OnMouseMove() override;

private:
    int m_graphicalState = 0;
    std::unique_ptr<CZeltMenuBarButtonSkin> m_ownedSkin;
};

} // namespace ostrel
