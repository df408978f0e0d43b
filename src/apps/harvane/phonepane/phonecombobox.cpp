/*
 * Shows the connected phones in a combo box that replaces the usual mouse handling: a short left
 * click opens the list and a long press opens a line edit over the text. The press starts a
 * single-shot timer, and whichever comes first, the release or the timeout, decides between the
 * two. Finishing the edit stores the new name and emits itemChanged, while Escape puts the old
 * text back. Item texts may be cut, so the full name is kept as tool-tip data and the texts are
 * made from it again on a resize. Apart from this, startDisable keeps the box disabled until no
 * operation runs.
 */
#include "harvane/phonepane/phonecombobox.h"

#include "harvane/base/util.h"
#include "styleapi/qell.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QStyleOptionComboBox>
#include <QToolTip>

namespace harvane {

namespace {

constexpr int kTextMargin = 45;
/// Between the entry's icon and its text, as the toolkit leaves it in an editable box.
constexpr int kIconGap = 4;
constexpr int kCutStep = 3;
constexpr char kEllipsis[] = "...";

/// What a phone's name may not contain: the characters that no file name may hold, so that the
/// name can name the phone's folders on the PC.
constexpr char kNamePattern[] = "[^\\\\/:\\*\\?\"<>|\\x{FF1F}]*";

} // namespace

QellPhoneComboBox::QellPhoneComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_nameEditor(new QLineEdit(this))
    , m_enableTimer(new QTimer(this))
{
    m_nameEditor->setStyleSheet(qApp->styleSheet());
    m_nameEditor->setProperty(qell::kThemeRole, u"phoneSelector.phoneNameEdit"_qs);
    m_nameEditor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString::fromLatin1(kNamePattern)), this));
    m_nameEditor->setMaxLength(kMaximumNameLength);
    // Lets eventFilter see Escape before the line edit does.
    m_nameEditor->installEventFilter(this);
    m_nameEditor->hide();
    connect(m_nameEditor, &QLineEdit::editingFinished, this, &QellPhoneComboBox::editingFinished);

    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(kLongPressMs);
    connect(&m_longPressTimer, &QTimer::timeout, this, &QellPhoneComboBox::timeout);

    // Help events for the list's entries arrive at the viewport, not at the view itself.
    view()->viewport()->installEventFilter(this);
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view()->setAutoScroll(false);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

QellPhoneComboBox::~QellPhoneComboBox()
{
    m_enableTimer->stop();
    delete m_enableTimer;
}

// The dots are added after measuring, so they come on top of `width`. "Telephone" that fits after
// one cut becomes "Teleph...". A text with nothing left after cutting is shown as the dots alone.
QString QellPhoneComboBox::elidedName(const QString& text, const QFontMetrics& metrics, int width)
{
    QString shown = text.trimmed();
    bool cut = false;
    while (!shown.isEmpty() && metrics.horizontalAdvance(shown) > width) {
        shown.chop(kCutStep);
        cut = true;
    }
    return cut ? shown + QLatin1String(kEllipsis) : shown;
}

// Hides the base class's method to cut the text to the box's width. Code here that must set a text
// exactly as it is calls QComboBox::setItemText.
void QellPhoneComboBox::setItemText(int index, QString text)
{
    QComboBox::setItemText(index, elidedName(text, fontMetrics(), width() - kTextMargin));
}

void QellPhoneComboBox::mousePressEvent(QMouseEvent*)
{
    // With the editor open a press must not start another long press.
    if (!m_nameEditor->isHidden())
        return;
    m_pressPending = true;
    m_longPressTimer.start();
}

void QellPhoneComboBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_longPressTimer.stop();
    if (m_nameEditor->isHidden() && m_pressPending && event->button() == Qt::LeftButton) {
        showPopup();
        m_pressPending = false;
        return;
    }
    hidePopup();
}

void QellPhoneComboBox::timeout()
{
    if (m_pressPending && !QellUtil::selectedPhoneSerial().isEmpty())
        editCurrentItem();
}

QRect QellPhoneComboBox::nameEditorGeometry() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (itemIcon(currentIndex()).isNull())
        return field;
    // The entry's icon stays beside the name, as in an editable box, not under its first letters.
    const QSize besideIcon(field.width() - iconSize().width() - kIconGap, field.height());
    return QStyle::alignedRect(layoutDirection(), Qt::AlignRight, besideIcon, field);
}

void QellPhoneComboBox::editCurrentItem()
{
    m_longPressTimer.stop();
    m_nameEditor->setGeometry(nameEditorGeometry());
    // The full name, since the item's own text may be cut and would be saved in its short form.
    m_nameEditor->setText(toolTip());
    // The editor has no background of its own: the box's text would show through it.
    m_textUnderEditor = currentText();
    QComboBox::setItemText(currentIndex(), QString());
    m_nameEditor->show();
    m_nameEditor->setFocus();
}

void QellPhoneComboBox::closeEditor()
{
    m_nameEditor->clear();
    m_nameEditor->hide();
    // Only a text that is still blank is restored, so one set while the editor was open stays.
    if (currentIndex() >= 0 && currentText().isEmpty())
        QComboBox::setItemText(currentIndex(), m_textUnderEditor);
}

void QellPhoneComboBox::editingFinished()
{
    // The editor reports its end again when it loses the focus on hiding.
    if (m_nameEditor->isHidden())
        return;
    // Both names and the index are read first, because closing the editor clears its text.
    const QString oldName = toolTip().isEmpty() ? m_textUnderEditor : toolTip();
    const QString newName = m_nameEditor->text();
    const int index = currentIndex();
    closeEditor();
    setItemText(index, newName);
    setToolTip(newName);
    // The next resize reads the full name from here.
    setItemData(index, newName, Qt::ToolTipRole);
    emit itemChanged(index, oldName, newName);
}

void QellPhoneComboBox::showNameTip(const QPoint& globalPosition, const QString& name)
{
    if (name.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPosition, QellUtil::richTextOf(name), this);
}

bool QellPhoneComboBox::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QComboBox::event(event);
    showNameTip(static_cast<QHelpEvent*>(event)->globalPos(), toolTip());
    return true;
}

bool QellPhoneComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view()->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Outside the entries the index is invalid and the name empty, which hides the tip.
        showNameTip(help->globalPos(),
                    view()->indexAt(help->pos()).data(Qt::ToolTipRole).toString());
        return true;
    }
    if (watched == m_nameEditor && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeEditor();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void QellPhoneComboBox::resizeEvent(QResizeEvent* event)
{
    // A change of height alone can't alter how names are cut.
    if (event->size().width() == event->oldSize().width())
        return;
    for (int i = 0; i < count(); ++i)
        setItemText(i, itemData(i, Qt::ToolTipRole).toString());
}

// Disables the box and polls every half second until no operation is running. The unique
// connection keeps doEnable from being called more than once per tick.
void QellPhoneComboBox::startDisable()
{
    m_enabledBeforeDisabling = isEnabled();
    setEnabled(false);
    connect(m_enableTimer, &QTimer::timeout, this, &QellPhoneComboBox::doEnable,
            Qt::UniqueConnection);
    m_enableTimer->start(kEnablePollMs);
}

void QellPhoneComboBox::doEnable()
{
    if (QellUtil::runningOperationCount() > 0)
        return;
    m_enableTimer->stop();
    disconnect(m_enableTimer, &QTimer::timeout, this, &QellPhoneComboBox::doEnable);
    // A box that was disabled before, or that has lost all its phones meanwhile, stays disabled.
    if (m_enabledBeforeDisabling && count() > 0)
        setEnabled(true);
}

} // namespace harvane
