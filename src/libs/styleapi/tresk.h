#pragma once

#include <QStyle>
#include <QStyleOption>

class QPainter;

/// What the backup tool's style (key "TreskStyle") answers beyond Qt's own numbers.
namespace tresk {

inline constexpr char kStyleKey[] = "TreskStyle";

/// Dynamic string property that marks a tool button as a caption button.
inline constexpr char kThemeRole[] = "themeRole";

inline constexpr auto PE_BottomRoundedFrame = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 1);
inline constexpr auto PE_DarkPanel = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 2);
inline constexpr auto PE_LightGradientPanel = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 3);
inline constexpr auto PE_AntialiasedLabel = QStyle::PrimitiveElement(QStyle::PE_CustomBase + 4);

/// Takes a `styleapi::StepBarOption`.
inline constexpr auto CE_StepProgressBar = QStyle::ControlElement(QStyle::CE_CustomBase + 1);
inline constexpr auto CE_ItemRow = QStyle::ControlElement(QStyle::CE_CustomBase + 2);

/// The option of `PE_AntialiasedLabel`.
struct LabelOption : QStyleOption
{
    enum StyleOptionType { Type = SO_CustomBase + 1 };

    LabelOption()
        : QStyleOption(Version, Type)
    {}

    QString text;
};

/// The content of a row, which paints itself once the style has laid the row's background.
class RowItem
{
public:
    virtual ~RowItem() = default;
    virtual void paint(QPainter* painter, const QStyleOption& option, int argument) const = 0;
};

/// The option of `CE_ItemRow`.
struct ItemRowOption : QStyleOption
{
    enum StyleOptionType { Type = SO_CustomBase + 2 };

    ItemRowOption()
        : QStyleOption(Version, Type)
    {}

    bool hovered = false;
    bool selected = false;
    QRect highlightRect;
    bool disabled = false;
    const RowItem* item = nullptr;
    int itemX = 0;
    int itemWidth = 0;
    int itemHeight = 0;
    int itemTop = 0;
    int argument = 0; ///< Handed on to `RowItem::paint`.
};

} // namespace tresk
