/*
 * Routes the key presses of a skinned dialog: Alt itself tells the descendants to show their hot
 * keys, Alt with a character goes to the hot-key table, and whatever that does not take falls
 * through to CSkinDlg.
 */
#include "quenlolv/toolkit/skindlgex.h"

#include "quenlolv/toolkit/skinmessages.h"

#include "syncdialogs/base/skinbuttonmessages.h"

#include <QKeyEvent>

namespace quenlolv {

CSkinDlgEx::CSkinDlgEx(std::uint32_t templateId, QWidget* parent)
    : CSkinDlg(templateId, parent)
    , CLocalisation(this, templateId)
{
    m_neighbourhood.SetDialog(this);
}

bool CSkinDlgEx::AnswerSysChar(syncdialogs::CDynamicHotKeys& table, QKeyEvent* event)
{
    // Some keys produce no text, and front() needs at least one character.
    if (!(event->modifiers() & Qt::AltModifier) || event->text().isEmpty())
        return false;
    return table.HandleSysChar(event->text().front()) != 0;
}

void CSkinDlgEx::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt) {
        SendMessageToDescendants(this, syncdialogs::SkinButtonShowHotkeyMessage(), 0, 0);
        return;
    }
    if (AnswerSysChar(*this, event))
        return;
    CSkinDlg::keyPressEvent(event);
}

} // namespace quenlolv
