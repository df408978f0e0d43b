#pragma once

#include "ostrel/controls/barstaticskin.h"
#include "ostrel/skin/zeltwindow.h"

namespace ostrel {

/// A skinned strip on a label, and a container: it paints the background of the controls on it
/// and passes their commands up to its own parent. The caller owns the skin.
class KAVREL_EXPORT CZeltBarStaticCtrl : public CZeltWindowImpl<CZeltBarStaticSkin>
{
public:
    CZeltBarStaticCtrl() = default;
    ~CZeltBarStaticCtrl() override = default;

    /// A new label at the rectangle, attached; null when it cannot be made.
    QWidget* Create(QWidget* parent, const QRect& rectangle, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle = 0);
    bool SubclassWindow(QWidget* widget) override;
    /// A horizontal strip takes its tallest piece's height, a vertical one its widest piece's
    /// width; nothing changes without a skin or pieces.
    virtual void SizeToContent();

protected:
    QWidget* Create(const QString& className, QWidget* parent, const QRect& rectangle,
                    const QString& windowName, std::uint32_t id, std::uint32_t style,
                    std::uint32_t extendedStyle) override;
    bool OnMessage(platform::MessageEvent* message) override;
    void OnPaint(QPaintEvent* event) override;
};

} // namespace ostrel
