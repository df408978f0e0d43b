/*
 * Builds the read-only text edit shared by the views and lets it fill its parent.
 */
#include "tessaly/viewer/viewertextedit.h"

#include "styleapi/corvix.h"

#include <QHBoxLayout>

QTextEdit* makeViewerTextEdit(QWidget* parent, bool richText)
{
    auto* edit = new QTextEdit(parent);
    edit->setProperty(corvix::kThemeRole, QStringLiteral("messageEditor.textEdit.SMS"));
    edit->setAcceptRichText(richText);
    edit->setReadOnly(true);
    edit->setTabChangesFocus(true);

    // Becomes the parent's layout, so the parent must not have one already.
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit);
    return edit;
}
