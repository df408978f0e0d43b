#include "rostik/editor/fullnamedlg.h"

#include "corbane/frame/commondialogframe.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kShortPartLength = 10;
constexpr int kNamePartLength = 50;

struct PartRow
{
    const char* labelName;
    const char* labelText;
    const char* editName;
    int maximumLength;
};

// Rows of the grid, top to bottom; the colon labels are numbered from 1.
constexpr PartRow kRows[] = {
    {"titleLabel", "Title", "titleEdit", kShortPartLength},
    {"fNameLabel", "First", "fNameEdit", kNamePartLength},
    {"middleLabel", "Middle", "middleEdit", kNamePartLength},
    {"lNameLabel", "Last", "lNameEdit", kNamePartLength},
    {"suffixLabel", "Suffix", "suffixEdit", kShortPartLength},
};

QString buttonText(const char* text)
{
    return QCoreApplication::translate("Button text", text);
}

QPushButton* addButton(QWidget* parent, QBoxLayout* layout, const char* name, const char* text)
{
    auto* button = new QPushButton(buttonText(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIconSize({24, 24});
    button->setAutoDefault(false);
    button->setToolTip(buttonText(text));
    layout->addWidget(button);
    return button;
}

} // namespace

CFullNameDlg::CFullNameDlg(QWidget* parent)
    : QDialog(parent)
{}

void CFullNameDlg::setupUi()
{
    setObjectName(QStringLiteral("fullNameDlgClass"));
    resize(302, 229);
    setSizeGripEnabled(false);

    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("vboxLayout"));
    column->setSpacing(0);
    column->setContentsMargins({});

    auto* fields = new QFrame(this);
    fields->setObjectName(QStringLiteral("frame_2"));
    fields->setFrameShadow(QFrame::Raised);
    fields->setLineWidth(0);
    fields->setContentsMargins(20, 11, 20, 11);
    auto* grid = new QGridLayout(fields);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(4);
    grid->setContentsMargins({});

    Part* parts[] = {&m_title, &m_first, &m_middle, &m_last, &m_suffix};
    int row = 0;
    for (const PartRow& spec : kRows) {
        auto* label = new QLabel(QCoreApplication::translate("Label text", spec.labelText), fields);
        label->setObjectName(QString::fromLatin1(spec.labelName));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* colon = new QLabel(QCoreApplication::translate("Label text", ":"), fields);
        colon->setObjectName(QStringLiteral("colonLabel_%1").arg(row + 1));
        colon->setLineWidth(0);
        auto* edit = new QLineEdit(fields);
        edit->setObjectName(QString::fromLatin1(spec.editName));
        edit->setMaxLength(spec.maximumLength);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(colon, row, 1);
        grid->addWidget(edit, row, 2);
        parts[row]->edit = edit;
        ++row;
    }
    grid->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 2);
    column->addWidget(fields);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("frame"));
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFrameShadow(QFrame::Raised);
    bar->setLineWidth(0);
    bar->setProperty("com_kavrel_themeRole", QStringLiteral("dialog.frame.bottom"));
    auto* buttons = new QHBoxLayout(bar);
    buttons->setObjectName(QStringLiteral("hboxLayout"));
    buttons->setSpacing(0);
    buttons->setContentsMargins({});
    buttons->addItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_okButton = addButton(bar, buttons, "okButton", "OK");
    m_cancelButton = addButton(bar, buttons, "cancelButton", "Cancel");
    m_closeButton = addButton(bar, buttons, "closeButton", "Close");
    column->addWidget(bar);

    setTabOrder(m_title.edit, m_first.edit);
    setTabOrder(m_first.edit, m_middle.edit);
    setTabOrder(m_middle.edit, m_last.edit);
    setTabOrder(m_last.edit, m_suffix.edit);
    setTabOrder(m_suffix.edit, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);

    connect(m_okButton, &QPushButton::clicked, this, &CFullNameDlg::on_okButton_clicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &CFullNameDlg::on_cancelButton_clicked);
    connect(m_closeButton, &QPushButton::clicked, this, &CFullNameDlg::on_closeButton_clicked);
}

void CFullNameDlg::init(const QString& title, const QString& first, const QString& middle,
                        const QString& last, const QString& suffix, bool editable)
{
    setupUi();
    m_frame = new CCommonDialogFrame(this);
    m_frame->showSizeGrip();
    m_frame->frameWidget(this);
    setWindowTitle(QCoreApplication::translate("Dialog title", "Full Name"));

    const std::pair<Part*, QString> given[] = {{&m_title, title},
                                               {&m_first, first},
                                               {&m_middle, middle},
                                               {&m_last, last},
                                               {&m_suffix, suffix}};
    for (const auto& [part, text] : given) {
        part->given = text;
        part->edit->setEnabled(editable);
        part->edit->setText(text);
    }
    m_okButton->setVisible(editable);
    m_cancelButton->setVisible(editable);
    m_closeButton->setVisible(!editable);
    m_okButton->setDefault(true);
}

QString CFullNameDlg::partText(const Part& part) const
{
    return part.edit->isModified() ? part.edit->text() : part.given;
}

void CFullNameDlg::getNames(QString& title, QString& first, QString& middle, QString& last,
                            QString& suffix) const
{
    title = partText(m_title);
    first = partText(m_first);
    middle = partText(m_middle);
    last = partText(m_last);
    suffix = partText(m_suffix);
}

void CFullNameDlg::on_okButton_clicked()
{
    accept();
}

void CFullNameDlg::on_cancelButton_clicked()
{
    reject();
}

void CFullNameDlg::on_closeButton_clicked()
{
    close();
}
