#include "corbane/printing/printpreviewform.h"

#include "corbane/services/texts.h"
#include "styleapi/corvix.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr QSize kButtonSize(52, 52);
constexpr int kPageEditWidth = 25;
constexpr int kControlRowHeight = 60;
constexpr int kControlSpacing = 5;

template<typename Widget>
Widget* add(QBoxLayout* row, const char* name)
{
    auto* widget = new Widget;
    widget->setObjectName(name);
    row->addWidget(widget);
    return widget;
}

QPushButton* addButton(QBoxLayout* row, const char* name, const QString& toolTip)
{
    auto* button = add<QPushButton>(row, name);
    button->setFixedSize(kButtonSize);
    button->setAutoDefault(false);
    button->setToolTip(toolTip);
    return button;
}

QPushButton* addTextButton(QBoxLayout* row, const char* name, const char* text)
{
    QPushButton* button = addButton(row, name, corbane::buttonText(text));
    button->setText(button->toolTip());
    return button;
}

QIcon dimmableIcon(QStringView name)
{
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/Resources/%1.png").arg(name)), QIcon::Normal);
    icon.addPixmap(QPixmap(QStringLiteral(":/Resources/%1_dim.png").arg(name)), QIcon::Disabled);
    return icon;
}

void addSeparator(QBoxLayout* row, const char* name)
{
    add<QFrame>(row, name)->setFrameStyle(int(QFrame::VLine) | int(QFrame::Sunken));
}

QBoxLayout* addControlRow(QBoxLayout* column)
{
    auto* frame = add<QFrame>(column, "dialogFrameBottom");
    frame->setMaximumHeight(kControlRowHeight);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setProperty(corvix::kThemeRole, QStringLiteral("dialog.frame.bottom"));

    auto* row = new QHBoxLayout(frame);
    row->setSpacing(kControlSpacing);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

} // namespace

PrintPreviewForm::PrintPreviewForm(QWidget* dialog, QWidget* pageView)
{
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pageView);
    QBoxLayout* row = addControlRow(column);

    printButton = addTextButton(row, "printButton", "Print");

    row->addStretch();
    prevButton = addTextButton(row, "prevButton", "Back");
    pageEdit = add<QLineEdit>(row, "pageEdit");
    pageEdit->setMaximumWidth(kPageEditWidth);
    pageLabel = add<QLabel>(row, "pageLabel");
    nextButton = addTextButton(row, "nextButton", "Next");
    row->addStretch();

    addSeparator(row, "line");
    add<QLabel>(row, "zoomLabel")
        ->setText(QCoreApplication::translate("Label text", "Zoom",
                                              "Zoom text, next to the zoom percentage field"));
    zoomCombobox = add<QComboBox>(row, "zoomCombobox");
    zoomOutButton =
        addButton(row, "zoomOutButton",
                  QCoreApplication::translate("Button text", "Zoom out", "Zoom out button"));
    zoomOutButton->setIcon(dimmableIcon(u"but_zoomout_32"));
    zoomInButton =
        addButton(row, "zoomInButton",
                  QCoreApplication::translate("Button text", "Zoom in", "Zoom in button"));
    zoomInButton->setIcon(dimmableIcon(u"but_zoomin_32"));

    addSeparator(row, "line_2");
    closeButton = addTextButton(row, "closeButton", "Close");
}
