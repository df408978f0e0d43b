/*
 * Asks whether opening or deleting a recurring entry is meant for one occurrence or for the whole
 * series, and returns the answer as the result code of the dialog. The constructor builds the
 * widgets, fills in the texts for the mode and then attaches the frame; the caller supplies the
 * name through setEntryName before running the dialog. The mode is fixed at construction and
 * changes only the wording, while the result codes stay the same. The button slots are connected
 * by object name, so the names given in setupUi are part of the wiring.
 */
#include "almery/dialogs/confirmdeldialog.h"

#include "corbane/frame/commondialogframe.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr QSize kInitialSize(294, 226);
constexpr QSize kWarningSize(48, 48);
// Longest entry name, in characters, that is shown uncut.
constexpr int kNameLimit = 70;

// Translates one radio button text. The third argument takes part in the catalogue lookup, so the
// prefix has to match the one stored there. The buffer behind qPrintable is a temporary that lives
// until the end of the full expression, which is long enough because translate returns a QString
// of its own.
QString confirmationText(const char* text)
{
    return QCoreApplication::translate(
        "Modify/Delete Confirmation text", text,
        qPrintable(QStringLiteral("Modify/Delete Confirmation text: ") + text));
}

QPushButton* createButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    return button;
}

} // namespace

CConfirmDelDialog::CConfirmDelDialog(QWidget* parent, bool deleteMode)
    : QDialog(parent)
    , m_deleteMode(deleteMode)
{
    // The order matters: applyTexts writes through the widget pointers, which are null until
    // setupUi has run.
    setupUi();
    applyTexts();
    mp_frame = std::make_unique<CCommonDialogFrame>(this);
    mp_frame->frameWidget(this);
    // Leaves the dialog hidden once the frame is attached, so it appears only when it is run.
    hide();
}

// Defined here because the header only forward-declares CCommonDialogFrame, and unique_ptr needs
// the complete type to delete it.
CConfirmDelDialog::~CConfirmDelDialog() = default;

// Builds three rows: the warning icon with the question, the two choices, and the button panel.
// Widgets belong to their Qt parents, so the raw member pointers are never deleted by hand.
void CConfirmDelDialog::setupUi()
{
    setObjectName("CConfirmDelDialogClass");
    setWindowModality(Qt::WindowModal);
    resize(kInitialSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout_2");
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout();
    column->setObjectName("verticalLayout_2");
    column->setSpacing(0);
    grid->addLayout(column, 0, 0);

    auto* question = new QHBoxLayout();
    question->setObjectName("horizontalLayout");
    question->setSpacing(0);
    question->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    labelWarning = new QLabel(this);
    labelWarning->setObjectName("labelWarning");
    labelWarning->setFixedSize(kWarningSize);
    question->addWidget(labelWarning);
    labelConfirmDelete = new QLabel(this);
    labelConfirmDelete->setObjectName("labelConfirmDelete");
    labelConfirmDelete->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    labelConfirmDelete->setWordWrap(true);
    // Entry names are arbitrary text; plain format shows something like "<b>Lunch</b>" literally
    // instead of as markup.
    labelConfirmDelete->setTextFormat(Qt::PlainText);
    question->addWidget(labelConfirmDelete);
    question->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(question);

    auto* choices = new QHBoxLayout();
    choices->setObjectName("horizontalLayout_3");
    choices->setSpacing(0);
    choices->addItem(new QSpacerItem(55, 55, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto* radios = new QVBoxLayout();
    radios->setObjectName("verticalLayout");
    radios->setSpacing(2);
    // Both radio buttons share the dialog as parent, which makes them mutually exclusive without a
    // button group.
    radioOccurence = new QRadioButton(this);
    radioOccurence->setObjectName("radioOccurence");
    radios->addWidget(radioOccurence);
    radioSeries = new QRadioButton(this);
    radioSeries->setObjectName("radioSeries");
    radios->addWidget(radioSeries);
    choices->addLayout(radios);
    column->addLayout(choices);

    frameButtons = new QFrame(this);
    frameButtons->setObjectName("frameButtons");
    frameButtons->setFrameShape(QFrame::StyledPanel);
    frameButtons->setFrameShadow(QFrame::Raised);
    auto* buttonsGrid = new QGridLayout(frameButtons);
    buttonsGrid->setObjectName("gridLayout");
    buttonsGrid->setSpacing(6);
    buttonsGrid->setContentsMargins(11, 11, 11, 11);
    auto* buttons = new QHBoxLayout();
    buttons->setObjectName("horizontalLayout_2");
    buttons->setSpacing(0);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOK = createButton(frameButtons, "buttonOK");
    buttonOK->setDefault(true);
    buttons->addWidget(buttonOK);
    buttons->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    buttonCancel = createButton(frameButtons, "buttonCancel");
    buttons->addWidget(buttonCancel);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    buttonsGrid->addLayout(buttons, 0, 0);
    column->addWidget(frameButtons);

    // Connects on_buttonOK_clicked and on_buttonCancel_clicked by matching object names, and
    // searches nested children too. It must come after the buttons are created and named; renaming
    // a button or a slot alone breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

// Sets every text but the question itself, which stays empty until setEntryName is called.
void CConfirmDelDialog::applyTexts()
{
    setWindowTitle(
        m_deleteMode
            ? QCoreApplication::translate("Modify/Delete Confirmation title", "Confirm Deletion",
                                          "Modify/Delete Confirmation: Confirm Deletion")
            : QCoreApplication::translate("Modify/Delete Confirmation title", "Open Reccuring Item",
                                          "Modify/Delete Confirmation: Open Reccuring Item"));

    // The text serves for both label and tooltip; together with the comment it is also the lookup
    // key, so changing either one can lose the translation.
    const auto setButton = [](QPushButton* button, const char* text, const char* comment) {
        button->setText(QCoreApplication::translate("Button text", text, comment));
        button->setToolTip(QCoreApplication::translate("Button text", text, comment));
    };
    setButton(buttonCancel, "Cancel", "Button text: Cancel");
    setButton(buttonOK, "OK", "Button text: OK");
    frameButtons->setProperty("com_kavrel_themeRole", "dialog.frame.bottom");

    radioOccurence->setText(
        confirmationText(m_deleteMode ? "Delete this occurence." : "Open this occurence."));
    radioSeries->setText(
        confirmationText(m_deleteMode ? "Delete the series." : "Open the series."));
    // Preselects the narrower choice, so pressing OK straight away affects one occurrence and not
    // the series.
    radioOccurence->setChecked(true);
    labelWarning->setPixmap(style()->standardPixmap(QStyle::SP_MessageBoxWarning, nullptr, this));
}

void CConfirmDelDialog::setEntryName(const QString& name)
{
    // A name of exactly 70 characters is kept whole; one of 71 is cut to its first 70 plus three
    // dots, 73 in all.
    const QString shown = name.size() > kNameLimit ? name.left(kNameLimit) + "..." : name;
    const char* kDeleteQuestion =
        "Do you want to delete all occurrences of the recurring entry \"%1\", or just this one?";
    const char* kOpenQuestion =
        "\"%1\" is a reccuring entry. Do you want to open only this occurence or the series?";
    // The name is inserted after translation, so the catalogue holds a single entry with %1 and a
    // translator can move the name within the sentence.
    labelConfirmDelete->setText(
        QCoreApplication::translate("Modify/Delete Confirmation text",
                                    m_deleteMode ? kDeleteQuestion : kOpenQuestion,
                                    "Modify/Delete Confirmation text: %1 is the name of entry")
            .arg(shown));
}

void CConfirmDelDialog::on_buttonOK_clicked()
{
    // One of the two buttons is always checked, so anything other than the occurrence means the
    // series. Callers must compare with Choice values: Series equals QDialog::Accepted (1), but
    // Occurrence is 2, so a test for Accepted would miss it.
    done(radioOccurence->isChecked() ? Occurrence : Series);
}

void CConfirmDelDialog::on_buttonCancel_clicked()
{
    // Cancelled is 0, the same value as QDialog::Rejected, so closing with Escape gives the same
    // result as this button.
    done(Cancelled);
}
