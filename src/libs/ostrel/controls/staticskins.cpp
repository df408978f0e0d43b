/*
 * Paints the contents of a static: a picture, an icon, a colour gradient or a frame built from
 * nine pieces. Each constructor starts from its class's shared default definition, so a changed
 * default reaches skins constructed afterwards. Where pictures are needed, Load drops the earlier
 * ones, fetches those the definition names and ends in Validate; Draw then works only from what
 * Load left behind. The gradient loads nothing and computes its colours at each Draw. The bitmap
 * and chrome skins hold their pieces by raw pointer and release them on Unload and on destruction.
 */
#include "ostrel/controls/staticskins.h"

#include "ostrel/controls/skinpieces.h"
#include "ostrel/skin/zeltbitmap.h"
#include "ostrel/skin/zeltgraphics.h"

#include "platform/resources/resourcemodule.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

namespace ostrel {

CZeltStaticBitmapSkinDef CZeltStaticBitmapSkin::m_DefaultSkinDef;
CZeltStaticIconSkinDef CZeltStaticIconSkin::m_DefaultSkinDef;
CZeltStaticGradientSkinDef CZeltStaticGradientSkin::m_DefaultSkinDef;
CZeltStaticChromeSkinDef CZeltStaticChromeSkin::m_DefaultSkinDef;

// The bitmap skin.

CZeltStaticBitmapSkin::CZeltStaticBitmapSkin()
{
    SetSkinDef(m_DefaultSkinDef);
}

CZeltStaticBitmapSkin::~CZeltStaticBitmapSkin()
{
    releasePiece(m_bitmap);
}

void CZeltStaticBitmapSkin::SetDefaultSkinDef(const CZeltStaticBitmapSkinDef& definition)
{
    m_DefaultSkinDef = definition;
}

void CZeltStaticBitmapSkin::Load()
{
    // The old picture goes first, so a definition whose id has become 0 ends up invalid instead of
    // still showing the earlier picture.
    Unload();
    // The definition's flag forbids mirroring while the argument allows it, hence the comparison
    // with 0.
    if (m_SkinDef.m_nBitmapId != 0)
        loadPiece(m_bitmap, m_SkinDef.m_nBitmapId, m_SkinDef.m_nNoMirror == 0);
    Validate();
}

void CZeltStaticBitmapSkin::Unload()
{
    releasePiece(m_bitmap);
}

void CZeltStaticBitmapSkin::Validate()
{
    m_validity = m_bitmap ? kValid : kInvalid;
}

void CZeltStaticBitmapSkin::Draw(CZeltWindow*, CZeltGraphics* graphics, int width, int height)
{
    // Validate looks at the pointer alone, so a bitmap object with a null primary picture counts
    // as valid and is stopped here.
    if (!graphics || !m_bitmap || m_bitmap->GetPrimary().isNull())
        return;
    const QRect whole(0, 0, m_bitmap->GetWidth(), m_bitmap->GetHeight());
    // A 40 × 20 picture on a 100 × 50 control fills all 100 × 50 when stretched; otherwise it
    // covers 40 × 20 at the corner and the rest is left untouched.
    if (m_SkinDef.m_nStretch)
        graphics->DrawImage(m_bitmap, QRect(0, 0, width, height), whole);
    else
        graphics->DrawImage(m_bitmap, whole, whole);
}

// The icon skin.

CZeltStaticIconSkin::CZeltStaticIconSkin()
{
    SetSkinDef(m_DefaultSkinDef);
}

void CZeltStaticIconSkin::SetDefaultSkinDef(const CZeltStaticIconSkinDef& definition)
{
    m_DefaultSkinDef = definition;
}

namespace {

/// The system's icons, which a null module names by these ids.
QIcon systemIcon(std::uint32_t id)
{
    constexpr std::uint32_t kApplication = 32512, kLogo = 32517;
    // The application's own window icon is preferred for these two ids. Without one, they fall
    // through to the table, which gives both the same stock picture.
    if ((id == kApplication || id == kLogo) && !QApplication::windowIcon().isNull())
        return QApplication::windowIcon();
    static constexpr struct
    {
        std::uint32_t id;
        QStyle::StandardPixmap pixmap;
    } kIcons[] = {
        {kApplication, QStyle::SP_TitleBarMenuButton},
        {32513, QStyle::SP_MessageBoxCritical},
        {32514, QStyle::SP_MessageBoxQuestion},
        {32515, QStyle::SP_MessageBoxWarning},
        {32516, QStyle::SP_MessageBoxInformation},
        {kLogo, QStyle::SP_TitleBarMenuButton},
        {32518, QStyle::SP_VistaShield},
    };
    // An id outside the table ends the search without a match and gives an empty icon, which Draw
    // skips.
    for (const auto& icon : kIcons) {
        if (icon.id == id)
            return QApplication::style()->standardIcon(icon.pixmap);
    }
    return {};
}

} // namespace

void CZeltStaticIconSkin::Load()
{
    Unload();
    const ModuleHandle module = m_SkinDef.m_hModule;
    // A null module is a valid choice here, not a failure: it selects the system's icons. With a
    // real module, id 0 leaves the icon empty.
    if (!module) {
        m_icon = systemIcon(m_SkinDef.m_nIconId);
    } else if (m_SkinDef.m_nIconId != 0) {
        const QString path = module->path(platform::ResourceType::Png, m_SkinDef.m_nIconId);
        // Only a picture that was found and decoded becomes the icon; in the other cases it stays
        // empty from the Unload above.
        if (const QPixmap picture(path); !path.isEmpty() && !picture.isNull())
            m_icon = QIcon(picture);
    }
    Validate();
}

void CZeltStaticIconSkin::Unload()
{
    m_icon = QIcon();
}

void CZeltStaticIconSkin::Validate()
{
    // A missing icon is not an error: the skin stays valid and Draw simply paints nothing.
    m_validity = kValid;
}

void CZeltStaticIconSkin::Draw(CZeltWindow*, CZeltGraphics* graphics, int, int)
{
    if (!graphics || m_icon.isNull())
        return;
    // The icon takes the system's icon size, whatever size its picture has.
    const int size = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
    graphics->painter().drawPixmap(QRect(0, 0, size, size), m_icon.pixmap(QSize(size, size)));
}

// The gradient skin.

CZeltStaticGradientSkin::CZeltStaticGradientSkin()
{
    SetSkinDef(m_DefaultSkinDef);
}

void CZeltStaticGradientSkin::SetDefaultSkinDef(const CZeltStaticGradientSkinDef& definition)
{
    m_DefaultSkinDef = definition;
}

// The two colours are all this skin needs and any pair can be drawn, so there is no failing case.
void CZeltStaticGradientSkin::Validate()
{
    m_validity = kValid;
}

// Interpolates the three colour bytes separately. The difference is divided by the width, not by
// the width less one, so the last column stops one step short of the right colour: a channel going
// from 0 to 100 over 4 columns gives 0, 25, 50, 75, and from 100 to 0 gives 100, 75, 50, 25.
// Fractions are kept in the running value and cut off only in the stored colour. A width of zero
// or less gives an empty list.
std::vector<COLORREF>
CZeltStaticGradientSkin::columnColours(const CZeltStaticGradientSkinDef& definition, int width)
{
    if (width <= 0)
        return {};
    auto channel = [](COLORREF colour, int shift) { return double((colour >> shift) & 0xFF); };
    // The columns start at the left colour and step toward the right one in either order, so
    // that no channel leaves its range.
    double running[3];
    double step[3];
    for (int c = 0; c < 3; ++c) {
        running[c] = channel(definition.m_clrLeft, 8 * c);
        step[c] = (channel(definition.m_clrRight, 8 * c) - running[c]) / width;
    }
    std::vector<COLORREF> colours;
    colours.reserve(std::size_t(width));
    for (int x = 0; x < width; ++x) {
        COLORREF colour = 0;
        for (int c = 0; c < 3; ++c)
            colour |= (COLORREF(std::int64_t(running[c])) & 0xFF) << (8 * c);
        colours.push_back(colour);
        for (int c = 0; c < 3; ++c)
            running[c] += step[c];
    }
    return colours;
}

void CZeltStaticGradientSkin::Draw(CZeltWindow*, CZeltGraphics* graphics, int width, int height)
{
    if (!graphics || width <= 0 || height <= 0)
        return;
    QPainter& painter = graphics->painter();
    // Equal colours would make every column the same, so a single fill replaces the column list.
    if (m_SkinDef.m_clrLeft == m_SkinDef.m_clrRight) {
        painter.fillRect(0, 0, width, height, colorFromColorRef(m_SkinDef.m_clrLeft));
        return;
    }
    const std::vector<COLORREF> colours = columnColours(m_SkinDef, width);
    for (int x = 0; x < width; ++x)
        painter.fillRect(x, 0, 1, height, colorFromColorRef(colours[std::size_t(x)]));
}

// The chrome skin.

CZeltStaticChromeSkin::CZeltStaticChromeSkin()
{
    SetSkinDef(m_DefaultSkinDef);
}

CZeltStaticChromeSkin::~CZeltStaticChromeSkin()
{
    Unload();
}

void CZeltStaticChromeSkin::SetDefaultSkinDef(const CZeltStaticChromeSkinDef& definition)
{
    m_DefaultSkinDef = definition;
}

void CZeltStaticChromeSkin::Load()
{
    Unload();
    // The index serves both arrays, so the order of the Piece values ties each id to its place in
    // the frame.
    for (std::size_t i = 0; i < m_pieces.size(); ++i)
        loadPiece(m_pieces[i], m_SkinDef.m_nBitmapIds[i], false);
    Validate();
}

void CZeltStaticChromeSkin::Unload()
{
    for (CZeltBitmap*& piece : m_pieces)
        releasePiece(piece);
}

void CZeltStaticChromeSkin::Validate()
{
    const bool all = std::all_of(m_pieces.begin(), m_pieces.end(),
                                 [](const CZeltBitmap* piece) { return piece != nullptr; });
    m_validity = all ? kValid : kInvalid;
}

void CZeltStaticChromeSkin::Draw(CZeltWindow*, CZeltGraphics* graphics, int width, int height)
{
    if (!graphics)
        return;
    using Def = CZeltStaticChromeSkinDef;
    auto w = [this](int piece) { return pieceWidth(m_pieces[std::size_t(piece)]); };
    auto h = [this](int piece) { return pieceHeight(m_pieces[std::size_t(piece)]); };
    // With 8 × 8 corners and edges 8 thick on a 100 × 60 control, the top edge runs from x 8 to
    // 92, the left edge from y 8 to 52, and the centre fills the area between them.
    const int W = width;
    const int H = height;
    // Left, top, right and bottom of each piece's destination, in drawing order.
    const struct
    {
        int piece;
        int left, top, right, bottom;
    } places[] = {
        {Def::kTopLeft, 0, 0, w(Def::kTopLeft), h(Def::kTopLeft)},
        {Def::kTop, w(Def::kTopLeft), 0, W - w(Def::kTopRight), h(Def::kTop)},
        {Def::kTopRight, W - w(Def::kTopRight), 0, W, h(Def::kTopRight)},
        {Def::kLeft, 0, h(Def::kTopLeft), w(Def::kLeft), H - h(Def::kBottomLeft)},
        {Def::kCentre, w(Def::kLeft), h(Def::kTop), W - w(Def::kRight), H - h(Def::kBottomLeft)},
        {Def::kRight, W - w(Def::kRight), h(Def::kTopRight), W, H - h(Def::kBottomRight)},
        {Def::kBottomLeft, 0, H - h(Def::kBottomLeft), w(Def::kBottomLeft), H},
        {Def::kBottom, w(Def::kBottomLeft), H - h(Def::kBottomLeft), W - w(Def::kBottomRight),
         H - h(Def::kBottomLeft) + h(Def::kBottom)},
        {Def::kBottomRight, W - w(Def::kBottomRight), H - h(Def::kBottomRight), W, H},
    };
    for (const auto& place : places) {
        const CZeltBitmap* piece = m_pieces[std::size_t(place.piece)];
        // Reached only when an invalid skin is drawn, as Validate demands all nine pieces.
        if (!piece)
            continue;
        // The table's right and bottom lie one past the piece, while a QRect built from two points
        // includes its second point. Left 8 and right 92 thus become columns 8 to 91, 84 wide.
        const QRect destination(QPoint(place.left, place.top),
                                QPoint(place.right - 1, place.bottom - 1));
        graphics->DrawImage(piece, destination, QRect(0, 0, piece->GetWidth(), piece->GetHeight()));
    }
}

} // namespace ostrel
