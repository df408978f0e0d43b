/*
 * Draws a highlight pixmap from the list's style behind marked rows and prepares the line edits
 * used for renaming. Painting reads the current index and the focus flag, which the owner of the
 * list has to keep up to date through the setters, and the drop mark from the row's data. Each
 * editor sends its context menu request back to the delegate, which finds the editor again through
 * sender().
 */
#include "corbane/views/folderlistdelegate.h"

#include "corbane/services/editmenu.h"
#include "styleapi/corvix.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QValidator>

namespace {

const QColor kEditorHighlight(49, 106, 197);

} // namespace

CFolderListDelegate::CFolderListDelegate(QAbstractItemView* list, ValidatorFactory makeValidator)
    : QItemDelegate(list)
    , mp_list(list)
    , m_makeValidator(std::move(makeValidator))
{}

// The highlights go on first, because the base class then draws the row's contents over them. A
// current row that is also a drop target gets both pixmaps, the drop one on top.
void CFolderListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    if (painter && mp_list && mp_list->style()) {
        if (m_current.isValid() && index == m_current)
            drawHighlight(painter, option, m_focused ? QStyle::State_HasFocus : QStyle::State_None);
        if (index.data(Qt::UserRole).toBool())
            drawHighlight(painter, option, QStyle::State_Selected | QStyle::State_HasFocus);
    }
    QItemDelegate::paint(painter, option, index);
}

void CFolderListDelegate::drawHighlight(QPainter* painter, const QStyleOptionViewItem& option,
                                        QStyle::State states) const
{
    QStyleOptionViewItem highlighted(option);
    // The view's own focus flag is cleared first, so that only the caller's states decide whether
    // the pixmap shows focus.
    highlighted.state &= ~QStyle::State_HasFocus;
    highlighted.state |= states;
    const QPixmap pixmap =
        mp_list->style()->standardPixmap(corvix::SP_ItemHighlight, &highlighted, nullptr);
    if (!pixmap.isNull())
        painter->drawPixmap(option.rect, pixmap);
}

QWidget* CFolderListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    QWidget* editor = QItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    // The base class chooses the editor by the type of the value, and one that is no line edit
    // goes back unchanged.
    if (!line)
        return editor;

    QPalette palette = line->palette();
    palette.setColor(QPalette::Highlight, kEditorHighlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    line->setPalette(palette);
    QFont font = line->font();
    font.setBold(true);
    line->setFont(font);
    line->setFrame(true);
    line->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(line, &QWidget::customContextMenuRequested, this,
            &CFolderListDelegate::onContextMenuEvent);
    if (m_makeValidator)
        line->setValidator(m_makeValidator(line));
    return line;
}

void CFolderListDelegate::onContextMenuEvent(QPoint pos)
{
    if (auto* line = qobject_cast<QLineEdit*>(sender()))
        corbane::execEditMenu(*line, line->mapToGlobal(pos));
}
