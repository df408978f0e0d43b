/*
 * Builds an about box of fixed size on top of a background picture. The constructor stacks
 * heading, legal warning and bottom row in one column, each made by its own helper, and
 * paintEvent() draws the picture beneath them. Margins, spacing and indents are pixel values
 * matched to that picture, so a different picture needs them checked again.
 */
#include "flickwell/dialogs/aboutdialog.h"

#include "flickwell/dialogs/formparts.h"
#include "platform/settings.h"

#include <QBoxLayout>
#include <QPainter>

namespace flickwell {

CAboutDialog::CAboutDialog(QWidget* parent)
    : CDialog(QObject::tr("Kavrel Flickwell"), parent)
    , m_background(backgroundOf(CTheme::AboutDialog))
{
    auto* contents = new QVBoxLayout(contentsFrame());
    contents->setContentsMargins(29, 51, 14, 10);
    contents->setSpacing(0);
    contents->addLayout(createHeading());
    contents->addSpacing(85);
    contents->addWidget(createLegalWarning(), 0, Qt::AlignLeading);
    // Takes up the spare height, which keeps the bottom row at the lower edge.
    contents->addStretch(1);
    contents->addLayout(createBottomRow());

    // The picture is drawn unscaled, so the dialog takes exactly its size and cannot be resized.
    setFixedSize(m_background.size());
    setDialogIcon({});
}

QLayout* CAboutDialog::createHeading()
{
    // The version comes from the machine-wide registry key, not from the user's own settings.
    const platform::Settings machine(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Kavrel"_qs);
    QLabel* name = createTextLabel(QObject::tr("Kavrel Flickwell"), 15);
    QLabel* version = createTextLabel(
        tr("Kavrel Harvane %1").arg(machine.value("HarvaneBuildNumber").toString()), 8);
    version->setObjectName("versionLabel");

    // The background has the program's icon in the margin.
    auto* column = new QVBoxLayout;
    for (QLabel* label : {name, version}) {
        setTextColor(label, Qt::white);
        // Together with the left margin of 29, the text starts 91 pixels in, clear of the icon.
        label->setIndent(62);
        column->addWidget(label);
    }
    return column;
}

QLabel* CAboutDialog::createLegalWarning()
{
    QLabel* warning = createTextLabel(tr(
        "Warning: This program is protected by copyright law. Reproducing or distributing it, or "
        "any "
        "part of it, other than as its licence allows may lead to civil and criminal penalties."));
    // Replaces the font that createTextLabel() gave the label, to make it bold.
    QFont font = dialogFont(9);
    font.setBold(true);
    warning->setFont(font);
    warning->setFixedWidth(490);
    setTextColor(warning, Qt::gray);
    return warning;
}

QLayout* CAboutDialog::createBottomRow()
{
    QLabel* rights = createTextLabel(tr("© 2025–2026 Kavrel. All rights reserved."));
    setTextColor(rights, Qt::gray);

    CPanelButton* okButton = createIconButton("okButton", tr("Ok"), CTheme::OkIcon);
    okButton->setFixedSize(53, 38);
    connect(okButton, &QToolButton::clicked, this, &QWidget::close);

    auto* row = new QHBoxLayout;
    // The stretch gives the label all spare width and so pushes the button to the right edge.
    row->addWidget(rights, 1);
    row->addWidget(okButton);
    return row;
}

void CAboutDialog::paintEvent(QPaintEvent*)
{
    QPainter(this).drawPixmap(0, 0, m_background);
}

} // namespace flickwell
