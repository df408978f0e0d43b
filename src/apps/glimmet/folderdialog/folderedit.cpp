/*
 * Gives a line edit the theme's ground and text colours and makes it read-only. The class does
 * this to itself on construction and also swallows printable keys; a plain edit passed to the
 * static method gets the looks without that key filter.
 */
#include "glimmet/folderdialog/folderedit.h"

#include "glimmet/folderdialog/colorloader.h"
#include "glimmet/services/appservices.h"
#include "glimmet/services/skins.h"

#include <QKeyEvent>

namespace glimmet {
namespace {

QColor backgroundOf(const IAppServices* services)
{
    CColorLoader table;
    if (services && table.Load(services->Theme(), CFolderEdit::kBackgroundTable))
        return ostrel::colorFromColorRef(table.GetColor(0));
    return QColor(CFolderEdit::kDefaultBackground);
}

} // namespace

CFolderEdit::CFolderEdit(QWidget* parent)
    : QLineEdit(parent)
{
    ApplyLooks(this);
}

void CFolderEdit::ApplyLooks(QLineEdit* edit)
{
    edit->setReadOnly(true);
    IAppServices* services = appServices();
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Base, backgroundOf(services));
    if (services)
        colours.setColor(QPalette::Text, ostrel::colorFromColorRef(services->Skins().m_clrText));
    edit->setPalette(colours);
}

void CFolderEdit::keyPressEvent(QKeyEvent* event)
{
    // Moving and copying stay possible; what would change the text is never typed.
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        // A read-only line edit ignores a letter key, and an ignored key event goes on to the
        // parent widget; accepting it ends it here.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace glimmet
