/*
 * Numbers the custom elements, sizes, pixmaps and option types that are asked of one style, each
 * counted up from Qt's custom base for its enumeration. A caller fills one of the option structs
 * and passes it to the style with the matching element. The struct's constructor stamps its type
 * number, by which `qstyleoption_cast` recognises it on the other side.
 */
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

/// What the launcher's style (key "QellStyle") answers beyond Qt's own numbers.
namespace qell {

inline constexpr char kStyleKey[] = "QellStyle";

/// Dynamic string properties of a widget that the style sheet selects on.
inline constexpr char kThemeRole[] = "themeRole";
inline constexpr char kButtonRole[] = "buttonRole";
inline constexpr char kSpecControl[] = "specControl";

// Element numbers have a meaning only together with the style that is asked:
// `tresk::CE_StepProgressBar` is `CE_CustomBase + 1` too.
inline constexpr auto CE_PhoneSelectorDevice = QStyle::ControlElement(QStyle::CE_CustomBase + 1);
inline constexpr auto CE_PaneSizeGrip = QStyle::ControlElement(QStyle::CE_CustomBase + 2);
inline constexpr auto CE_CheckListRow = QStyle::ControlElement(QStyle::CE_CustomBase + 4);
inline constexpr auto CE_ApplicationListItem = QStyle::ControlElement(QStyle::CE_CustomBase + 5);
inline constexpr auto CE_SeparatorShadow = QStyle::ControlElement(QStyle::CE_CustomBase + 6);

// Contents types are an enumeration of their own, so a row's offset here (1) need not match its
// control element's (4).
inline constexpr auto CT_CheckListRow = QStyle::ContentsType(QStyle::CT_CustomBase + 1);
inline constexpr auto CT_ApplicationListItem = QStyle::ContentsType(QStyle::CT_CustomBase + 2);

inline constexpr auto SE_CheckListRowLink = QStyle::SubElement(QStyle::SE_CustomBase + 1);

inline constexpr auto SP_ConnectionBluetooth = QStyle::StandardPixmap(QStyle::SP_CustomBase + 1);
inline constexpr auto SP_ConnectionUsb = QStyle::StandardPixmap(QStyle::SP_CustomBase + 2);
inline constexpr auto SP_ConnectionInfrared = QStyle::StandardPixmap(QStyle::SP_CustomBase + 3);
inline constexpr auto SP_ConnectionWireless = QStyle::StandardPixmap(QStyle::SP_CustomBase + 4);
inline constexpr auto SP_TrayDisconnected = QStyle::StandardPixmap(QStyle::SP_CustomBase + 5);
inline constexpr auto SP_TrayConnected = QStyle::StandardPixmap(QStyle::SP_CustomBase + 6);
inline constexpr auto SP_TrayUnsupported = QStyle::StandardPixmap(QStyle::SP_CustomBase + 7);
inline constexpr auto SP_TrayWeb = QStyle::StandardPixmap(QStyle::SP_CustomBase + 8);
inline constexpr auto SP_TrayWebsite = QStyle::StandardPixmap(QStyle::SP_CustomBase + 9);
inline constexpr auto SP_CaptionClose = QStyle::StandardPixmap(QStyle::SP_CustomBase + 10);
inline constexpr auto SP_CaptionMinimize = QStyle::StandardPixmap(QStyle::SP_CustomBase + 11);
inline constexpr auto SP_DragLinkCursor = QStyle::StandardPixmap(QStyle::SP_CustomBase + 12);

// These must differ from one another, as `qstyleoption_cast` compares the type number, not the C++
// class.
inline constexpr int SO_PhoneSelector = QStyleOption::SO_CustomBase + 1;
inline constexpr int SO_CheckListRow = QStyleOption::SO_CustomBase + 2;
inline constexpr int SO_ApplicationListItem = QStyleOption::SO_CustomBase + 3;

/// The option of `CE_PhoneSelectorDevice`.
struct QStyleOptionPhoneSelector : QStyleOption
{
    // Hides the inherited `Type`; `qstyleoption_cast` reads this one from the target struct.
    enum StyleOptionType { Type = SO_PhoneSelector };

    QStyleOptionPhoneSelector()
        : QStyleOption(Version, Type)
    {}

    /// A phone is connected, so its picture rather than the dimmed one is shown.
    bool phoneShown = false;
    bool hasPhoneImage = false;
    QPixmap phoneImage;
};

/// The option of `CE_CheckListRow`, `CT_CheckListRow` and `SE_CheckListRowLink`.
struct QStyleOptionCheckListRow : QStyleOption
{
    enum StyleOptionType { Type = SO_CheckListRow };

    QStyleOptionCheckListRow()
        : QStyleOption(Version, Type)
    {}

    // One option serves drawing, measuring and finding the link, so the texts should be the same
    // in all three calls for the results to fit together.
    QString text;
    QString detailText;
    QString subText;
    QString linkText;
    bool checked = false;
};

/// The option of `CE_ApplicationListItem`; the picture is the view item's `icon`.
struct QStyleOptionApplicationListViewItem : QStyleOptionViewItem
{
    enum StyleOptionType { Type = SO_ApplicationListItem };

    // The base constructor has already set the view item's type and version; only the type is
    // replaced. A cast to `QStyleOptionViewItem` therefore yields null, unlike `StepBarOption`,
    // which changes the version and still casts to its base.
    QStyleOptionApplicationListViewItem() { type = Type; }

    QString program;
    QString arguments;
    QString description;
    QString title;
    // Column and row start at -1 because 0 is a valid index.
    int column = -1;
    int row = -1;
    QIcon centeredIcon;
    bool updateAvailable = false;
    bool downloadable = false;
};

} // namespace qell
