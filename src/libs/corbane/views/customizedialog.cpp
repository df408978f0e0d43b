/*
 * Builds a frameless dialog with one check box for each column that may be hidden, and applies the
 * boxes to the parent detail view on OK. The boxes are created from the columns' present
 * visibility and kept by column number; until OK they change nothing but each other's enabled
 * state. OK first makes room for columns that are about to appear, then shows and hides, and
 * closes the dialog.
 */
#include "corbane/views/customizedialog.h"

#include "corbane/frame/commondialogframe.h"
#include "corbane/services/corbane.h"
#include "corbane/services/texts.h"
#include "corbane/views/detailview.h"
#include "styleapi/corvix.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace {

constexpr QSize kDialogSize(267, 172);
constexpr QSize kButtonIconSize(24, 24);
constexpr QSize kButtonGap(141, 20);

QPushButton* addButton(QBoxLayout& layout, const char* objectName, const char* text)
{
    auto* const button = new QPushButton(corbane::buttonText(text));
    button->setObjectName(objectName);
    button->setToolTip(button->text());
    button->setIconSize(kButtonIconSize);
    layout.addWidget(button);
    return button;
}

/// Going by the first item; 0 in an empty list.
int contentWidth(const CDetailView& view, int column)
{
    const QAbstractItemModel& model = *view.model();
    const QModelIndex parent = corbane::isGrouping(&model) ? model.index(0, 0) : view.rootIndex();
    // An invalid index has an invalid size hint of width -1; the maximum turns that into 0, so an
    // empty list cannot lower the sum in makeRoomForNewColumns.
    return std::max(0, view.sizeHintForIndex(model.index(0, column, parent)).width());
}

} // namespace

CCustomizeDialog::CCustomizeDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("CCustomizeDialog");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    resize(kDialogSize);

    auto* const layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins({});
    layout->addWidget(createColumnList());
    layout->addWidget(createButtonStrip());

    auto* const frame = new CCommonDialogFrame(this);
    frame->frameWidget(this);
    frame->showStandardButtons(Qt::Dialog);
    setWindowTitle(QCoreApplication::translate(
        "Customize Dialog", "Customise View",
        "The dialog makes it possible to hide/show columns on the list view. Dialog is opened by "
        "clicking Customize View from Edit menu."));

    connect(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this,
            &CCustomizeDialog::onHelpButtonClicked);
    // The boxes get their first state before their toggled signal is connected, so the lock on a
    // single checked box has to be applied once by hand.
    onCheckStateChanged();
}

void CCustomizeDialog::setHelp(IBrowserControl*, int helpId)
{
    m_iHelpId = helpId;
}

void CCustomizeDialog::onHelpButtonClicked()
{
    CCorbane::showHelp(this, m_iHelpId);
}

void CCustomizeDialog::onOkButtonClicked()
{
    if (CDetailView* const tree = view(); tree && tree->model()) {
        // While the last column stretches, it would take up the free space anew at each change.
        // The room has to be made before the loop, as makeRoomForNewColumns compares the boxes
        // with the columns still shown.
        tree->header()->setStretchLastSection(false);
        makeRoomForNewColumns(*tree);
        for (const auto& [column, box] : m_checkBoxes.asKeyValueRange()) {
            tree->setColumnHidden(column, !box->isChecked());
            // A column that comes back with width 0 would count as shown and yet be invisible.
            if (box->isChecked() && tree->columnWidth(column) == 0)
                tree->resizeColumnToContents(column);
        }
        tree->header()->setStretchLastSection(true);
    }
    close();
}

void CCustomizeDialog::onCheckStateChanged()
{
    const auto checked = std::ranges::count_if(m_checkBoxes, &QCheckBox::isChecked);
    // With boxes A and B, clearing B leaves one checked and disables A, so A cannot be cleared;
    // checking B again enables both.
    for (QCheckBox* const box : std::as_const(m_checkBoxes))
        box->setEnabled(checked != 1 || !box->isChecked());
}

CDetailView* CCustomizeDialog::view() const
{
    // Null for a parent of another type: the dialog then has no boxes, and OK merely closes it.
    return qobject_cast<CDetailView*>(parent());
}

QWidget* CCustomizeDialog::createColumnList()
{
    auto* const frame = new QFrame(this);
    frame->setObjectName("mp_frameTop");
    frame->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* const layout = new QVBoxLayout(frame);

    const QAbstractItemModel* const model = view() ? view()->model() : nullptr;
    for (int column = 0; model && column < model->columnCount(); ++column) {
        // Such a column gets no box: OK leaves it alone, and it does not count towards the one
        // that must stay chosen.
        if (corbane::hasColumnFlag(*model, column, COLUMN_ALWAYS_VISIBLE))
            continue;
        auto* const box =
            new QCheckBox(corbane::withoutMnemonic(corbane::columnTitle(*model, column)));
        box->setChecked(!view()->isColumnHidden(column));
        connect(box, &QCheckBox::toggled, this, &CCustomizeDialog::onCheckStateChanged);
        layout->addWidget(box, 0, Qt::AlignLeft);
        m_checkBoxes.insert(column, box);
    }
    return frame;
}

QWidget* CCustomizeDialog::createButtonStrip()
{
    auto* const frame = new QFrame(this);
    frame->setObjectName("mp_frameBottom");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setProperty(corvix::kThemeRole, "dialog.frame.bottom");

    auto* const layout = new QHBoxLayout(frame);
    QPushButton* const help = addButton(*layout, "mp_buttonHelp", "Help");
    layout->addItem(
        new QSpacerItem(kButtonGap.width(), kButtonGap.height(), QSizePolicy::Expanding));
    QPushButton* const ok = addButton(*layout, "mp_buttonOK", "OK");
    QPushButton* const cancel = addButton(*layout, "mp_buttonCancel", "Cancel");
    ok->setDefault(true);

    connect(help, &QPushButton::clicked, this, &CCustomizeDialog::onHelpButtonClicked);
    connect(ok, &QPushButton::clicked, this, &CCustomizeDialog::onOkButtonClicked);
    connect(cancel, &QPushButton::clicked, this, &CCustomizeDialog::close);
    return frame;
}

/// Narrows the last column to its contents when the new columns need more than the old ones free.
void CCustomizeDialog::makeRoomForNewColumns(CDetailView& view) const
{
    // Widths that come minus widths that go: a new column of 80 and a hidden one of 50 give 30, so
    // room is needed; a hidden one of 100 gives -20 and nothing is narrowed.
    int missingWidth = 0;
    for (const auto& [column, box] : m_checkBoxes.asKeyValueRange()) {
        const bool isShown = !view.isColumnHidden(column);
        if (box->isChecked() && !isShown) {
            missingWidth += contentWidth(view, column);
        } else if (!box->isChecked() && isShown) {
            if (column == view.model()->columnCount() - 1)
                return;
            missingWidth -= view.columnWidth(column);
        }
    }
    if (missingWidth <= 0)
        return;

    const QList<QVariant> shown = view.getVisibleColumns();
    const int last = shown.isEmpty() ? 0 : shown.last().toInt();
    // The minimum can only narrow: a column already smaller than its contents keeps its width.
    view.setColumnWidth(last, std::min(contentWidth(view, last), view.columnWidth(last)));
}
