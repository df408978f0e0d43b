#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPixmap>

namespace flickwell {

/// The skin: pictures, animations, colours and paint modes, each filed under an element and an
/// exact mask of states. Ask for them through CThemeHelper.
class CTheme : public QObject
{
    Q_OBJECT

public:
    enum Element {
        NoElement,
        HeaderSection,
        HeaderSectionText,
        HeaderSectionArrow,
        HeaderDivider,
        ComboBoxButton,
        ComboBoxButtonText,
        ScrollBarBackground,
        ScrollBarUpButton,
        ScrollBarDownButton,
        ScrollBarSlider,
        SizeGrip,
        MenuItem,
        Menu,
        MenuItemText,
        MenuItemSeparator,
        MenuItemArrow,
        MenuBarItem,
        MenuBarItemText,
        CheckBox,
        RadioButton,
        ToolTip,
        Dialog,
        DialogBottomPanel,
        DialogSecondaryBumper,
        ProgressBar,
        StepBar,
        BusyBar,
        PanelButton,
        Slider,
        SliderIndicator,
        TreeViewFrame,
        TreeViewItem,
        TreeViewItemGroup,
        TreeViewItemGroupArrow,
        MainWindow,
        MainWindowLeftPanel,
        MainWindowViewLabel,
        PhonePanel,
        StatusPanel,
        ViewSelector,
        ViewSelectorButton,
        PlayerPanel,
        SettingsDialog,
        AboutDialog,
        WarningDialog,
        SingleDialog,
        ImportDialog,
        SplashScreen,
        PhoneImage,
        ViewTitleText,
        AboutDialogPanel,
        AboutDialogLogo,
        AboutDialogAppIcon,
        CloseIcon,
        CloseAloneIcon,
        MinimizeIcon,
        MaximizeIcon,
        RestoreIcon,
        ApplicationIcon,
        OkIcon,
        CancelIcon,
        HelpIcon,
        BackIcon,
        ForwardIcon,
        FileBrowserIcon,
        NewFolderIcon,
        ConversionTypeIcon,
        AssociationsIcon,
        MemoryIcon,
        FoldersIcon,
        DownloadsIcon,
        HistoryIcon,
        FolderUpIcon,
        AddIcon,
        ListIcon,
        ThumbnailIcon,
        Player,
        PlayIcon,
        PauseIcon,
        SoundIcon,
        SoundMutedIcon,
        UsbIcon,
        BluetoothIcon,
        SerialIcon,
        StartScanIcon,
        StopScanIcon,
        DeleteTasksIcon,
        Copy2MyCollectionIcon,
        Copy2PhoneIcon,
        OpenVideoIcon,
        ClearIcon,
        LaunchWebsiteIcon,
        SingleViewIcon,
        ListViewIcon,
        PCRemoveIcon,
        PCCopyIcon,
        PCCopyNewIcon,
        PCRemoveNewIcon,
        PhoneRemoveIcon,
        PhoneCopyIcon,
        PhoneCopyNewIcon,
        PhoneRemoveNewIcon,
        CancelTransferIcon,
    };
    Q_ENUM(Element)

    enum State {
        None = 0,
        Enabled = 0x1,
        Disabled = 0x2,
        Background = 0x4,
        Foreground = 0x8,
        Down = 0x10,
        Up = 0x20,
        RollOver = 0x40,
        Alternate = 0x80,
        Highlighted = 0x100,
        Checked = 0x200,
        Selected = 0x400,
        UnChecked = 0x800,
        Top = 0x1000,
        Bottom = 0x2000,
        Middle = 0x4000,
        Vertical = 0x8000,
        Left = 0x10000,
        Right = 0x20000,
        Center = 0x40000,
        Horizontal = 0x80000,
        ToUp = 0x100000,
        ToDown = 0x200000,
        ToLeft = 0x400000,
        ToRight = 0x800000,
        Small = 0x1000000,
        Medium = 0x2000000,
        Large = 0x4000000,
        Toggle = 0x8000000,
        Focused = 0x10000000,
        RtL = 0x20000000,
    };
    Q_ENUM(State)

    enum PaintMode { NoPaintMode, Fixed, Flexible, Scaled };
    Q_ENUM(PaintMode)

    struct PaintModes
    {
        int horizontal = NoPaintMode;
        int vertical = NoPaintMode;

        bool operator==(const PaintModes&) const = default;
    };

    CTheme(const QString& path, const QString& imagePrefix);

    /// Reads a description, putting the prefix before each image's location. What comes before a
    /// fault in it is kept.
    void load(const QString& path, const QString& imagePrefix);

    void addImage(const QString& path, int element, int state);
    void addRotatedImage(const QString& path, int element, int state, int degrees);
    void addMirroredImage(const QString& path, int element, int state, bool horizontally,
                          bool vertically);
    void addAnimationFrame(const QString& path, int element, int state);
    void setColor(const QColor& color, int element, int state);
    void setPaintModes(PaintModes modes, int element, int state);

private:
    friend class CThemeHelper;

    template<typename Value>
    using Table = QHash<std::pair<int, int>, Value>;

    Table<QPixmap> m_images;
    Table<QList<QPixmap>> m_animations;
    Table<QColor> m_colors;
    Table<PaintModes> m_paintModes;
};

} // namespace flickwell
