/*
 * Builds a frameless wizard dialog from four stacked parts: a tool bar with the step progress, a
 * heading, a slider that holds the current page, and a row of buttons. The constructor creates
 * these parts, and the other methods mostly pass values on to them. Clicks go through onClicked
 * and leave as signals, while hovering and tool tips pass through eventFilter, which is installed
 * on the buttons. m_buttons holds just the buttons that were asked for, so code that looks one up
 * has to expect null.
 */
#include "corbane/wizard/commonwizarddialog.h"

#include "corbane/services/texts.h"
#include "corbane/wizard/stepprogressbar.h"
#include "platform/widgets/windowplacement.h"
#include "styleapi/corvix.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kSlidingTimeMs = 500;
constexpr int kInitialStepCount = 4;
constexpr int kToolBarSpacing = 8;
constexpr int kToolBarMargin = 6;
constexpr int kHeadingIndent = 30;
constexpr int kHeadingHeight = 55;
constexpr int kButtonSpacing = 6;
constexpr int kButtonRowMargin = 10;
constexpr QSize kButtonSize(40, 30);

// The panel has no parent yet; it gets one when the caller's result is added to the dialog's
// layout. The role is a dynamic property that a style can read.
QFrame* createPanel(const QString& role)
{
    auto* panel = new QFrame;
    panel->setFrameStyle(QFrame::StyledPanel);
    panel->setProperty(corvix::kThemeRole, role);
    return panel;
}

// Constructing the layout with the frame installs it there, so the frame owns it and becomes the
// parent of the widgets added to it.
QHBoxLayout* createRow(QWidget* frame, int spacing, int margin)
{
    auto* row = new QHBoxLayout(frame);
    row->setSpacing(spacing);
    row->setContentsMargins(margin, margin, margin, margin);
    return row;
}

} // namespace

CCommonWizardDialog::CCommonWizardDialog(WizardButtons buttons, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Registering the type by name lets queued connections carry it as a signal argument.
    qRegisterMetaType<WizardButton>("WizardButton");
    setContextMenuPolicy(Qt::NoContextMenu);
    setWindowIcon(QApplication::windowIcon());

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(createToolBar());
    column->addWidget(createHeading());
    column->addWidget(createPageFrame());
    column->addWidget(createButtonRow(buttons));

    // Next answers the Enter key, provided the caller asked for that button.
    if (QPushButton* next = wizardButton(Next))
        next->setDefault(true);
    // Has to follow the creation of the tool bar and the page frame, since it uses both the step
    // bar and the slider.
    setSlidingTime(kSlidingTimeMs);
    platform::centreOverOwnerWhenShown(*this);
}

// A deleted widget leaves its parent's list of children, so the base class does not delete the
// slider a second time.
CCommonWizardDialog::~CCommonWizardDialog()
{
    // The pages go back while this dialog, which may be their previous parent, is still whole.
    delete m_slider;
}

QWidget* CCommonWizardDialog::createToolBar()
{
    m_stepLabel = new QLabel;
    m_stepLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_stepLabel->setProperty(corvix::kThemeRole, QStringLiteral("label.stepProgressBar"));

    m_stepBar = new CStepProgressBar;
    m_stepBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_stepBar->setAlignment(Qt::AlignRight);
    m_stepBar->setTextVisible(false);
    // The bar starts at step 1 of a range up to 4, without animation, until setProgressbarSteps or
    // the step slots supply other values.
    m_stepBar->setStepRange(0, kInitialStepCount);
    m_stepBar->setStep(1, false);
    m_stepBar->setProperty(corvix::kThemeRole, QStringLiteral("progressbar.step"));

    QFrame* panel = createPanel(QStringLiteral("dialog.frame.toolbar"));
    QHBoxLayout* row = createRow(panel, kToolBarSpacing, kToolBarMargin);
    row->addWidget(m_stepLabel);
    row->addWidget(m_stepBar);
    return panel;
}

QWidget* CCommonWizardDialog::createHeading()
{
    m_headingLabel = new QLabel;
    m_headingLabel->setMinimumHeight(kHeadingHeight);
    m_headingLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_headingLabel->setProperty(corvix::kThemeRole, QStringLiteral("wizardDialog.label.header"));

    auto* frame = new QFrame;
    QHBoxLayout* row = createRow(frame, 0, 0);
    row->addSpacing(kHeadingIndent);
    row->addWidget(m_headingLabel);
    return frame;
}

QWidget* CCommonWizardDialog::createPageFrame()
{
    m_slider = new CSliderWidget;
    m_slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_slider, &CSliderWidget::slideBegin, this, &CCommonWizardDialog::slideBegin);
    connect(m_slider, &CSliderWidget::slideComplete, this, &CCommonWizardDialog::slideComplete);

    auto* frame = new QFrame;
    // No spacing and no margins, so the page reaches the edges of the frame.
    createRow(frame, 0, 0)->addWidget(m_slider);
    return frame;
}

/// The buttons are made from left to right, which is also their tab order.
QWidget* CCommonWizardDialog::createButtonRow(WizardButtons buttons)
{
    QFrame* panel = createPanel(QStringLiteral("dialog.frame.bottom"));
    QHBoxLayout* row = createRow(panel, kButtonSpacing, kButtonRowMargin);
    // The stretch after Help takes up the free width, which keeps Help at the left and pushes the
    // other buttons to the right.
    if (buttons.testFlag(Help)) {
        addButton(Help, "Help", row);
        row->addStretch();
    }
    if (buttons.testFlag(Back))
        addButton(Back, "Back", row);
    if (buttons.testFlag(Next))
        addButton(Next, "Next", row);
    if (buttons.testFlag(Cancel))
        addButton(Cancel, "Cancel", row);
    return panel;
}

void CCommonWizardDialog::addButton(WizardButton id, const char* text, QBoxLayout* row)
{
    // The caption comes from corbane::buttonText. Tool tip and object name start out as the same
    // string, and onButtonToolTip can replace the tool tip later.
    auto* button = new QPushButton(corbane::buttonText(text));
    button->setToolTip(button->text());
    button->setObjectName(button->text());
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // With the fixed size policy the button takes its size hint, cut off at 40 x 30.
    button->setMaximumSize(kButtonSize);
    // Qt sends HoverEnter just to widgets with this attribute, and eventFilter depends on that
    // event.
    button->setAttribute(Qt::WA_Hover);
    button->installEventFilter(this);
    // The lambda binds the button's id, so one handler serves the whole row. With the dialog as
    // context, the connection ends when the dialog is destroyed.
    connect(button, &QPushButton::clicked, this, [this, id] { onClicked(id); });
    row->addWidget(button);
    m_buttons.insert(id, button);
}

// Help, Next and Back emit a signal of their own before the general clicked signal, so directly
// connected receivers of the specific one run first.
void CCommonWizardDialog::onClicked(WizardButton id)
{
    switch (id) {
    case Help:
        emit helpButton_clicked();
        break;
    case Next:
        emit nextButton_clicked();
        break;
    case Back:
        emit backButton_clicked();
        break;
    case Cancel:
        // Cancel has no signal of its own here. The dialog has already been told to close when
        // clicked(Cancel) goes out.
        close();
        break;
    }
    emit clicked(id);
}

bool CCommonWizardDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Null when the watched object is no push button; such events go straight to the base class.
    const auto* button = qobject_cast<QPushButton*>(watched);
    if (button && event->type() == QEvent::HoverEnter)
        reportHover(button);

    // A button that is disabled or has no tip text shows no tool tip: returning true keeps the
    // event from reaching it. Hover events are reported above but still passed on, so the button
    // can draw its hover state.
    if (button && event->type() == QEvent::ToolTip
        && (button->toolTip().isEmpty() || !button->isEnabled())) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CCommonWizardDialog::reportHover(const QPushButton* button)
{
    // The caller passes a button that is not null, so it cannot match a missing one, for which
    // wizardButton returns null.
    if (button == wizardButton(Next)) {
        emit MouseHover(Next);
        emit MouseOverNext();
    } else if (button == wizardButton(Back)) {
        emit MouseHover(Back);
        emit MouseOverBack();
    } else {
        emit MouseHover(Help);
        emit MouseOverHelp();
    }
}

void CCommonWizardDialog::setHeading(const QString& text)
{
    m_headingLabel->setText(text);
}

QString CCommonWizardDialog::heading() const
{
    return m_headingLabel->text();
}

void CCommonWizardDialog::setHeadingFont(const QFont& font)
{
    m_headingLabel->setFont(font);
}

void CCommonWizardDialog::setProgressbarLabel(const QString& text)
{
    m_stepLabel->setText(text);
}

QString CCommonWizardDialog::progressbarLabel() const
{
    return m_stepLabel->text();
}

void CCommonWizardDialog::setProgressbarFont(const QFont& font)
{
    m_stepLabel->setFont(font);
}

void CCommonWizardDialog::setProgressbarSteps(int step, int count)
{
    // The count goes first, so that step 5 of 6 reaches a bar that already has six steps and not
    // the initial four.
    onStepCountChange(count);
    onCurrentStepChange(step);
}

int CCommonWizardDialog::step() const
{
    return m_stepBar->step();
}

int CCommonWizardDialog::stepCount() const
{
    return m_stepBar->stepCount();
}

void CCommonWizardDialog::onCurrentStepChange(qint32 step)
{
    // Changes of step are animated, unlike the first step set in createToolBar.
    m_stepBar->setStep(step, true);
}

void CCommonWizardDialog::onStepCountChange(qint32 steps)
{
    m_stepBar->setStepCount(steps);
}

void CCommonWizardDialog::setWidget(QWidget* page)
{
    m_slider->setWidget(page);
    // Focus given to the dialog goes on to the page, so the proxy has to change along with the
    // page.
    setFocusProxy(page);
}

bool CCommonWizardDialog::slideToWidget(QWidget* page, bool forward)
{
    const bool started = m_slider->slideTo(page, forward);
    // Set without waiting for the slide to end; the dialog's focus belongs to the new page from
    // here on.
    setFocusProxy(page);
    return started;
}

bool CCommonWizardDialog::slidingNow() const
{
    return m_slider->slidingNow();
}

void CCommonWizardDialog::setSlidingMode(CSliderWidget::SlidingMode mode)
{
    m_slider->setSlidingMode(mode);
}

// Slider and step bar get the same duration, so that the progress moves for as long as the page
// slides. Setting one of them alone would pull the two apart.
void CCommonWizardDialog::setSlidingTime(int milliseconds)
{
    m_slider->setSlidingTime(milliseconds);
    m_stepBar->setAnimationTime(milliseconds);
}

void CCommonWizardDialog::resetWizard()
{
    m_slider->resetCurrent();
}

QPushButton* CCommonWizardDialog::wizardButton(WizardButton button) const
{
    // value() returns null for a button that was not asked for and does not insert an entry, as
    // operator[] would on a non-const container.
    return m_buttons.value(button);
}

QString CCommonWizardDialog::buttonToolTip(WizardButton button) const
{
    const QPushButton* widget = wizardButton(button);
    // An empty string can mean a missing button as well as a button without a tool tip.
    return widget ? widget->toolTip() : QString();
}

void CCommonWizardDialog::onEnableButton(WizardButton button, bool enable)
{
    // A button that the dialog does not have is skipped silently. Disabling one also suppresses
    // its tool tip, through eventFilter.
    if (QPushButton* widget = wizardButton(button))
        widget->setEnabled(enable);
}

void CCommonWizardDialog::onButtonToolTip(WizardButton button, const QString& text)
{
    // An empty text turns the tool tip off, because eventFilter then swallows the event.
    if (QPushButton* widget = wizardButton(button))
        widget->setToolTip(text);
}
