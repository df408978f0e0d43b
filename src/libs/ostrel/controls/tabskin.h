#pragma once

#include "ostrel/imaging/bitmaputil.h"
#include "ostrel/skin/baseskin.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

class QTabWidget;

namespace ostrel {

class CZeltBitmap;
class CZeltTabCtrl;

struct CZeltTabSkinDef
{
    /// The pieces' slots.
    enum Slot : int {
        kUnusedRequired = 0,
        kBodyLeft = 1,
        kBodyBottomLeft = 2,
        kBodyTopRight = 3,
        kBodyRight = 4,
        kBodyBottomRight = 5,
        kBodyBottom = 6,
        kUnused = 7,
        kBodyTop = 8,
        kSelectedLeft = 9,
        kSelectedMiddle = 10,
        kSelectedRight = 11,
        kTabLeft = 12,
        kTabMiddle = 13,
        kTabRight = 14,
        kSeparatorBeforeSelected = 15,
        kSeparatorAfterSelected = 16,
        kSeparator = 17,
        kSlotCount = 18
    };
    std::array<std::uint32_t, kSlotCount> m_nBitmapIds{};
    COLORREF m_clrText = 0;
    /// The caller's fonts, for the tabs and for the selected one.
    QFont m_Font;
    COLORREF m_clrSelectedText = 0;
    QFont m_SelectedFont;
    std::uint32_t m_nReserved1 = 0;
    std::uint32_t m_nReserved2 = 0;
};

/// What the drawing knows of one tab.
class KAVREL_EXPORT CTabItem
{
public:
    CTabItem(int index, const QRect& rectangle, const QString& text, bool selected, bool firstInRow,
             bool lastInRow, bool inSelectedRow);
    virtual ~CTabItem() = default;

    bool IsSelected() const { return m_selected; }
    bool IsFirstInRow() const { return m_firstInRow; }
    bool IsLastInRow() const { return m_lastInRow; }
    bool IsInSelectedRow() const { return m_inSelectedRow; }
    int GetIndex() const { return m_index; }
    const QRect& GetRect() const { return m_rectangle; }
    const QString& GetText() const { return m_text; }

private:
    bool m_selected;
    bool m_firstInRow;
    bool m_lastInRow;
    bool m_inSelectedRow;
    int m_index;
    QRect m_rectangle;
    QString m_text;
};

/// A whole tab control from 18 pieces: the body as a frame of corners and stretched edges
/// filled with one colour, and every tab as caps and a stretched middle, with pieces of their
/// own for the selected tab and separators between neighbours. The tab geometry comes from the
/// control at every drawing. Its validity is settled once, at the first question.
class KAVREL_EXPORT CZeltTabSkin : public CZeltBaseSkinImpl<CZeltTabSkin, CZeltTabSkinDef>
{
public:
    CZeltTabSkin() = default;
    ~CZeltTabSkin() override;
    CZeltTabSkin(const CZeltTabSkin&) = delete;
    CZeltTabSkin& operator=(const CZeltTabSkin&) = delete;

    static const CZeltTabSkinDef m_DefaultSkinDef;

    void Load() override;
    void Unload() override;
    void Validate() override;
    /// The window is the tab control; its client area sizes the body.
    void Draw(CZeltWindow* window, CZeltGraphics* graphics, int width, int height) override;

    /// The body's colour, 0x00RRGGBB: the selected middle's bottom-right pixel once that loaded,
    /// else the colour last read (0x00F0E6E6 at first).
    std::uint32_t GetBackgroundColor();

    /// The records of the control's tabs, row by row from the top, in index order within a row.
    static std::vector<CTabItem> tabItems(const CZeltTabCtrl& control);

private:
    const CZeltBitmap* piece(int slot) const { return m_pieces[std::size_t(slot)]; }
    void drawBody(CZeltGraphics& graphics, const QRect& client, int bottomMax, bool multiRow);
    void drawTab(CZeltGraphics& graphics, const CTabItem& item, bool multiRow, int selected);
    void drawSelectedTab(CZeltGraphics& graphics, const CTabItem& item, bool multiRow);
    void drawTexts(CZeltGraphics& graphics, const CZeltTabCtrl& control);

    std::array<CZeltBitmap*, CZeltTabSkinDef::kSlotCount> m_pieces{};
    std::uint32_t m_background = 0x00F0E6E6;
};

} // namespace ostrel
