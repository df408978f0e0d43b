#include "rostik/plugin/rostikform.h"

#include "corbane/dialogs/formparts.h"
#include "rostik/model/list/contactlistview.h"
#include "rostik/plugin/rostik.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using corbane::formparts::button;
using corbane::formparts::raisedPanel;
using corbane::formparts::row;
using corbane::formparts::verticalLine;

QToolButton* toggleButton(QWidget* parent, const char* name, int iconSize, Qt::FocusPolicy focus)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(34, 34);
    button->setFocusPolicy(focus);
    button->setIconSize({iconSize, iconSize});
    button->setAutoRaise(true);
    return button;
}

} // namespace

void CRostikForm::setupUi(CRostik* view)
{
    if (view->objectName().isEmpty())
        view->setObjectName(QStringLiteral("Rostik"));
    view->resize(585, 594);
    auto* column = new QVBoxLayout(view);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins({});
    column->addWidget(setupTitleBar(view));

    treeView = new CContactListView(view);
    treeView->setObjectName(QStringLiteral("treeView"));
    column->addWidget(treeView);

    column->addWidget(setupToolBar(view));
}

QFrame* CRostikForm::setupTitleBar(CRostik* view)
{
    frame = raisedPanel(view, "frame");
    frame->setLineWidth(0);
    auto* top = new QHBoxLayout(frame);
    top->setObjectName(QStringLiteral("hboxLayout"));
    top->setSpacing(6);
    top->setContentsMargins(9, 9, 9, 9);
    labelTitle = new QLabel(frame);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    labelTitle->setTextFormat(Qt::PlainText);
    top->addWidget(labelTitle);
    top->addItem(new QSpacerItem(628, 16, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* toggles = new QHBoxLayout;
    toggles->setObjectName(QStringLiteral("horizontalLayout"));
    buttonDetails = toggleButton(frame, "buttonDetails", 28, Qt::NoFocus);
    buttonTiles = toggleButton(frame, "buttonTiles", 30, Qt::StrongFocus);
    toggles->addWidget(buttonDetails);
    toggles->addWidget(buttonTiles);
    top->addLayout(toggles);
    top->addItem(new QSpacerItem(9, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    labelSearch = new QLabel(frame);
    labelSearch->setObjectName(QStringLiteral("labelSearch"));
    top->addWidget(labelSearch);
    editSearch = new CContactsLineEdit(frame);
    editSearch->setObjectName(QStringLiteral("editSearch"));
    editSearch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    editSearch->setMaximumWidth(200);
    top->addWidget(editSearch);
    buttonClearSearch = new QPushButton(frame);
    buttonClearSearch->setObjectName(QStringLiteral("buttonClearSearch"));
    buttonClearSearch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttonClearSearch->setMaximumSize(20, 20);
    top->addWidget(buttonClearSearch);
    return frame;
}

QFrame* CRostikForm::setupToolBar(CRostik* view)
{
    frame_2 = raisedPanel(view, "frame_2");
    auto* bottom = new QHBoxLayout(frame_2);
    bottom->setObjectName(QStringLiteral("hboxLayout1"));
    bottom->setSpacing(6);
    bottom->setContentsMargins(9, 9, 9, 9);
    QHBoxLayout* left = row("hboxLayout2", 6, 0);
    buttonHelp = button(frame_2, "buttonHelp");
    buttonRefresh = button(frame_2, "buttonRefresh");
    buttonNew = button(frame_2, "buttonNew");
    left->addWidget(buttonHelp);
    left->addWidget(verticalLine(frame_2, "line_6"));
    left->addWidget(buttonRefresh);
    left->addWidget(verticalLine(frame_2, "line_3"));
    left->addWidget(buttonNew);
    bottom->addLayout(left);
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QHBoxLayout* right = row("hboxLayout3", 6, 0);
    buttonSendMessage = button(frame_2, "buttonSendMessage");
    buttonSendMessage->setDefault(true);
    buttonEdit = button(frame_2, "buttonEdit");
    buttonEdit->setDefault(false);
    buttonDelete = button(frame_2, "buttonDelete");
    right->addWidget(buttonSendMessage);
    right->addWidget(verticalLine(frame_2, "line_7"));
    right->addWidget(buttonEdit);
    right->addWidget(verticalLine(frame_2, "line_4"));
    right->addWidget(buttonDelete);
    bottom->addLayout(right);
    return frame_2;
}
