#include "glimmet/folderdialog/folderedit.h"

#include "glimmet/services/appservices.h"
#include "glimmet/services/skins.h"

#include <QKeyEvent>

namespace glimmet {

CFolderEdit::CFolderEdit(QWidget* parent)
    : QLineEdit(parent)
{
    ApplyLooks(this);
}

void CFolderEdit::ApplyLooks(QLineEdit* edit)
{
    edit->setReadOnly(true);
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Base, QColor(kDefaultBackground));
    if (IAppServices* services = appServices())
        colours.setColor(QPalette::Text, ostrel::colorFromColorRef(services->Skins().m_clrText));
    edit->setPalette(colours);
}

void CFolderEdit::keyPressEvent(QKeyEvent* event)
{
    // Moving and copying stay possible; what would change the text is never typed.
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace glimmet
