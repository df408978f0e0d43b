#include "corbane/dialogs/formparts.h"

#include "styleapi/corvix.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace corbane::formparts {

QFrame* panel(QWidget* parent, const char* objectName, const char* themeRole)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(objectName));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setProperty(corvix::kThemeRole, QString::fromLatin1(themeRole));
    return frame;
}

QFrame* raisedPanel(QWidget* parent, const char* objectName)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(objectName));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QHBoxLayout* row(const char* objectName, int spacing, int margin, QWidget* owner)
{
    auto* row = new QHBoxLayout(owner);
    row->setObjectName(QString::fromLatin1(objectName));
    row->setSpacing(spacing);
    row->setContentsMargins(margin, margin, margin, margin);
    return row;
}

QFrame* verticalLine(QWidget* parent, const char* objectName)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(objectName));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QPushButton* button(QWidget* parent, const char* objectName, QSize iconSize)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setIconSize(iconSize);
    return button;
}

} // namespace corbane::formparts
