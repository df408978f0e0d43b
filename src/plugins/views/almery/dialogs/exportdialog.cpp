/*
 * Lets the user choose the period for which occurrences of recurring entries are exported one by
 * one. The caller fills in the dates with setDateRange, runs the dialog and, if it was accepted,
 * reads them back with dateRange. While it is open, two slots keep the start from passing the end:
 * whichever date the user edits is kept, and the other one is moved. OK and Cancel simply accept
 * or reject, with no further check of the range.
 */
#include "almery/dialogs/exportdialog.h"

#include "almery/widgets/dateeditpopup.h"
#include "corbane/dialogs/formparts.h"
#include "corbane/frame/commondialogframe.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize kInitialSize(484, 197);

using corbane::formparts::raisedPanel;

} // namespace

CExportDialog::CExportDialog(QWidget* parent)
    : QDialog(parent)
{
    // Must come first: the texts, the connections and the focus call below all use widgets created
    // there.
    setupUi();
    applyTexts();
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    mp_frame = std::make_unique<CCommonDialogFrame>(this);
    mp_frame->frameWidget(this);
    setWindowTitle(QCoreApplication::translate("Label text", "Export entries between",
                                               "Label text: Export entries between"));
    setModal(true);
    // Starts the keyboard focus on OK, so the proposed range can be confirmed without touching the
    // date fields.
    buttonOK->setFocus();
}

CExportDialog::~CExportDialog() = default;

// Stacks a message panel with the two date fields above a button panel. The texts are left to
// applyTexts, and the dates to setDateRange.
void CExportDialog::setupUi()
{
    setObjectName("CExportDialogClass");
    setWindowModality(Qt::ApplicationModal);
    resize(kInitialSize);

    auto* column = new QVBoxLayout(this);
    column->setObjectName("verticalLayout_2");
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    frameTop = raisedPanel(this, "frameTop");
    auto* top = new QVBoxLayout(frameTop);
    top->setObjectName("verticalLayout");
    top->setSpacing(10);
    top->setContentsMargins(12, 22, 12, 12);
    labelMessage = new QLabel(frameTop);
    labelMessage->setObjectName("labelMessage");
    labelMessage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    labelMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelMessage->setWordWrap(true);
    top->addWidget(labelMessage);

    auto* range = new QHBoxLayout();
    range->setObjectName("_2");
    range->setSpacing(2);
    labelExportBetween = new QLabel(frameTop);
    labelExportBetween->setObjectName("labelExportBetween");
    labelExportBetween->setMinimumSize(0, 0);
    labelExportBetween->setWordWrap(true);
    range->addWidget(labelExportBetween);
    // Iterates over the addresses of the member pointers, so the loop assigns the members
    // themselves. The list order is also the order on screen: start on the left, end on the right.
    for (auto* edit : {&dateEditFrom, &dateEditTo}) {
        *edit = new CDateEditPopup(frameTop);
        (*edit)->setFocusPolicy(Qt::StrongFocus);
        (*edit)->setFrameShape(QFrame::StyledPanel);
        (*edit)->setFrameShadow(QFrame::Raised);
        range->addWidget(*edit);
    }
    dateEditFrom->setObjectName("dateEditFrom");
    dateEditTo->setObjectName("dateEditTo");
    top->addLayout(range);
    top->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->addWidget(frameTop);

    frameButtons = raisedPanel(this, "frameButtons");
    auto* buttons = new QHBoxLayout(frameButtons);
    buttons->setObjectName("horizontalLayout");
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Each pair joins the address of a member pointer with its object name. The pair decays both
    // literals to const char*, so names of different length still give one element type for the
    // list.
    for (const auto& [button, name] :
         {std::pair{&buttonOK, "buttonOK"}, std::pair{&buttonCancel, "buttonCancel"}}) {
        *button = new QPushButton(frameButtons);
        (*button)->setObjectName(name);
        (*button)->setMinimumSize(0, 0);
        (*button)->setAutoDefault(false);
        buttons->addWidget(*button);
    }
    // With autoDefault off for both buttons, moving the focus to Cancel does not make it the
    // default; OK keeps that role for the Enter key.
    buttonOK->setDefault(true);
    column->addWidget(frameButtons);

    // Each call continues where the previous one ended, giving OK, Cancel, start date, end date.
    // Without them the tab order would follow creation, with the date fields first.
    setTabOrder(buttonOK, buttonCancel);
    setTabOrder(buttonCancel, dateEditFrom);
    setTabOrder(dateEditFrom, dateEditTo);
}

void CExportDialog::applyTexts()
{
    buttonCancel->setText(
        QCoreApplication::translate("Button text", "Cancel", "Button text: Cancel"));
    buttonCancel->setToolTip(QCoreApplication::translate("Tooltip", "Cancel", "Tooltip: Cancel"));
    buttonOK->setText(QCoreApplication::translate("Button text", "OK", "Button text: OK"));
    buttonOK->setToolTip(QCoreApplication::translate("Tooltip", "OK", "Tooltip: OK"));
    frameTop->setProperty("com_kavrel_themeRole", "dialog.frame.top");
    frameButtons->setProperty("com_kavrel_themeRole", "dialog.frame.bottom");
    labelExportBetween->setText(QCoreApplication::translate(
        "Label text", "Export entries between: ", "Label text: Export entries between: "));
    labelMessage->setText(QCoreApplication::translate(
        "Label text",
        "Cannot export recurring entries in the selected file format. Each occurrence of a "
        "recurring entry from the selected time period will be exported separately.",
        "Label text"));
}

// The dates are set before the slots are connected, so the initial values cannot set off a
// correction while only one field has been filled. Each call adds another pair of connections, so
// it is meant to be called once per dialog.
void CExportDialog::setDateRange(QDate from, QDate to)
{
    dateEditFrom->setDate(from);
    dateEditTo->setDate(to);
    connect(dateEditFrom, &CDateEditPopup::dateChanged, this, &CExportDialog::onDateFromChanged);
    connect(dateEditTo, &CDateEditPopup::dateChanged, this, &CExportDialog::onDateToChanged);
}

// Returns what the fields hold now. Cancelling does not restore the earlier dates, so check the
// dialog result before using them.
void CExportDialog::dateRange(QDate& from, QDate& to) const
{
    from = dateEditFrom->date();
    to = dateEditTo->date();
}

bool CExportDialog::rangeIsValid() const
{
    // Equal dates are valid, which allows a period of a single day.
    return dateEditFrom->date() <= dateEditTo->date();
}

void CExportDialog::onDateFromChanged(QDate newDate)
{
    // Moves the end only if the new start has passed it. With an end of 5 March, a start of 10
    // March pushes the end to 11 March, while a start of 5 March changes nothing. The range is
    // valid again after that, so a change signal from the other field finds nothing to correct and
    // the two slots cannot chase each other.
    if (!rangeIsValid())
        dateEditTo->setDate(newDate.addDays(1));
}

void CExportDialog::onDateToChanged(QDate newDate)
{
    // The mirror case: with a start of 10 March, choosing 5 March as the end pulls the start back
    // to 4 March.
    if (!rangeIsValid())
        dateEditFrom->setDate(newDate.addDays(-1));
}
