#include "tessaly/plugin/tessalyform.h"

#include "corbane/dialogs/formparts.h"
#include "tessaly/list/messageslist.h"
#include "tessaly/plugin/messagessearchlineedit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr QSize kViewSize(669, 595);
constexpr int kSearchWidth = 200;
constexpr QSize kClearButtonSize(20, 20);
constexpr int kBarSpacing = 6;
constexpr int kBarMargin = 9;

using corbane::formparts::button;
using corbane::formparts::raisedPanel;
using corbane::formparts::row;
using corbane::formparts::verticalLine;

} // namespace

void CTessalyForm::setupUi(QWidget* view)
{
    if (view->objectName().isEmpty())
        view->setObjectName(QStringLiteral("Tessaly"));
    view->resize(kViewSize);

    vboxLayout = new QVBoxLayout(view);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(0);
    vboxLayout->setContentsMargins(0, 0, 0, 0);

    setupTop(view);
    mp_list = new CMessagesList(view);
    mp_list->setObjectName(QStringLiteral("mp_list"));
    vboxLayout->addWidget(mp_list);
    setupBottom(view);

    view->setWindowTitle(QString());
    QMetaObject::connectSlotsByName(view);
}

void CTessalyForm::setupTop(QWidget* view)
{
    mp_frameTop = raisedPanel(view, "mp_frameTop");
    hboxLayout = new QHBoxLayout(mp_frameTop);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));

    mp_labelName = new QLabel(mp_frameTop);
    mp_labelName->setObjectName(QStringLiteral("mp_labelName"));
    mp_labelName->setTextFormat(Qt::PlainText);
    hboxLayout->addWidget(mp_labelName);
    hboxLayout->addItem(new QSpacerItem(431, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    mp_labelSearch = new QLabel(mp_frameTop);
    mp_labelSearch->setObjectName(QStringLiteral("mp_labelSearch"));
    hboxLayout->addWidget(mp_labelSearch);

    mp_editSearch = new CMessagesSearchLineEdit(mp_frameTop);
    mp_editSearch->setObjectName(QStringLiteral("mp_editSearch"));
    mp_editSearch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    mp_editSearch->setMaximumWidth(kSearchWidth);
    hboxLayout->addWidget(mp_editSearch);

    mp_buttonClearSearch = new QPushButton(mp_frameTop);
    mp_buttonClearSearch->setObjectName(QStringLiteral("mp_buttonClearSearch"));
    mp_buttonClearSearch->setMaximumSize(kClearButtonSize);
    hboxLayout->addWidget(mp_buttonClearSearch);

    vboxLayout->addWidget(mp_frameTop);
}

void CTessalyForm::setupBottom(QWidget* view)
{
    mp_frameBottom = raisedPanel(view, "mp_frameBottom");
    hboxLayout1 = row("hboxLayout1", kBarSpacing, kBarMargin);
    mp_frameBottom->setLayout(hboxLayout1);

    hboxLayout2 = row("hboxLayout2", kBarSpacing, 0);
    mp_buttonHelp = button(mp_frameBottom, "mp_buttonHelp");
    line_7 = verticalLine(mp_frameBottom, "line_7");
    mp_buttonRefresh = button(mp_frameBottom, "mp_buttonRefresh");
    line_3 = verticalLine(mp_frameBottom, "line_3");
    mp_buttonNew = button(mp_frameBottom, "mp_buttonNew");
    for (QWidget* widget : {static_cast<QWidget*>(mp_buttonHelp), static_cast<QWidget*>(line_7),
                            static_cast<QWidget*>(mp_buttonRefresh), static_cast<QWidget*>(line_3),
                            static_cast<QWidget*>(mp_buttonNew)})
        hboxLayout2->addWidget(widget);
    hboxLayout1->addLayout(hboxLayout2);

    hboxLayout1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    hboxLayout3 = row("hboxLayout3", kBarSpacing, 0);
    mp_buttonOpen = button(mp_frameBottom, "mp_buttonOpen");
    line_6 = verticalLine(mp_frameBottom, "line_6");
    mp_buttonReply = button(mp_frameBottom, "mp_buttonReply");
    line_5 = verticalLine(mp_frameBottom, "line_5");
    mp_buttonForward = button(mp_frameBottom, "mp_buttonForward");
    line_4 = verticalLine(mp_frameBottom, "line_4");
    mp_buttonDelete = button(mp_frameBottom, "mp_buttonDelete");
    for (QWidget* widget : {static_cast<QWidget*>(mp_buttonOpen), static_cast<QWidget*>(line_6),
                            static_cast<QWidget*>(mp_buttonReply), static_cast<QWidget*>(line_5),
                            static_cast<QWidget*>(mp_buttonForward), static_cast<QWidget*>(line_4),
                            static_cast<QWidget*>(mp_buttonDelete)})
        hboxLayout3->addWidget(widget);
    hboxLayout1->addLayout(hboxLayout3);

    vboxLayout->addWidget(mp_frameBottom);
}
