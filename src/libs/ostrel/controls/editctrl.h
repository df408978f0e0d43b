#pragma once

#include "ostrel/skin/zeltwindow.h"

#include <QRgb>

#include <memory>

namespace ostrel {

class CZeltEditCtrl;

struct CZeltEditSkinDef
{
    QRgb m_clrUnused = 0xFFF7F7F7;
    QRgb m_clrOutlineTop = 0xFF656464;
    QRgb m_clrOutlineBottom = 0xFFADADAD;
    std::uint32_t m_nUnused = 4;
};

/// The edit's outline, a thin vertical gradient; always valid. Only the edit makes one.
class KAVREL_EXPORT CZeltEditSkin : public CZeltBaseSkinImpl<CZeltEditSkin, CZeltEditSkinDef>
{
public:
    ~CZeltEditSkin() override = default;

    void Validate() override;
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

protected:
    friend class CZeltEditCtrl;
    static const CZeltEditSkinDef m_DefaultSkinDef;
    CZeltEditSkin();
    void SetSkinDef(CZeltEditSkinDef definition) override;
};

/// A skinned line edit: no frame of its own, the parent's background under its text and the
/// gradient outline around it. Text, caret and selection stay the edit's.
class KAVREL_EXPORT CZeltEditCtrl : public CZeltWindowImpl<CZeltEditSkin>
{
public:
    enum EEditBoxState : int { kEditDisabled = 0, kEditEnabled = 1 };

    CZeltEditCtrl();
    ~CZeltEditCtrl() override;

    /// False for no widget, one that is no line edit, or when already attached.
    bool SubclassWindow(QWidget* widget) override;
    /// The state at the last paint; disabled before the first.
    virtual EEditBoxState GetGraphicalState() const { return m_graphicalState; }

protected:
    bool WindowProc(QEvent* event) override;

private:
    bool paintEdit(QPaintEvent* event);

    std::unique_ptr<CZeltEditSkin> m_ownedSkin;
    EEditBoxState m_graphicalState = kEditDisabled;
    bool m_painting = false;
};

} // namespace ostrel
