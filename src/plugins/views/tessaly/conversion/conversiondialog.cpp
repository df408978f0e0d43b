/*
 * Provides the common form and flow of the dialogs that ask how an item should enter a message.
 * BuildSkeleton creates the widgets, ConnectSkeleton wires them, and SetConversionData supplies
 * the record that SetTitle and SetDefaultButton then read. The user's choices are written straight
 * into that record. Both the original and the convert button end in ConfirmChoice, which checks
 * the record's compatibility and closes the dialog or leaves it open for another choice.
 */
#include "tessaly/conversion/conversiondialog.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "corbane/dialogs/formparts.h"
#include "corbane/frame/commondialogframe.h"
#include "corbane/services/corbane.h"
#include "tessaly/conversion/conversiondata.h"
#include "tessaly/conversion/conversionutils.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 6007;
constexpr int kTitleNameWidth = 200;

QString applicationTitle()
{
    return QCoreApplication::translate("Header text", "%1 - Message Editor")
        .arg(QCoreApplication::translate("Common string", "Kavrel Palisade"));
}

QPushButton* makeButton(QWidget* parent, const char* objectName, const char* text)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    const QString translated = QCoreApplication::translate("Button text", text);
    button->setText(translated);
    button->setToolTip(translated);
    return button;
}

QSpacerItem* expandingSpacer()
{
    return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

// Sets up only the window, its frame and the F1 key. The buttons and panels do not exist until
// BuildSkeleton has run.
AMEE_ConversionDialog::AMEE_ConversionDialog(QWidget* parent, int creationMode)
    : QDialog(parent)
    , m_creationMode(creationMode)
{
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(applicationTitle());
    // This call replaces all window flags, so Qt::Dialog has to be given again along with the
    // frameless hint.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    mp_frame = new CCommonDialogFrame(this);
    mp_frame->frameWidget(this);
    mp_frame->keepTitleWhole();
    mp_helpShortcut = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(mp_helpShortcut, &QShortcut::activated, this,
            &AMEE_ConversionDialog::ActivateAction_Help);
}

AMEE_ConversionDialog::~AMEE_ConversionDialog()
{
    // The record belongs to the caller and is not deleted.
    mp_record = nullptr;
}

QString AMEE_ConversionDialog::LabelText(const char* text)
{
    return QCoreApplication::translate("Label text", text);
}

// Meant to run once for each dialog, since it creates the layout and all widgets anew. The content
// panel stays empty apart from, in one case, the check box.
void AMEE_ConversionDialog::BuildSkeleton(const SkeletonStyle& style)
{
    // A name that was set before this call is kept.
    if (objectName().isEmpty())
        setObjectName(QString::fromLatin1(style.objectName));
    resize(style.size);

    mp_layout = new QVBoxLayout(this);
    mp_layout->setObjectName(QString::fromLatin1(style.layoutName));
    mp_layout->setSpacing(0);
    mp_layout->setContentsMargins(0, 0, 0, 0);

    mp_frameTop = corbane::formparts::panel(this, "mp_frameTop", "dialog.frame.top");
    mp_labelTitle = new QLabel(mp_frameTop);
    mp_labelTitle->setObjectName(QStringLiteral("mp_labelTitle"));
    // File names appear in this title, and plain text keeps one such as "<b>a.jpg" from being read
    // as markup.
    mp_labelTitle->setTextFormat(Qt::PlainText);
    corbane::formparts::row("hboxLayout", 5, 5, mp_frameTop)->addWidget(mp_labelTitle);
    mp_frameContent = corbane::formparts::panel(this, "mp_frameContent", "dialog.frame.content");
    mp_layout->addWidget(mp_frameTop);
    mp_layout->addWidget(mp_frameContent);

    if (style.useWithAllFrame) {
        mp_frameUseWithAll =
            corbane::formparts::panel(this, "mp_frameUseWithAll", "dialog.frame.middle");
        mp_checkUseWithAll = new QCheckBox(mp_frameUseWithAll);
        corbane::formparts::row("hboxLayout2", 5, 5, mp_frameUseWithAll)
            ->addWidget(mp_checkUseWithAll);
        mp_layout->addWidget(mp_frameUseWithAll);
    } else {
        // Here the check box gets a parent but no layout, so placing it is left to the code that
        // fills the content panel.
        mp_checkUseWithAll = new QCheckBox(mp_frameContent);
    }
    mp_checkUseWithAll->setObjectName(QStringLiteral("mp_checkUseWithAll"));

    mp_frameBottom = corbane::formparts::panel(this, "mp_frameBottom", "dialog.frame.bottom");
    QHBoxLayout* buttons = corbane::formparts::row(style.bottomLayoutName, 5, 5, mp_frameBottom);
    mp_buttonHelp = makeButton(mp_frameBottom, "mp_buttonHelp", "Help");
    mp_buttonConvert = makeButton(mp_frameBottom, style.convertName, style.convertText);
    mp_buttonOriginal = makeButton(mp_frameBottom, style.originalName, style.originalText);
    mp_buttonCancel = makeButton(mp_frameBottom, "mp_buttonCancel", "Cancel");
    buttons->addWidget(mp_buttonHelp);
    buttons->addSpacerItem(expandingSpacer());
    // The business card asks Yes (the original) before No (the conversion).
    if (style.useWithAllFrame) {
        buttons->addWidget(mp_buttonConvert);
        buttons->addWidget(mp_buttonOriginal);
    } else {
        buttons->addWidget(mp_buttonOriginal);
        buttons->addWidget(mp_buttonConvert);
    }
    buttons->addWidget(mp_buttonCancel);
    // With a spacer on both sides the buttons stand between them; without this one they sit at the
    // right edge.
    if (style.trailingSpacer)
        buttons->addSpacerItem(expandingSpacer());
    mp_layout->addWidget(mp_frameBottom);
}

// Needs the widgets from BuildSkeleton. The check box reports code-made changes as well as clicks,
// so setting it from code also writes to the record once there is one.
void AMEE_ConversionDialog::ConnectSkeleton()
{
    connect(mp_buttonHelp, &QPushButton::clicked, this,
            &AMEE_ConversionDialog::ActivateAction_Help);
    connect(mp_buttonCancel, &QPushButton::clicked, this,
            &AMEE_ConversionDialog::ActivateAction_Cancel);
    connect(mp_buttonOriginal, &QPushButton::clicked, this,
            &AMEE_ConversionDialog::ActivateAction_UseOriginal);
    connect(mp_buttonConvert, &QPushButton::clicked, this,
            &AMEE_ConversionDialog::ActivateAction_Convert);
    connect(mp_checkUseWithAll, &QCheckBox::toggled, this,
            &AMEE_ConversionDialog::ValueChanged_UseWithAll);
}

// The popup list shows no vertical scroll bar and does not scroll by itself.
void AMEE_ConversionDialog::PrepareComboBox(QComboBox* combo)
{
    QAbstractItemView* list = combo->view();
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setAutoScroll(false);
}

// Keeps the pointer, not a copy, so the record must outlive its use here. Cancel does not take
// back what was already written to it.
void AMEE_ConversionDialog::SetConversionData(AMEE_ConversionData* record)
{
    mp_record = record;
}

// Needs both the skeleton and a record. The text must contain %1, which the name replaces. A name
// wider than 200 pixels is shortened in the middle, so its beginning and its extension stay
// readable.
void AMEE_ConversionDialog::SetTitle(const char* text)
{
    const QString name =
        fontMetrics().elidedText(mp_record->displayName, Qt::ElideMiddle, kTitleNameWidth);
    mp_labelTitle->setText(QCoreApplication::translate("Header text", text).arg(name));
}

// Makes Enter repeat the choice that the record already holds. It too needs the skeleton and a
// record.
void AMEE_ConversionDialog::SetDefaultButton()
{
    const bool original = mp_record->IsUseOriginal();
    mp_buttonOriginal->setDefault(original);
    mp_buttonConvert->setDefault(!original);
}

void AMEE_ConversionDialog::ActivateAction_Help()
{
    CCorbane::showHelp(this, kHelpTopic);
}

void AMEE_ConversionDialog::ActivateAction_Cancel()
{
    reject();
}

void AMEE_ConversionDialog::ActivateAction_UseOriginal()
{
    if (!mp_record)
        return;
    // Must be set before ConfirmChoice, which hands the record to the compatibility check.
    mp_record->SetUseOriginal(true);
    ConfirmChoice();
}

void AMEE_ConversionDialog::ActivateAction_Convert()
{
    if (!mp_record)
        return;
    mp_record->SetUseOriginal(false);
    ConfirmChoice();
}

void AMEE_ConversionDialog::ValueChanged_UseWithAll(bool a_bSelected)
{
    if (mp_record)
        mp_record->SetUseWithAll(a_bSelected);
}

// Closes the dialog if the choice is compatible or the mode is not Guided; otherwise the user
// decides. Without a record there is nothing to confirm, so the dialog is rejected.
void AMEE_ConversionDialog::ConfirmChoice()
{
    if (!mp_record) {
        reject();
        return;
    }
    const CompatibilityResult result =
        CMEE_ConversionUtils::CheckCoreCompatibility(mp_record, false);
    // A state that was not judged does not cause a question. With formatState -1 and
    // resolutionState 0, the resolution alone makes the result incompatible: Guided mode then
    // asks, while other modes accept without a word.
    if (result.isCompatible() || m_creationMode != Guided) {
        accept();
        return;
    }

    const QString text = CMEE_ConversionUtils::NotWidelySupportedMessage(
        result, mp_record->targetName, mp_record->kind(),
        QCoreApplication::translate("Error message",
                                    "Do you want to change the conversion options?"));
    const auto answer = CCommonMessageBox::question(this, applicationTitle(), text,
                                                    CCommonMessageBox::Yes | CCommonMessageBox::No
                                                        | CCommonMessageBox::Cancel,
                                                    CCommonMessageBox::Yes);
    // No keeps the choice despite the warning, and Cancel gives up the whole dialog. Yes matches
    // neither branch, so the dialog stays open and the options can be changed.
    if (answer == CCommonMessageBox::No)
        accept();
    else if (answer == CCommonMessageBox::Cancel)
        reject();
}
