/*
 * Builds the child widgets and nested layouts of a pane fixed at 156 by 233 pixels. setupUi makes
 * the outer layouts and then calls one helper each for the memory gauge, drop area, battery gauge
 * and transfer area; the helpers share the layout members, so their order decides both what
 * already exists and what stands where. Looks are mostly not set here but named in dynamic
 * properties for the style to read. The visible texts come last, in retranslateUi, once the
 * widgets they belong to exist.
 */
#include "harvane/phonepane/phoneselectorform.h"

#include "harvane/phonepane/phonecombobox.h"
#include "harvane/widgets/wordwrapbutton.h"
#include "styleapi/qell.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace harvane::Ui {

namespace {

// tr returns its source text when no translation is found, which is what the style needs here. A
// catalogue that did translate one of these names would change the property value and with it the
// look.
QString role(const char* name)
{
    return QellPhoneSelectorClass::tr(name, "Do not translate.");
}

// The layout takes ownership of the spacer. Width and height are only hints; the policies decide
// whether it may grow beyond them.
void addSpacer(QBoxLayout* layout, int width, int height, QSizePolicy::Policy horizontal,
               QSizePolicy::Policy vertical)
{
    layout->addItem(new QSpacerItem(width, height, horizontal, vertical));
}

// The layout is made without a parent and belongs to nothing until the caller adds it to another
// layout with addLayout.
template<typename Layout>
Layout* makeLayout(const char* name)
{
    auto* layout = new Layout;
    layout->setSpacing(0);
    layout->setObjectName(QLatin1String(name));
    return layout;
}

// A layout set directly on a widget takes its margins from the style unless told otherwise, while
// a nested one has none. That is why the margins are cleared here and not in makeLayout.
template<typename Layout>
Layout* makeLayoutOn(QWidget* widget, const char* name)
{
    auto* layout = new Layout(widget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setObjectName(QLatin1String(name));
    return layout;
}

// QFrame's own border is switched off, which leaves the look to the theme role; progressFrame
// turns a border on again afterwards.
QFrame* makeFrame(QWidget* parent, const char* name, const char* themeRole)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    frame->setProperty(qell::kThemeRole, role(themeRole));
    return frame;
}

QProgressBar* makeGauge(QWidget* parent, const char* name, const char* themeRole)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    // Does not last: the pane's constructor sets both gauges to 0 through hideAtStart.
    bar->setValue(24);
    bar->setTextVisible(false);
    bar->setOrientation(Qt::Vertical);
    bar->setProperty(qell::kThemeRole, role(themeRole));
    return bar;
}

// No text or picture is set, so what appears depends on how the style treats the role.
QLabel* makeIcon(QWidget* parent, const char* name, const char* themeRole)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setProperty(qell::kThemeRole, role(themeRole));
    return label;
}

} // namespace

// Expects a widget without a layout, since Qt refuses to install a second one. The helpers append
// to hboxLayout1, so it must exist before they are called, and the order of the calls is the order
// from left to right.
void QellPhoneSelectorClass::setupUi(QWidget* pane)
{
    if (pane->objectName().isEmpty())
        pane->setObjectName(u"QellPhoneSelectorClass"_qs);
    pane->resize(156, 233);
    pane->setMinimumSize(156, 233);
    pane->setMaximumSize(156, 233);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A new QSizePolicy starts without the height-for-width flag, so the pane's own setting is
    // carried over before its policy is replaced.
    policy.setHeightForWidth(pane->sizePolicy().hasHeightForWidth());
    pane->setSizePolicy(policy);
    pane->setProperty(qell::kThemeRole, role("phoneSelector"));
    // Stored as text and not as a bool, so code that changes it should keep to text for the style
    // to compare.
    pane->setProperty("glowing", role("false"));

    gridLayout = new QGridLayout(pane);
    gridLayout->setSpacing(0);
    // Leaves 156 - 4 - 4 = 148 pixels of width and 233 - 4 = 229 of height for the content.
    gridLayout->setContentsMargins(4, 0, 4, 4);
    gridLayout->setObjectName(u"gridLayout"_qs);
    vboxLayout = makeLayout<QVBoxLayout>("vboxLayout");
    addSpacer(vboxLayout, 146, 9, QSizePolicy::Minimum, QSizePolicy::Fixed);

    hboxLayout = makeLayout<QHBoxLayout>("hboxLayout");
    // This spacer and its twin after the combo box grow equally and keep the box centred.
    addSpacer(hboxLayout, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    phoneSelector = new QellPhoneComboBox(pane);
    phoneSelector->setObjectName(u"phoneSelector"_qs);
    // The box measures its entries once, when first shown; phones added later do not widen it.
    phoneSelector->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    phoneSelector->setProperty(qell::kThemeRole, role("genericControl"));
    phoneSelector->setProperty("specific", role("phonecombo"));
    hboxLayout->addWidget(phoneSelector);
    addSpacer(hboxLayout, 16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    vboxLayout->addLayout(hboxLayout);
    addSpacer(vboxLayout, 136, 25, QSizePolicy::Minimum, QSizePolicy::Fixed);

    hboxLayout1 = makeLayout<QHBoxLayout>("hboxLayout1");
    // The four fixed gaps of this row take 3 + 5 + 5 + 3 = 16 of the 148 pixels, leaving 132 for
    // the two gauges and the drop area.
    addSpacer(hboxLayout1, 3, 92, QSizePolicy::Fixed, QSizePolicy::Minimum);
    setupMemoryGauge(pane);
    addSpacer(hboxLayout1, 5, 92, QSizePolicy::Fixed, QSizePolicy::Minimum);
    setupDropArea(pane);
    addSpacer(hboxLayout1, 5, 92, QSizePolicy::Fixed, QSizePolicy::Minimum);
    setupBatteryGauge(pane);
    addSpacer(hboxLayout1, 3, 92, QSizePolicy::Fixed, QSizePolicy::Minimum);
    vboxLayout->addLayout(hboxLayout1);
    // The expanding spacer takes up spare height and so pushes the transfer area to the bottom.
    addSpacer(vboxLayout, 146, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);

    setupTransferArea(pane);
    // setupTransferArea fills vboxLayout5 but does not add it anywhere, unlike the other helpers,
    // which add their own column.
    vboxLayout->addLayout(vboxLayout5);
    gridLayout->addLayout(vboxLayout, 0, 0, 1, 1);
    retranslateUi(pane);
}

void QellPhoneSelectorClass::setupMemoryGauge(QWidget* pane)
{
    vboxLayout1 = makeLayout<QVBoxLayout>("vboxLayout1");
    vboxLayout1->setSizeConstraint(QLayout::SetFixedSize);
    memoryFrame = makeFrame(pane, "memoryFrame", "phoneSelector.memoryFrame");
    gridLayout1 = makeLayoutOn<QGridLayout>(memoryFrame, "gridLayout1");
    memoryProgress = makeGauge(memoryFrame, "memoryProgress", "phoneSelector.memoryProgress");
    gridLayout1->addWidget(memoryProgress, 0, 0, 1, 1);
    vboxLayout1->addWidget(memoryFrame);
    memoryLabel = makeIcon(pane, "memoryLabel", "phoneSelector.memoryIcon");
    vboxLayout1->addWidget(memoryLabel);
    // Hidden widgets take no room in a layout, so this spacer keeps the column 9 pixels wide while
    // the gauge is hidden.
    addSpacer(vboxLayout1, 9, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    hboxLayout1->addLayout(vboxLayout1);
}

// The connect button and the drop frame share one column. A hidden widget gives up its room, so
// whichever is shown fills the place; at the start that is the button, as hideAtStart hides the
// frame.
void QellPhoneSelectorClass::setupDropArea(QWidget* pane)
{
    hboxLayout2 = makeLayout<QHBoxLayout>("hboxLayout2");
    vboxLayout2 = makeLayout<QVBoxLayout>("vboxLayout2");
    addSpacer(vboxLayout2, 40, 5, QSizePolicy::Expanding, QSizePolicy::Minimum);

    connectMobileButton = new WordWrapButton(pane);
    connectMobileButton->setObjectName(u"connectMobileButton"_qs);
    connectMobileButton->setMinimumSize(0, 50);
    connectMobileButton->setProperty(qell::kThemeRole, role("phoneSelector.connectMobileButton"));
    vboxLayout2->addWidget(connectMobileButton);

    dragdropFrame = makeFrame(pane, "dragdropFrame", "phoneSelector.dragdropFrame");
    dragdropFrame->setLineWidth(0);
    dragdropFrame->setProperty("mode", role("harvane"));
    vboxLayout3 = makeLayoutOn<QVBoxLayout>(dragdropFrame, "vboxLayout3");
    hboxLayout3 = makeLayout<QHBoxLayout>("hboxLayout3");
    // Pushes the small button to the right edge. Together they need 93 + 15 = 108 pixels, which
    // leaves 24 of the row's 132 for the two gauge columns.
    addSpacer(hboxLayout3, 93, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    dragdropButton = new QPushButton(dragdropFrame);
    dragdropButton->setObjectName(u"dragdropButton"_qs);
    dragdropButton->setMinimumSize(15, 15);
    dragdropButton->setMaximumSize(15, 15);
    dragdropButton->setProperty(qell::kThemeRole, role("phoneSelector.dragdropButton"));
    hboxLayout3->addWidget(dragdropButton);
    vboxLayout3->addLayout(hboxLayout3);
    dragdropLabel = new QLabel(dragdropFrame);
    dragdropLabel->setObjectName(u"dragdropLabel"_qs);
    dragdropLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    dragdropLabel->setAlignment(Qt::AlignCenter);
    // Plain text shows angle brackets as they are and still breaks the line at the newline in the
    // translated text.
    dragdropLabel->setTextFormat(Qt::PlainText);
    dragdropLabel->setProperty(qell::kThemeRole, role("phoneSelector.dragdropLabel"));
    // Dynamic properties are not inherited by children, so the frame and the label each carry the
    // mode, and a switch has to set it on both.
    dragdropLabel->setProperty("mode", role("harvane"));
    vboxLayout3->addWidget(dragdropLabel);
    vboxLayout2->addWidget(dragdropFrame);

    hboxLayout2->addLayout(vboxLayout2);
    hboxLayout1->addLayout(hboxLayout2);
}

// Mirrors the memory gauge on the right side of the row.
void QellPhoneSelectorClass::setupBatteryGauge(QWidget* pane)
{
    vboxLayout4 = makeLayout<QVBoxLayout>("vboxLayout4");
    vboxLayout4->setSizeConstraint(QLayout::SetFixedSize);
    batteryFrame = makeFrame(pane, "batteryFrame", "phoneSelector.batteryFrame");
    gridLayout2 = makeLayoutOn<QGridLayout>(batteryFrame, "gridLayout2");
    batteryProgress = makeGauge(batteryFrame, "batteryProgress", "phoneSelector.batteryProgress");
    gridLayout2->addWidget(batteryProgress, 0, 0, 1, 1);
    vboxLayout4->addWidget(batteryFrame);
    batteryLabel = makeIcon(pane, "batteryLabel", "phoneSelector.batteryIcon");
    // Unlike the memory icon, this one starts in the disabled state and is drawn that way until it
    // is enabled.
    batteryLabel->setEnabled(false);
    vboxLayout4->addWidget(batteryLabel);
    addSpacer(vboxLayout4, 9, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    hboxLayout1->addLayout(vboxLayout4);
}

void QellPhoneSelectorClass::setupTransferArea(QWidget* pane)
{
    vboxLayout5 = makeLayout<QVBoxLayout>("vboxLayout5");
    transferLabel = new QLabel(pane);
    transferLabel->setObjectName(u"transferLabel"_qs);
    // The white text comes from a style sheet here, not from a theme role, so a change of theme
    // does not reach it.
    transferLabel->setStyleSheet(u"color: white;"_qs);
    transferLabel->setAlignment(Qt::AlignCenter);
    transferLabel->setWordWrap(true);
    transferLabel->setTextFormat(Qt::PlainText);
    vboxLayout5->addWidget(transferLabel);

    progressFrame = makeFrame(pane, "progressFrame", "phoneSelector.progressFrame");
    progressFrame->setLayoutDirection(Qt::LeftToRight);
    progressFrame->setFrameShape(QFrame::StyledPanel);
    progressFrame->setFrameShadow(QFrame::Raised);
    hboxLayout4 = makeLayoutOn<QHBoxLayout>(progressFrame, "hboxLayout4");
    addSpacer(hboxLayout4, 5, 20, QSizePolicy::Preferred, QSizePolicy::Minimum);
    transferProgressBar = new QProgressBar(progressFrame);
    transferProgressBar->setObjectName(u"transferProgressBar"_qs);
    transferProgressBar->setLayoutDirection(Qt::LeftToRight);
    // Replaced by 0 in the pane's initialize; until then the bar is hidden.
    transferProgressBar->setValue(24);
    transferProgressBar->setAlignment(Qt::AlignCenter);
    transferProgressBar->setOrientation(Qt::Horizontal);
    // Has no effect while the bar is horizontal, because Qt uses the text direction for vertical
    // bars only.
    transferProgressBar->setTextDirection(QProgressBar::TopToBottom);
    transferProgressBar->setProperty(qell::kThemeRole, role("genericControl"));
    transferProgressBar->setProperty("progressType", role("normal"));
    hboxLayout4->addWidget(transferProgressBar);
    addSpacer(hboxLayout4, 5, 20, QSizePolicy::Preferred, QSizePolicy::Minimum);
    vboxLayout5->addWidget(progressFrame);

    addSpacer(vboxLayout5, 134, 2, QSizePolicy::Minimum, QSizePolicy::Minimum);
    hboxLayout5 = makeLayout<QHBoxLayout>("hboxLayout5");
    vboxLayout5->addLayout(hboxLayout5);
    addSpacer(vboxLayout5, 134, 1, QSizePolicy::Minimum, QSizePolicy::Fixed);
    hboxLayout6 = makeLayout<QHBoxLayout>("hboxLayout6");
    addSpacer(hboxLayout6, 21, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    cancelButton = new QPushButton(pane);
    cancelButton->setObjectName(u"cancelButton"_qs);
    cancelButton->setProperty(qell::kThemeRole, role("phoneSelector.cancelButton"));
    hboxLayout6->addWidget(cancelButton);
    addSpacer(hboxLayout6, 0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    vboxLayout5->addLayout(hboxLayout6);
}

// Running it again overwrites texts set since, such as the shortened button text from the pane's
// constructor, and does not renew the copy of the drop label's text that the pane keeps.
void QellPhoneSelectorClass::retranslateUi(QWidget* pane)
{
    pane->setWindowTitle(tr("QellPhoneSelector"));
    connectMobileButton->setWrappedText(tr("[Click here to\nconnect a phone]"));
    dragdropLabel->setText(tr("[Drag'n'Drop\ncontent here]"));
    transferLabel->setText(tr("[Transfer in progress]"));
    cancelButton->setText(tr("[Cancel]"));
}

} // namespace harvane::Ui
