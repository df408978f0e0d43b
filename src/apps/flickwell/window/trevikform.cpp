/*
 * Builds the main window's widgets and layouts in code. setupUi has the left panel, title bar and
 * bottom bar made first, joins them with the stacked pages into the central widget, and only then
 * fits the font and sets the tab order, which need the finished tree. Widgets are mostly made
 * without a parent and get one when their layout is put in place, so a widget left out of the
 * layouts would have no owner. Those that other classes drive are kept in members.
 */
#include "flickwell/window/trevikform.h"

#include "flickwell/theme/themehelper.h"
#include "flickwell/widgets/frame.h"
#include "styleapi/fonts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QMainWindow>
#include <QStyle>

namespace flickwell::Ui {
namespace {

// The panel is 280 high: margins of 6 and 8, a picture of 162, a gap of 6, a memory box of 55 and
// a shine of 3 make 240, which leaves 40 for the phone selector and the stretch. Its width of 178
// less two margins of 6 leaves 166, one more than the memory box needs.
constexpr QSize kPhonePanelSize(178, 280);
constexpr int kPhoneImageHeight = 162;
constexpr QSize kMemoryBoxSize(165, 55);
constexpr int kMemoryNameWidth = 80;
constexpr QSize kContextBoxSize(164, 59);
constexpr int kContextTextWidth = 140;
constexpr QSize kTasksBoxSize(164, 108);
constexpr QSize kScanBoxSize(164, 83);
// A box 164 wide has 146 left between margins of 10 and 8, so a bar of 125 leaves 21 for the
// cancel button beside it.
constexpr QSize kBarSize(125, 15);
constexpr QMargins kBoxMargins(10, 8, 8, 4);
constexpr int kTitleHeight = 51;
constexpr int kTitlePointSize = 12;
constexpr int kGap = 6;
constexpr int kLabelGap = 4;
constexpr int kShineHeight = 3;
constexpr int kBelowShine = 8;

// Gives the widget an object name, by which findChild and style sheets can reach it. The arguments
// go by copy, which suits the strings and enumerators passed here.
template<typename Widget, typename... Arguments>
Widget* make(const char* name, Arguments... arguments)
{
    auto* widget = new Widget(arguments...);
    widget->setObjectName(name);
    return widget;
}

/// A layout of that name on `widget`, or inside another layout when `widget` is null.
template<typename Layout>
Layout* layOut(const char* name, QWidget* widget, QMargins margins = {}, int spacing = 0)
{
    auto* layout = new Layout(widget);
    layout->setObjectName(name);
    // Set even when zero, since Qt would otherwise use the style's own margins and spacing.
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

/// A row of that name holding `widget` alone.
QHBoxLayout* wrap(const char* name, QWidget* widget, Qt::Alignment alignment = {})
{
    // An empty alignment lets the widget fill the row; with one it keeps its own size and is
    // placed.
    auto* row = layOut<QHBoxLayout>(name, nullptr);
    row->addWidget(widget, 0, alignment);
    return row;
}

/// A column of that name holding `layout` alone.
QVBoxLayout* wrapColumn(const char* name, QLayout* layout)
{
    auto* column = layOut<QVBoxLayout>(name, nullptr);
    column->addLayout(layout);
    return column;
}

/// Fills a grid of one column from the top down.
class GridColumn
{
public:
    explicit GridColumn(QGridLayout* grid)
        : m_grid(grid)
    {}

    // Each call takes the next row, spacers included, so the order of calls is the order from top
    // to bottom.
    void add(QWidget* widget, Qt::Alignment alignment = {})
    {
        m_grid->addWidget(widget, m_row++, 0, alignment);
    }
    void add(QLayout* layout) { m_grid->addLayout(layout, m_row++, 0); }
    void addSpacing(int height)
    {
        // The layout takes ownership of the spacer.
        m_grid->addItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed),
                        m_row++, 0);
    }
    /// Takes up the height left below the rows above it.
    void addStretch()
    {
        m_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
                        m_row++, 0);
    }

private:
    // Belongs to the widget that it lays out; a GridColumn lives only while a create method fills
    // it.
    QGridLayout* m_grid;
    int m_row = 0;
};

void setColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    // Works on a copy of the palette, so the roles set earlier stay as they were.
    QPalette colors = widget->palette();
    colors.setColor(role, color);
    widget->setPalette(colors);
}

void fill(QWidget* widget, const QColor& color)
{
    setColor(widget, QPalette::Window, color);
    // A plain child widget does not paint its background by itself; without this the color would
    // not be seen.
    widget->setAutoFillBackground(true);
}

QLabel* makeLabel(const char* name, const QString& text = {})
{
    auto* label = make<QLabel>(name, text);
    // File and phone names may contain markup characters, and Qt's automatic detection could take
    // them for rich text.
    label->setTextFormat(Qt::PlainText);
    // By the window's direction, whatever the script of a name in it.
    label->setAlignment(
        QStyle::visualAlignment(QApplication::layoutDirection(), label->alignment()));
    return label;
}

/// Is cut off where it would otherwise widen its box.
QLabel* makeStatusLabel(const char* name)
{
    QLabel* label = makeLabel(name);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

void dim(QWidget* label)
{
    setColor(label, QPalette::WindowText, CThemeHelper::color(CTheme::HeaderSectionText));
}

QWidget* makeBox(const char* name, QSize size)
{
    auto* box = make<QWidget>(name);
    box->setFixedSize(size);
    return box;
}

QWidget* makeRule(const char* name)
{
    auto* rule = make<QWidget>(name);
    rule->setFixedHeight(1);
    fill(rule, CThemeHelper::color(CTheme::TreeViewFrame, CTheme::Bottom));
    return rule;
}

void describe(QToolButton* button, int icon, const QString& text, const QString& toolTip = {})
{
    CThemeHelper::setButtonIcon(button, icon);
    button->setAutoRaise(true);
    button->setText(text);
    // Qt shows just the icon of a tool button by default, so the text serves as the tip when no
    // other is given.
    button->setToolTip(toolTip.isEmpty() ? text : toolTip);
}

CPanelButton* addPanelButton(QLayout* row, const char* name, int icon, const QString& text,
                             const QString& toolTip = {})
{
    auto* button = make<CPanelButton>(name);
    button->setButtonSize(CPanelButton::Large);
    describe(button, icon, text, toolTip);
    row->addWidget(button);
    return button;
}

QToolButton* makeCancelButton(const char* name, const QString& text)
{
    auto* button = make<QToolButton>(name);
    describe(button, CTheme::CancelTransferIcon, text);
    // Leaves 2 pixels on each side of the icon.
    button->setFixedSize(button->iconSize() + QSize(4, 4));
    return button;
}

QLayout* makeBarRow(const char* name, QProgressBar* bar, QToolButton* cancel)
{
    bar->setFixedSize(kBarSize);
    auto* row = layOut<QHBoxLayout>(name, nullptr);
    row->addWidget(bar);
    // The free space goes between the two, so the button sits at the far edge.
    row->addStretch();
    row->addWidget(cancel);
    return row;
}

} // namespace

void TrevikClass::setupUi(QMainWindow* window)
{
    // A name given by the caller is kept.
    if (window->objectName().isEmpty())
        window->setObjectName("TrevikClass");
    window->setFocusPolicy(Qt::ClickFocus);
    window->setAcceptDrops(true);

    // These three must run before the layouts below, which take leftPanel, frame and bottomBar
    // from their members.
    createLeftPanel();
    createTitleBar();
    createBottomBar();
    stackedWidget = make<QStackedWidget>("stackedWidget");

    auto* rightColumn = layOut<QVBoxLayout>("vboxLayout4", nullptr);
    rightColumn->addLayout(wrap("hboxLayout12", frame));
    auto* pages = layOut<QVBoxLayout>("vboxLayout5", nullptr);
    pages->addWidget(stackedWidget);
    // Only the pages have a stretch factor in this column, so they get the height that the title
    // and bottom bars leave.
    rightColumn->addLayout(pages, 1);
    rightColumn->addWidget(bottomBar);
    auto* columns = layOut<QHBoxLayout>("horizontalLayout", nullptr);
    columns->addWidget(leftPanel);
    columns->addLayout(rightColumn, 1);

    auto* central = make<QWidget>("centralWidget");
    // One pixel stays bare at the left, right and bottom, none at the top.
    layOut<QGridLayout>("gridLayout", central, {1, 0, 1, 1})->addLayout(columns, 0, 0);
    window->setCentralWidget(central);

    // Both come after setCentralWidget: Qt can order only widgets of one window, and the font is
    // changed on the buttons' parent, which the layouts have set by now.
    fitContextButtonFont();
    setTabOrder();
}

void TrevikClass::createLeftPanel()
{
    leftPanel = make<QWidget>("leftPanel");
    // On a small screen the column is cut off, not squeezed.
    leftPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);

    // Scripts that need larger type come with a larger application font.
    QFont small(styleapi::kWorldScriptFamily, QApplication::font().pointSize() == 10 ? 8 : 10);
    small.setStyleStrategy(QFont::PreferAntialias);
    // The children inherit it, and fitContextButtonFont starts from it. An application font of 10
    // points gives 8 here, any other 10.
    leftPanel->setFont(small);

    auto* column = layOut<QVBoxLayout>("vboxLayout", leftPanel, {}, 2);
    column->addWidget(createPhonePanel());
    column->addWidget(createStatusPanel(), 0, Qt::AlignHCenter);
    column->addStretch();
}

QWidget* TrevikClass::createPhonePanel()
{
    auto* panel = make<CFrame>("leftTopPanel");
    panel->setFixedSize(kPhonePanelSize);
    panel->setPanelMode(CFrame::Stretched);
    // The stretched mode is given one picture, in the middle place; the three piece mode in
    // createStatusPanel fills all three.
    panel->setPanelPixmaps({}, CThemeHelper::pixmap(CTheme::PhonePanel, CTheme::Background), {});

    comboBox_Phones = make<CComboBoxButton>("comboBox_Phones");
    phoneImage = make<CPhoneImage>("phoneImage");
    // PhoneSelection::setPhoneImage reads this as the minimum height and crops the phone's picture
    // to it.
    phoneImage->setFixedHeight(kPhoneImageHeight);
    // A wide picture must not widen the panel, so its size hint is ignored across.
    phoneImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    phoneImage->setDefaultPixmap(CThemeHelper::pixmap(CTheme::PhoneImage));
    phoneImage->setDefaultDisabledPixmap(
        CThemeHelper::pixmap(CTheme::PhoneImage, CTheme::Disabled));

    auto* column = layOut<QVBoxLayout>("vboxLayout1", panel, {kGap, kGap, kGap, kBelowShine});
    column->addLayout(wrap("hboxLayout", comboBox_Phones, Qt::AlignHCenter));
    column->addStretch();
    // A phone's own picture is cut off below, where it seems to go on behind the memory box.
    auto* picture = layOut<QVBoxLayout>("vboxLayout2", nullptr);
    picture->addWidget(phoneImage);
    auto* pictureRow = layOut<QHBoxLayout>("hboxLayout1", nullptr);
    pictureRow->addLayout(picture);
    column->addLayout(pictureRow);
    column->addSpacing(kGap);
    column->addWidget(createMemoryBox(), 0, Qt::AlignHCenter);
    column->addLayout(wrap("hboxLayout5", createShine()));
    return panel;
}

QWidget* TrevikClass::createMemoryBox()
{
    QWidget* box = makeBox("memoryBox", kMemoryBoxSize);
    GridColumn column(
        layOut<QGridLayout>("gridLayout1", box, {kBoxMargins.left(), 0, kBoxMargins.right(), 0}));
    // Makes one line of title and value and returns the value label, the part that is filled in
    // later.
    const auto addRow = [&column](const char* rowName, const char* titleName, const QString& title,
                                  const char* name) {
        QLabel* titleLabel = makeLabel(titleName, title);
        dim(titleLabel);
        // Where type is large, the title gives way, so that the value stays whole.
        titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLabel* value = makeLabel(name);
        auto* row = layOut<QHBoxLayout>(rowName, nullptr, {}, kLabelGap);
        row->addWidget(titleLabel, 1);
        row->addWidget(value);
        column.add(row);
        return value;
    };

    label_MemoryCard =
        addRow("hboxLayout2", "title_MemoryCard",
               QCoreApplication::translate("CSettingsDialog", "Memory"), "label_MemoryCard");
    // Of the 147 pixels inside the margins the value takes at most 80 and the gap 4, so at least
    // 63 stay for the title.
    label_MemoryCard->setMaximumWidth(kMemoryNameWidth);
    label_MemoryAvail = addRow("hboxLayout3", "title_label_MemoryAvail", tr("Available memory"),
                               "label_MemoryAvail");
    label_MemorySelectionSize = addRow("hboxLayout4", "title_MemorySelectionSize",
                                       tr("Selection size"), "label_MemorySelectionSize");
    return box;
}

QLabel* TrevikClass::createShine()
{
    labelimgbuttomshine = make<QLabel>("labelimgbuttomshine");
    labelimgbuttomshine->setMinimumSize(0, kShineHeight);
    // Only the height is fixed; the width is left to the row.
    labelimgbuttomshine->setMaximumSize(QWIDGETSIZE_MAX, kShineHeight);
    labelimgbuttomshine->setAlignment(Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter);
    return labelimgbuttomshine;
}

QWidget* TrevikClass::createStatusPanel()
{
    const auto piece = [](int place) {
        return CThemeHelper::pixmap(CTheme::StatusPanel, place | CTheme::Background);
    };
    auto* panel = make<CFrame>("leftBottomPanel");
    panel->setPanelMode(CFrame::ThreeVertical);
    panel->setPanelPixmaps(piece(CTheme::Top), piece(CTheme::Middle), piece(CTheme::Bottom));

    // Must come first, because it sets the ScanBox that is added below.
    createScanBox();
    GridColumn column(layOut<QGridLayout>("gridLayout2", panel, {0, kGap, 0, 0}));
    column.add(createContextBox());
    column.addSpacing(kGap);
    column.add(wrap("hboxLayout6", makeRule("label_imgSep2")));
    column.add(createTasksBox());
    column.add(ScanBox);
    // A hidden widget takes no room in the layout, and one hidden explicitly stays so when the
    // window is shown.
    ScanBox->hide();
    return panel;
}

QWidget* TrevikClass::createContextBox()
{
    auto* box = make<CFrame>("contextBox");
    box->setFixedSize(kContextBoxSize);
    box->setPanelMode(CFrame::Stretched);
    box->setPanelPixmaps({}, CThemeHelper::pixmap(CTheme::ViewSelector, CTheme::Background), {});

    auto* column = layOut<QVBoxLayout>("vboxLayout3", box);
    const auto addButton = [column](const char* name, const QString& text) {
        auto* button = make<CContextButton>(name);
        button->setText(text);
        // 59 divided by 3 is 19 in whole pixels, so the three buttons take 57 of the box's height.
        button->setFixedHeight(kContextBoxSize.height() / 3);
        column->addWidget(button);
        return button;
    };
    pushButtonMyCollection = addButton("pushButtonMyCollection", tr("My video collection"));
    pushButtonScanResults = addButton("pushButtonScanResults", tr("Scan results"));
    pushButtonTransfers = addButton("pushButtonTransfers", tr("Transfers"));
    return box;
}

QWidget* TrevikClass::createTasksBox()
{
    TaskLabel = make<CScrollLabel>("TaskLabel");
    TaskLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    dim(TaskLabel);
    TaskInfoLabel = makeStatusLabel("TaskInfoLabel");
    progressBar = make<CTaskProgressBar>("progressBar");
    toolButton_CancelTransfer =
        makeCancelButton("toolButton_CancelTransfer", tr("Cancel transfer"));
    // Starts without text; TransferStatusBox::UpdateTransfersCounter writes the count.
    transfersCounterLabel =
        make<CClickableLabel>("transfersCounterLabel", nullptr, CClickableLabel::WhiteLink);

    QWidget* box = makeBox("tasksBox", kTasksBoxSize);
    GridColumn column(layOut<QGridLayout>("gridLayout3", box, kBoxMargins, kGap));
    column.add(wrap("hboxLayout7", TaskLabel));
    column.add(wrap("hboxLayout8", TaskInfoLabel));
    column.add(makeBarRow("hboxLayout9", progressBar, toolButton_CancelTransfer));
    column.add(transfersCounterLabel);
    // Keeps the rows at the top when TransferStatusBox hides the bar, the button or the counter.
    column.addStretch();
    return box;
}

void TrevikClass::createScanBox()
{
    ScanLabel = makeStatusLabel("ScanLabel");
    dim(ScanLabel);
    ScanInfoLabel = makeStatusLabel("ScanInfoLabel");
    busyBar = make<CAnimatedScan>("busyBar");
    toolButton_CancelScan = makeCancelButton("toolButton_CancelScan", tr("Cancel scan"));

    ScanBox = makeBox("ScanBox", kScanBoxSize);
    // There is no margin above, so that the rule lies on the upper edge of the box and parts it
    // from the tasks box.
    GridColumn column(layOut<QGridLayout>("gridLayout4", ScanBox,
                                          {kBoxMargins.left(), 0, kBoxMargins.right(), 0}, kGap));
    column.add(makeRule("label_imgSep3"));
    column.add(ScanLabel);
    column.add(wrap("hboxLayout10", ScanInfoLabel));
    column.add(makeBarRow("hboxLayout11", busyBar, toolButton_CancelScan));
    column.addStretch();
}

void TrevikClass::createTitleBar()
{
    frame = make<QWidget>("frame");
    frame->setFixedHeight(kTitleHeight);
    fill(frame, CThemeHelper::color(CTheme::ViewTitleText, CTheme::Background));

    labelViewType = makeStatusLabel("labelViewType");
    // The size is fixed at 12 points while the family follows the application.
    labelViewType->setFont(QFont(QApplication::font().family(), kTitlePointSize));
    setColor(labelViewType, QPalette::WindowText, CThemeHelper::color(CTheme::ViewTitleText));

    auto* row = layOut<QHBoxLayout>("horizontalLayout_2", frame, {2 * kGap, 0, kGap, 0});
    // The stretch gives the title the free width and moves the two view buttons to the far end.
    row->addWidget(labelViewType, 1);
    toolButton_SingleView = addPanelButton(row, "toolButton_SingleView", CTheme::SingleViewIcon,
                                           tr("Video player mode"));
    toolButton_ListView =
        addPanelButton(row, "toolButton_ListView", CTheme::ListViewIcon, tr("List view"));
    for (CPanelButton* button : {toolButton_SingleView, toolButton_ListView}) {
        // Replaces the large size that addPanelButton gives.
        button->setButtonSize(CPanelButton::Medium);
        button->setCheckable(true);
    }
    // The window starts in the list view, with the other view out of reach until something enables
    // it.
    toolButton_SingleView->setEnabled(false);
    toolButton_ListView->setChecked(true);
}

void TrevikClass::createBottomBar()
{
    auto* navigation = layOut<QHBoxLayout>("hboxLayout14", nullptr);
    // In a layout from right to left, back points the other way, so the forward arrow is used.
    toolButton_Back = addPanelButton(
        navigation, "toolButton_Back",
        QApplication::isRightToLeft() ? CTheme::ForwardIcon : CTheme::BackIcon, tr("Back"));
    toolButton_Help = addPanelButton(navigation, "toolButton_Help", CTheme::HelpIcon, tr("Help"));

    widgetPlayerPanel = make<CPlayerPanel>("widgetPlayerPanel");
    // The panel is exactly as large as its background picture.
    widgetPlayerPanel->setFixedSize(
        CThemeHelper::pixmap(CTheme::PlayerPanel, CTheme::Background).size());

    auto* commands = layOut<QHBoxLayout>("hboxLayout16", nullptr);
    createCommandButtons(commands);

    auto* row = layOut<QHBoxLayout>("hboxLayout13", nullptr, {0, 2, 2 * kGap, 2});
    row->addLayout(wrapColumn("vboxLayout7", navigation));
    // The stretches on both sides keep the player between the navigation and the commands. They
    // share the free width, so the player is centered only when both groups are equally wide.
    row->addStretch();
    row->addLayout(wrapColumn("vboxLayout8", wrap("hboxLayout15", widgetPlayerPanel)));
    row->addStretch();
    row->addLayout(wrapColumn("vboxLayout9", commands));

    bottomBar = make<QWidget>("bottomBar");
    auto* bar = layOut<QVBoxLayout>("vboxLayout6", bottomBar);
    bar->addWidget(makeRule("bottomBorder"));
    bar->addLayout(row);
}

// All the command buttons share one row in the order of the calls; nothing here decides which of
// them are visible.
void TrevikClass::createCommandButtons(QLayout* row)
{
    toolButton_StartScan = addPanelButton(row, "toolButton_StartScan", CTheme::StartScanIcon,
                                          tr("Start scan"), tr("Scan PC for videos"));
    toolButton_StopScan =
        addPanelButton(row, "toolButton_StopScan", CTheme::StopScanIcon, tr("Stop scanning"));
    toolButton_Copy2MyCollectionFolder =
        addPanelButton(row, "toolButton_Copy2MyCollectionFolder", CTheme::Copy2MyCollectionIcon,
                       tr("Copy to My video collection"),
                       QObject::tr("Convert into mobile format and copy to My video collection"));
    toolButton_Copy2Phone =
        addPanelButton(row, "toolButton_Copy2Phone", CTheme::Copy2PhoneIcon, tr("Copy to phone"));
    toolButton_CancelSelectedTransfers =
        addPanelButton(row, "toolButton_CancelSelectedTransfers", CTheme::StopScanIcon,
                       tr("Cancel selected transfers"));
    toolButton_CancelAllTransfers =
        addPanelButton(row, "toolButton_CancelAllTransfers", CTheme::DeleteTasksIcon,
                       tr(" Cancel all transfers"), tr("Cancel all transfers"));
    toolButton_RemoveSelectedItems =
        addPanelButton(row, "toolButton_RemoveSelectedItems", CTheme::ClearIcon,
                       tr("Remove selected items from list"));
    toolButton_Open =
        addPanelButton(row, "toolButton_Open", CTheme::OpenVideoIcon, tr("Play video"));

    // These wait until something enables them; the other three, for starting a scan, cancelling
    // the selected transfers and removing items, start enabled.
    for (QWidget* button : {toolButton_StopScan, toolButton_Copy2MyCollectionFolder,
                            toolButton_Copy2Phone, toolButton_CancelAllTransfers, toolButton_Open})
        button->setEnabled(false);
}

void TrevikClass::fitContextButtonFont()
{
    QFont font = leftPanel->font();
    const QFontMetrics metrics(font);
    for (const QPushButton* button :
         {pushButtonMyCollection, pushButtonScanResults, pushButtonTransfers}) {
        // The first text wider than 140 pixels takes one point off the font of the whole box, so
        // that the three buttons stay alike, and ends the loop. A panel font of 8 points becomes
        // 7.
        if (metrics.horizontalAdvance(button->text()) > kContextTextWidth) {
            font.setPointSize(font.pointSize() - 1);
            button->parentWidget()->setFont(font);
            return;
        }
    }
}

void TrevikClass::setTabOrder()
{
    const QList<QWidget*> order = {toolButton_Back,
                                   toolButton_Help,
                                   toolButton_StartScan,
                                   toolButton_StopScan,
                                   toolButton_Copy2MyCollectionFolder,
                                   toolButton_Copy2Phone,
                                   toolButton_CancelSelectedTransfers,
                                   toolButton_CancelAllTransfers,
                                   toolButton_RemoveSelectedItems,
                                   toolButton_Open,
                                   comboBox_Phones,
                                   pushButtonMyCollection,
                                   pushButtonScanResults,
                                   pushButtonTransfers,
                                   toolButton_CancelTransfer,
                                   toolButton_CancelScan};
    // Links each widget to the one before it, 15 links for the 16 widgets, from the bottom bar
    // through the phone selector to the left panel's buttons.
    for (qsizetype index = 1; index < order.size(); ++index)
        QWidget::setTabOrder(order[index - 1], order[index]);
}

} // namespace flickwell::Ui
