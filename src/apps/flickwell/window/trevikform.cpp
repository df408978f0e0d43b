#include "flickwell/window/trevikform.h"

#include "flickwell/theme/themehelper.h"
#include "flickwell/widgets/frame.h"
#include "styleapi/fonts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMainWindow>
#include <QStyle>

namespace flickwell::Ui {
namespace {

constexpr QSize kPhonePanelSize(178, 280);
constexpr int kPhoneImageHeight = 162;
constexpr QSize kMemoryBoxSize(165, 55);
constexpr int kMemoryNameWidth = 80;
constexpr QSize kContextBoxSize(164, 59);
constexpr int kContextTextWidth = 140;
constexpr QSize kTasksBoxSize(164, 108);
constexpr QSize kScanBoxSize(164, 83);
constexpr QSize kBarSize(125, 15);
constexpr QMargins kBoxMargins(10, 8, 8, 4);
constexpr int kTitleHeight = 51;
constexpr int kTitlePointSize = 12;
constexpr int kGap = 6;
constexpr int kLabelGap = 4;

template<typename Widget, typename... Arguments>
Widget* make(const char* name, Arguments... arguments)
{
    auto* widget = new Widget(arguments...);
    widget->setObjectName(name);
    return widget;
}

template<typename Layout>
Layout* layOut(QWidget* widget, QMargins margins = {}, int spacing = 0)
{
    auto* layout = new Layout(widget);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

void setColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette colors = widget->palette();
    colors.setColor(role, color);
    widget->setPalette(colors);
}

void fill(QWidget* widget, const QColor& color)
{
    setColor(widget, QPalette::Window, color);
    widget->setAutoFillBackground(true);
}

QLabel* makeLabel(const char* name, const QString& text = {})
{
    auto* label = make<QLabel>(name, text);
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
    button->setFixedSize(button->iconSize() + QSize(4, 4));
    return button;
}

QLayout* makeBarRow(QProgressBar* bar, QToolButton* cancel)
{
    bar->setFixedSize(kBarSize);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(bar);
    row->addStretch();
    row->addWidget(cancel);
    return row;
}

} // namespace

void TrevikClass::setupUi(QMainWindow* window)
{
    if (window->objectName().isEmpty())
        window->setObjectName("TrevikClass");
    window->setFocusPolicy(Qt::ClickFocus);
    window->setAcceptDrops(true);

    createLeftPanel();
    createTitleBar();
    createBottomBar();
    stackedWidget = make<QStackedWidget>("stackedWidget");

    auto* central = make<QWidget>("centralWidget");
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(frame);
    rightColumn->addWidget(stackedWidget, 1);
    rightColumn->addWidget(bottomBar);
    auto* columns = layOut<QHBoxLayout>(central, {1, 0, 1, 1});
    columns->addWidget(leftPanel);
    columns->addLayout(rightColumn, 1);
    window->setCentralWidget(central);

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
    leftPanel->setFont(small);

    auto* column = layOut<QVBoxLayout>(leftPanel, {}, 2);
    column->addWidget(createPhonePanel());
    column->addWidget(createStatusPanel(), 0, Qt::AlignHCenter);
    column->addStretch();
}

QWidget* TrevikClass::createPhonePanel()
{
    auto* panel = make<CFrame>("leftTopPanel");
    panel->setFixedSize(kPhonePanelSize);
    panel->setPanelMode(CFrame::Stretched);
    panel->setPanelPixmaps({}, CThemeHelper::pixmap(CTheme::PhonePanel, CTheme::Background), {});

    comboBox_Phones = make<CComboBoxButton>("comboBox_Phones");
    phoneImage = make<CPhoneImage>("phoneImage");
    phoneImage->setFixedHeight(kPhoneImageHeight);
    phoneImage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    phoneImage->setDefaultPixmap(CThemeHelper::pixmap(CTheme::PhoneImage));
    phoneImage->setDefaultDisabledPixmap(
        CThemeHelper::pixmap(CTheme::PhoneImage, CTheme::Disabled));

    auto* column = layOut<QVBoxLayout>(panel, {kGap, kGap, kGap, 11});
    column->addWidget(comboBox_Phones, 0, Qt::AlignHCenter);
    column->addStretch();
    // A phone's own picture is cut off below, where it seems to go on behind the memory box.
    column->addWidget(phoneImage);
    column->addSpacing(kGap);
    column->addWidget(createMemoryBox(), 0, Qt::AlignHCenter);
    return panel;
}

QWidget* TrevikClass::createMemoryBox()
{
    QWidget* box = makeBox("memoryBox", kMemoryBoxSize);
    auto* column = layOut<QVBoxLayout>(box, {kBoxMargins.left(), 0, kBoxMargins.right(), 0});
    const auto addRow = [column](const char* titleName, const QString& title, const char* name) {
        QLabel* titleLabel = makeLabel(titleName, title);
        dim(titleLabel);
        // Where type is large, the title gives way, so that the value stays whole.
        titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QLabel* value = makeLabel(name);
        auto* row = new QHBoxLayout;
        row->setSpacing(kLabelGap);
        row->addWidget(titleLabel, 1);
        row->addWidget(value);
        column->addLayout(row);
        return value;
    };

    label_MemoryCard =
        addRow("title_MemoryCard", QCoreApplication::translate("CSettingsDialog", "Memory"),
               "label_MemoryCard");
    label_MemoryCard->setMaximumWidth(kMemoryNameWidth);
    label_MemoryAvail =
        addRow("title_label_MemoryAvail", tr("Available memory"), "label_MemoryAvail");
    label_MemorySelectionSize =
        addRow("title_MemorySelectionSize", tr("Selection size"), "label_MemorySelectionSize");
    return box;
}

QWidget* TrevikClass::createStatusPanel()
{
    const auto piece = [](int place) {
        return CThemeHelper::pixmap(CTheme::StatusPanel, place | CTheme::Background);
    };
    auto* panel = make<CFrame>("leftBottomPanel");
    panel->setPanelMode(CFrame::ThreeVertical);
    panel->setPanelPixmaps(piece(CTheme::Top), piece(CTheme::Middle), piece(CTheme::Bottom));

    createScanBox();
    auto* column = layOut<QVBoxLayout>(panel, {0, kGap, 0, 0});
    column->addWidget(createContextBox());
    column->addSpacing(kGap);
    column->addWidget(makeRule("label_imgSep2"));
    column->addWidget(createTasksBox());
    column->addWidget(ScanBox);
    ScanBox->hide();
    return panel;
}

QWidget* TrevikClass::createContextBox()
{
    auto* box = make<CFrame>("contextBox");
    box->setFixedSize(kContextBoxSize);
    box->setPanelMode(CFrame::Stretched);
    box->setPanelPixmaps({}, CThemeHelper::pixmap(CTheme::ViewSelector, CTheme::Background), {});

    auto* column = layOut<QVBoxLayout>(box);
    const auto addButton = [column](const char* name, const QString& text) {
        auto* button = make<CContextButton>(name);
        button->setText(text);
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
    transfersCounterLabel =
        make<CClickableLabel>("transfersCounterLabel", nullptr, CClickableLabel::WhiteLink);

    QWidget* box = makeBox("tasksBox", kTasksBoxSize);
    auto* column = layOut<QVBoxLayout>(box, kBoxMargins, kGap);
    column->addWidget(TaskLabel);
    column->addWidget(TaskInfoLabel);
    column->addLayout(makeBarRow(progressBar, toolButton_CancelTransfer));
    column->addWidget(transfersCounterLabel);
    column->addStretch();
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
    auto* column =
        layOut<QVBoxLayout>(ScanBox, {kBoxMargins.left(), 0, kBoxMargins.right(), 0}, kGap);
    column->addWidget(makeRule("label_imgSep3"));
    column->addWidget(ScanLabel);
    column->addWidget(ScanInfoLabel);
    column->addLayout(makeBarRow(busyBar, toolButton_CancelScan));
    column->addStretch();
}

void TrevikClass::createTitleBar()
{
    frame = make<QWidget>("frame");
    frame->setFixedHeight(kTitleHeight);
    fill(frame, CThemeHelper::color(CTheme::ViewTitleText, CTheme::Background));

    labelViewType = makeStatusLabel("labelViewType");
    labelViewType->setFont(QFont(QApplication::font().family(), kTitlePointSize));
    setColor(labelViewType, QPalette::WindowText, CThemeHelper::color(CTheme::ViewTitleText));

    auto* row = layOut<QHBoxLayout>(frame, {2 * kGap, 0, kGap, 0});
    row->addWidget(labelViewType, 1);
    toolButton_SingleView = addPanelButton(row, "toolButton_SingleView", CTheme::SingleViewIcon,
                                           tr("Video player mode"));
    toolButton_ListView =
        addPanelButton(row, "toolButton_ListView", CTheme::ListViewIcon, tr("List view"));
    for (CPanelButton* button : {toolButton_SingleView, toolButton_ListView}) {
        button->setButtonSize(CPanelButton::Medium);
        button->setCheckable(true);
    }
    toolButton_SingleView->setEnabled(false);
    toolButton_ListView->setChecked(true);
}

void TrevikClass::createBottomBar()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 2, 2 * kGap, 2);
    toolButton_Back = addPanelButton(
        row, "toolButton_Back",
        QApplication::isRightToLeft() ? CTheme::ForwardIcon : CTheme::BackIcon, tr("Back"));
    toolButton_Help = addPanelButton(row, "toolButton_Help", CTheme::HelpIcon, tr("Help"));

    widgetPlayerPanel = make<CPlayerPanel>("widgetPlayerPanel");
    widgetPlayerPanel->setFixedSize(
        CThemeHelper::pixmap(CTheme::PlayerPanel, CTheme::Background).size());
    row->addStretch();
    row->addWidget(widgetPlayerPanel);
    row->addStretch();
    createCommandButtons(row);

    bottomBar = make<QWidget>("bottomBar");
    auto* column = layOut<QVBoxLayout>(bottomBar);
    column->addWidget(makeRule("bottomBorder"));
    column->addLayout(row);
}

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
    for (qsizetype index = 1; index < order.size(); ++index)
        QWidget::setTabOrder(order[index - 1], order[index]);
}

} // namespace flickwell::Ui
