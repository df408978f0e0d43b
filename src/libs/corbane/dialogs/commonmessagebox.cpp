#include "corbane/dialogs/commonmessagebox.h"

#include "corbane/frame/placement.h"
#include "corbane/services/texts.h"
#include "styleapi/corvix.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <span>

namespace {

using Box = CCommonMessageBox;

constexpr int kBoxWidth = 364;
constexpr QMargins kTopMargins(20, 20, 30, 25);
constexpr int kIconExtent = 32;
constexpr int kIconGap = 10;
constexpr int kTextWidth = 272;
constexpr int kTextMargin = 10;
constexpr QMargins kCheckBoxMargins(0, 0, 28, 25);
constexpr int kCheckBoxWidth = 18;
constexpr int kCheckBoxGap = 16;
constexpr int kButtonFrameHeight = 52;
constexpr int kButtonSpacing = 2;

struct ButtonText
{
    Box::StandardButton button;
    const char* text;
};

// In the order in which they are shown.
constexpr ButtonText kLeftButtons[] = {
    {Box::Help, "Help"},
    {Box::Reset, "Reset"},
    {Box::RestoreDefaults, "Restore default settings"},
};
constexpr ButtonText kRightButtons[] = {
    {Box::Ok, "OK"},       {Box::Yes, "Yes"},           {Box::YesToAll, "Yes to all"},
    {Box::Open, "Open"},   {Box::Save, "Save"},         {Box::SaveAll, "Save all"},
    {Box::No, "No"},       {Box::NoToAll, "No to all"}, {Box::Cancel, "Cancel"},
    {Box::Close, "Close"}, {Box::Discard, "Discard"},   {Box::Apply, "Apply"},
    {Box::Abort, "Abort"}, {Box::Retry, "Retry"},       {Box::Ignore, "Ignore"},
};

QPixmap pixmapFor(Box::Icon icon)
{
    const QStyle* style = QApplication::style();
    switch (icon) {
    case Box::Question:
        return style->standardPixmap(QStyle::SP_MessageBoxQuestion);
    case Box::Warning:
        return style->standardPixmap(QStyle::SP_MessageBoxWarning);
    case Box::Critical:
        return style->standardPixmap(QStyle::SP_MessageBoxCritical);
    case Box::Information:
        return style->standardPixmap(QStyle::SP_MessageBoxInformation);
    default:
        return {};
    }
}

/// Polished at once, because the box is measured with the font that the role brings.
QLabel* createWrappedLabel(QWidget* parent, const char* name, const char* role)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty(corvix::kThemeRole, QString::fromLatin1(role));
    label->ensurePolished();
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop);
    label->setOpenExternalLinks(true);
    return label;
}

QHBoxLayout* createRow(QWidget* area, QMargins margins, int spacing)
{
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    return row;
}

Box::StandardButton runBox(Box::Icon icon, QWidget* parent, const QString& title,
                           const QString& text, Box::StandardButtons buttons,
                           Box::StandardButton defaultButton, const QString& checkBoxText)
{
    Box box(icon, title, text, checkBoxText, buttons, parent);
    if (QAbstractButton* button = box.button(defaultButton))
        button->setFocus();
    return static_cast<Box::StandardButton>(box.exec());
}

} // namespace

CCommonMessageBox::CCommonMessageBox(QWidget* parent)
    : CCommonMessageBox(NoIcon, {}, {}, NoButton, parent)
{}

CCommonMessageBox::CCommonMessageBox(Icon icon, const QString& title, const QString& text,
                                     StandardButtons buttons, QWidget* parent,
                                     Qt::WindowFlags flags)
    : CCommonMessageBox(icon, title, text, QString(), buttons, parent, flags)
{}

CCommonMessageBox::CCommonMessageBox(Icon icon, const QString& title, const QString& text,
                                     const QString& checkBoxText, StandardButtons buttons,
                                     QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, (flags | Qt::Dialog | Qt::FramelessWindowHint)
                          & ~(Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint))
    , m_requestedButtons(buttons)
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    setFixedWidth(kBoxWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(createTop(text, icon));
    QFrame* buttonFrame = createButtons(); // Before the check box, so that a button has the focus.
    if (buttons.testFlag(CheckBox))
        column->addWidget(createCheckBox(checkBoxText));
    column->addWidget(buttonFrame);
    m_frame.frameWidget(this);

    resize(kBoxWidth, column->totalMinimumSize().height());
    centerBox(locateBox());
}

QWidget* CCommonMessageBox::createTop(const QString& text, Icon icon)
{
    m_topArea = new QWidget(this);
    m_topArea->setObjectName("CommonMessageBoxTop");

    auto* iconLabel = new QLabel(m_topArea);
    iconLabel->setObjectName("iconLabel");
    iconLabel->setMaximumSize(kIconExtent, kIconExtent);
    iconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    iconLabel->setScaledContents(true);
    iconLabel->setPixmap(pixmapFor(icon));

    m_textLabel = createWrappedLabel(m_topArea, "textLabel", "messagebox.label.text");
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setMargin(kTextMargin);
    m_textLabel->setMinimumWidth(kTextWidth);
    m_textLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    QHBoxLayout* row = createRow(m_topArea, kTopMargins, kIconGap);
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    row->addWidget(m_textLabel);

    setText(text);
    return m_topArea;
}

QFrame* CCommonMessageBox::createCheckBox(const QString& text)
{
    m_checkBoxArea = new QFrame(this);
    m_checkBoxArea->setObjectName("CheckBoxArea");

    m_checkBox = new QCheckBox(m_checkBoxArea);
    m_checkBox->setObjectName("checkBox");
    m_checkBox->setMaximumWidth(kCheckBoxWidth);
    m_checkBox->setChecked(m_requestedButtons.testFlag(CheckBoxChecked));

    m_checkLabel = createWrappedLabel(m_checkBoxArea, "checkLabel", "messagebox.label.checkbox");
    m_checkLabel->setFixedWidth(kTextWidth);

    QHBoxLayout* row = createRow(m_checkBoxArea, kCheckBoxMargins, 0);
    row->addStretch();
    row->addWidget(m_checkBox, 0, Qt::AlignTop);
    row->addSpacing(kCheckBoxGap);
    row->addWidget(m_checkLabel);

    const QString standardText = QCoreApplication::translate(
        "Checkbox default", "Do not remind me again.", "Default text for messagebox checkbox");
    setCheckBoxText(text.isNull() ? standardText : text);
    return m_checkBoxArea;
}

QFrame* CCommonMessageBox::createButtons()
{
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::StyledPanel);
    frame->setProperty(corvix::kThemeRole, QStringLiteral("dialog.frame.bottom"));
    frame->setFixedHeight(kButtonFrameHeight);

    auto* row = new QHBoxLayout(frame);
    row->setSpacing(kButtonSpacing);
    for (const ButtonText& entry : kLeftButtons)
        addSingleButton(entry.button, row);
    row->addStretch();
    for (const ButtonText& entry : kRightButtons)
        addSingleButton(entry.button, row);
    return frame;
}

QString CCommonMessageBox::defaultToolTip(StandardButton which)
{
    using Buttons = std::span<const ButtonText>;
    for (Buttons buttons : {Buttons(kLeftButtons), Buttons(kRightButtons)}) {
        for (const ButtonText& entry : buttons) {
            if (entry.button == which)
                return corbane::buttonText(entry.text);
        }
    }
    return {};
}

void CCommonMessageBox::addSingleButton(StandardButton which, QBoxLayout* layout)
{
    if (!m_requestedButtons.testFlag(which))
        return;

    const QString text = defaultToolTip(which);
    auto* button = new QPushButton(text);
    button->setToolTip(text);
    layout->addWidget(button);
    m_buttons.insert(which, button);
    if (which != Help)
        connect(button, &QPushButton::clicked, this, [this, which] { done(which); });
}

/// The middle of the parent's window, else of the program's last main window, else of the screen.
QPoint CCommonMessageBox::locateBox() const
{
    if (parentWidget())
        return corbane::globalCentre(*parentWidget()->window());

    const QScreen* primary = QGuiApplication::primaryScreen();
    QPoint centre = primary ? primary->geometry().center() : QPoint();
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && !window->parentWidget()
            && window->property(corvix::kStyleRole).toString() != u"dialog.tray.bubble") {
            centre = corbane::globalCentre(*window);
        }
    }
    return centre;
}

Box::StandardButton CCommonMessageBox::critical(QWidget* parent, const QString& title,
                                                const QString& text, StandardButtons buttons,
                                                StandardButton defaultButton,
                                                const QString& checkBoxText)
{
    return runBox(Critical, parent, title, text, buttons, defaultButton, checkBoxText);
}

Box::StandardButton CCommonMessageBox::warning(QWidget* parent, const QString& title,
                                               const QString& text, StandardButtons buttons,
                                               StandardButton defaultButton,
                                               const QString& checkBoxText)
{
    return runBox(Warning, parent, title, text, buttons, defaultButton, checkBoxText);
}

Box::StandardButton CCommonMessageBox::question(QWidget* parent, const QString& title,
                                                const QString& text, StandardButtons buttons,
                                                StandardButton defaultButton,
                                                const QString& checkBoxText)
{
    return runBox(Question, parent, title, text, buttons, defaultButton, checkBoxText);
}

Box::StandardButton CCommonMessageBox::information(QWidget* parent, const QString& title,
                                                   const QString& text, StandardButtons buttons,
                                                   StandardButton defaultButton,
                                                   const QString& checkBoxText)
{
    return runBox(Information, parent, title, text, buttons, defaultButton, checkBoxText);
}

int CCommonMessageBox::exec()
{
    const QPointer<CCommonMessageBox> alive(this);
    int answer = QDialog::exec();
    if (!alive)
        return answer;

    if (answer == NoButton)
        answer = escapeButton();
    if (m_checkBox && m_checkBox->isChecked())
        answer |= CheckBoxChecked;
    return answer;
}

Box::StandardButton CCommonMessageBox::escapeButton() const
{
    for (const StandardButton candidate : {Cancel, Close, No}) {
        if (m_buttons.contains(candidate))
            return candidate;
    }
    return NoButton;
}

void CCommonMessageBox::setText(const QString& text)
{
    m_textLabel->setText(text);
    const int contentHeight = qMax(m_textLabel->heightForWidth(kTextWidth), kIconExtent);
    m_topArea->setFixedHeight(kTopMargins.top() + contentHeight + kTopMargins.bottom());
}

void CCommonMessageBox::setCheckBoxText(const QString& text)
{
    if (!m_checkBox)
        return;

    m_checkLabel->setText(text);
    const int contentHeight =
        qMax(m_checkLabel->heightForWidth(kTextWidth), m_checkBox->sizeHint().height());
    m_checkBoxArea->setFixedHeight(contentHeight + kCheckBoxMargins.bottom());
}

void CCommonMessageBox::setDefault(StandardButton which)
{
    if (QPushButton* button = m_buttons.value(which)) {
        button->setDefault(true);
        button->setFocus();
    }
}

bool CCommonMessageBox::setButtonToolTip(const QString& text, StandardButton which)
{
    QPushButton* button = m_buttons.value(which);
    if (button)
        button->setToolTip(text);
    return button != nullptr;
}

void CCommonMessageBox::centerBox(const QPoint& point)
{
    corbane::centreOn(*this, point);
}

QAbstractButton* CCommonMessageBox::button(StandardButton which) const
{
    if (StandardButtons(which).testFlag(CheckBox))
        return m_checkBox;
    return m_buttons.value(which);
}

QList<QAbstractButton*> CCommonMessageBox::buttons() const
{
    QList<QAbstractButton*> all(m_buttons.begin(), m_buttons.end());
    if (m_checkBox)
        all.append(m_checkBox);
    return all;
}

Box::StandardButton CCommonMessageBox::standardButton(QAbstractButton* button) const
{
    if (button && button == m_checkBox)
        return CheckBox;
    return m_buttons.key(qobject_cast<QPushButton*>(button), NoButton);
}

Box::StandardButtons CCommonMessageBox::standardButtons() const
{
    StandardButtons all = m_requestedButtons;
    return all.setFlag(CheckBoxChecked, m_checkBox && m_checkBox->isChecked());
}
