/*
 * Shows a message with a choice of six buttons and remembers which one closed it. The text is
 * measured and laid out first, which may change the box's width, and the height is fitted
 * afterwards. The button slots all end in closeBy, which stores the code and then turns it into
 * accept or reject. The loss of the phone that the box is about closes it in the same way, as a
 * cancel.
 */
#include "harvane/dialogs/messagebox/messagebox.h"

#include "harvane/dialogs/frame/weblink.h"
#include "harvane/dialogs/messagebox/messagetext.h"
#include "harvane/mainwindow/captionbutton.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace harvane {

namespace {

constexpr int kMaximumWidth = 500;
constexpr int kMeasuringPixelSize = 12;

// The other codes, No, Cancel and No to all, count as a rejection.
bool acceptsWith(int code)
{
    return code == QellMessageBox::ButtonOK || code == QellMessageBox::ButtonYes
           || code == QellMessageBox::ButtonYesToAll;
}

struct ButtonEntry
{
    QellMessageBox::ButtonCode code;
    QPushButton* button;
};

} // namespace

QellMessageBox::QellMessageBox(QWidget* parent)
    : QellDialogBase(parent)
{
    // Both forms fill the empty areas of the base frame, so the base constructor must have made
    // them.
    Ui::QellMessageBoxClass::setupUi(contentFrame);
    Ui::QellMessageBoxButtonClass::setupUi(bottomFrame);

    setButtons(ButtonOK);
    checkBox->hide();
    connectButtons();
    setButtonToolTips();

    setModal(true);
    setMaximumWidth(kMaximumWidth);
    update();
}

QellMessageBox::~QellMessageBox() = default;

void QellMessageBox::connectButtons()
{
    connect(label, &QLabel::linkActivated, this, &QellMessageBox::doLink);
    // The caption's close button goes straight to reject, so clickedButton keeps the value it had
    // before.
    connect(buttonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonAccept, &QPushButton::clicked, this, &QellMessageBox::buttonOKClicked);
    connect(buttonCancel, &QPushButton::clicked, this, &QellMessageBox::buttonCancelClicked);
    connect(buttonYes, &QPushButton::clicked, this, &QellMessageBox::buttonYesClicked);
    connect(buttonNo, &QPushButton::clicked, this, &QellMessageBox::buttonNoClicked);
    connect(buttonYesToAll, &QPushButton::clicked, this, &QellMessageBox::buttonYesToAllClicked);
    connect(buttonNoToAll, &QPushButton::clicked, this, &QellMessageBox::buttonNoToAllClicked);
}

void QellMessageBox::setButtonToolTips()
{
    setToolTipAndName(buttonAccept, tr("[Accept.]", "This is a tooltip."));
    setToolTipAndName(buttonCancel, tr("[Cancel.]", "This is a tooltip."));
    setToolTipAndName(buttonYes, tr("[Yes.]", "This is a tooltip."));
    setToolTipAndName(buttonNo, tr("[No.]", "This is a tooltip."));
    setToolTipAndName(buttonYesToAll, tr("[Yes to all.]", "This is a tooltip."));
    setToolTipAndName(buttonNoToAll, tr("[No to all.]", "This is a tooltip."));
}

void QellMessageBox::setText(const QString& text)
{
    QFont font = label->font();
    // The size is set on a copy of the label's font, so it affects the measuring and not the label
    // itself.
    font.setPixelSize(kMeasuringPixelSize);
    const QFontMetrics metrics(font);
    const TextMeasure measure{[&](const QString& word) { return metrics.horizontalAdvance(word); },
                              [&](const QString& word, int width) {
                                  return metrics.elidedText(word, Qt::ElideRight, width);
                              }};

    MessageLayout layout = layoutMessage(text, measure, width(), maximumWidth());
    // A negative width means that the layout asks for no change, and the box keeps its present
    // width.
    if (layout.width >= 0)
        resize(layout.width, height());
    // Rich text treats a line break as a plain space, so each one becomes a br tag, including
    // those that the layout put in. Doing this before the layout would have the tags measured as
    // words.
    if (label->textFormat() == Qt::RichText)
        layout.text.replace(u'\n', u"<br>"_qs);
    label->setText(layout.text);
    // The height depends on the new text and on the width set above, so it is fitted last.
    fitHeight();
}

void QellMessageBox::setButtons(int mask)
{
    const std::array<ButtonEntry, 6> buttons{{{ButtonOK, buttonAccept},
                                              {ButtonCancel, buttonCancel},
                                              {ButtonYes, buttonYes},
                                              {ButtonNo, buttonNo},
                                              {ButtonYesToAll, buttonYesToAll},
                                              {ButtonNoToAll, buttonNoToAll}}};
    // Each code is tested as a bit of the mask: ButtonOK | ButtonCancel shows those two and hides
    // the other four. A new call replaces the former choice.
    for (const ButtonEntry& entry : buttons)
        entry.button->setVisible((mask & entry.code) != 0);
}

void QellMessageBox::showEvent(QShowEvent* event)
{
    focusFirstButton();
    QellDialogBase::showEvent(event);
}

void QellMessageBox::focusFirstButton()
{
    QPushButton* first = nullptr;
    for (QPushButton* button :
         {buttonYes, buttonNo, buttonAccept, buttonCancel, buttonYesToAll, buttonNoToAll}) {
        // isVisibleTo asks whether the button would show along with the box, so the answer does
        // not depend on the box being on screen. With Yes and No shown, Yes becomes the default
        // and gets the focus; the others lose the default that an earlier showing may have given
        // them.
        const bool isFirst = !first && button->isVisibleTo(this);
        button->setDefault(isFirst);
        if (isFirst)
            first = button;
    }
    if (first)
        first->setFocus(Qt::ActiveWindowFocusReason);
}

void QellMessageBox::setCheckBoxText(const QString& text)
{
    checkBox->setText(text);
    checkBox->show();
    checkBox->setMouseTracking(true);
    // The check box is hidden until now and takes no room, so the box has to grow for it.
    fitHeight();
}

void QellMessageBox::setAcceptToolTip(const QString& tip)
{
    setToolTipAndName(buttonAccept, tip);
}

void QellMessageBox::setPhoneSerial(const QString& serial)
{
    phoneSerial = serial;
}

void QellMessageBox::closeBy(ButtonCode code)
{
    // The code is stored before the dialog ends, so that a caller returning from exec, or a slot
    // on its finished signal, reads the new value. No and Cancel both reject and can be told apart
    // only by this code.
    clickedButton = code;
    if (acceptsWith(code))
        accept();
    else
        reject();
}

void QellMessageBox::buttonOKClicked()
{
    closeBy(ButtonOK);
}

void QellMessageBox::buttonCancelClicked()
{
    closeBy(ButtonCancel);
}

void QellMessageBox::buttonYesClicked()
{
    closeBy(ButtonYes);
}

void QellMessageBox::buttonNoClicked()
{
    closeBy(ButtonNo);
}

void QellMessageBox::buttonYesToAllClicked()
{
    closeBy(ButtonYesToAll);
}

void QellMessageBox::buttonNoToAllClicked()
{
    closeBy(ButtonNoToAll);
}

void QellMessageBox::dophoneDisconnected(const QString& serial)
{
    // Other phones may come and go without closing the box; only the serial given to
    // setPhoneSerial counts.
    if (serial == phoneSerial)
        closeBy(ButtonCancel);
}

void QellMessageBox::doLink(const QString& link)
{
    // Going through openWebLink limits the links in a message to web pages.
    openWebLink(link);
}

} // namespace harvane
