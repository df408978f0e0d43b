// The main window's left panel: the view-selector buttons, the phone selector with the phone's
// picture and the memory box, and the page header's open and view buttons.

#include "flickwell/core/base/formats.h"
#include "flickwell/core/collection/filemanager.h"
#include "flickwell/dialogs/settingsdialog.h"
#include "flickwell/views/mycollectionview.h"
#include "flickwell/views/scanview.h"
#include "flickwell/window/contextswitcher.h"
#include "flickwell/window/notices.h"
#include "flickwell/window/trevikwindow.h"

namespace flickwell {
namespace {

// The icon is asked for at this size, and setPhoneImage() then cuts the result to the height of
// its widget.
constexpr QSize kPictureSize(200, 200);
constexpr QColor kTooLarge(255, 96, 96);

// Gives an empty name without a phone profile, which leaves both the label and its tooltip empty
// in updateMemoryTitle().
QString currentMemoryName()
{
    const FileManager* files = FileManager::instance();
    if (files->currentPhoneProfileIndex() < 0)
        return {};
    if (files->memoryIndex() == 0)
        return CTrevikWindow::tr("Phone memory");
    // value() returns an empty string for an index outside the list, so an index left over from
    // another phone blanks the title instead of failing.
    return files->memoryNames().value(files->memoryIndex());
}

} // namespace

void CTrevikWindow::showView(Context view)
{
    // The comparison has to come first, because highlightContextButton() below moves
    // m_currentContextIndex to the new view.
    if (view != currentContext())
        TransferStateUpdatedSlot();
    showFreeMemory(0, false);
    m_contextSwitcher->switchView(view);
    // The enum's number is used as an array index, so the order of Context and that of
    // contextButtons() must agree.
    highlightContextButton(contextButtons()[int(view)]);
}

std::array<CContextButton*, 3> CTrevikWindow::contextButtons() const
{
    return {ui.pushButtonMyCollection, ui.pushButtonScanResults, ui.pushButtonTransfers};
}

// Touches all three buttons, so choosing one also clears the one before. A pointer that is not in
// the array would clear every highlight and leave m_currentContextIndex as it was.
void CTrevikWindow::highlightContextButton(const CContextButton* button)
{
    const std::array<CContextButton*, 3> buttons = contextButtons();
    for (int index = 0; index < int(buttons.size()); ++index) {
        const bool chosen = buttons[index] == button;
        buttons[index]->setHighlighted(chosen);
        if (chosen)
            m_currentContextIndex = index;
    }
}

void CTrevikWindow::on_comboBox_Phones_triggered()
{
    if (!m_contextSwitcher->selectChosenPhone(false))
        return;
    // In the scan results the size on display stays when another phone is chosen; in the other
    // views it is cleared before the collection is filled again.
    if (currentContext() != Context::ScanResults)
        showFreeMemory(0, false);
    FillMyCollection();
}

// Goes by the page that is on top rather than by the highlighted button, and does nothing on other
// pages or when the page has no current item.
void CTrevikWindow::on_toolButton_Open_clicked()
{
    const QWidget* page = ui.stackedWidget->currentWidget();
    if (page == m_myCollectionView && m_myCollectionView->currentFileItem())
        m_myCollectionView->playSelected();
    else if (page == m_scanView && m_scanView->currentFileItem())
        m_scanView->playCurrent();
}

void CTrevikWindow::on_toolButton_ListView_clicked()
{
    // A click on a checkable button has already flipped its state when this slot runs, so the
    // check is put back even if the list was showing.
    ui.toolButton_ListView->setChecked(true);
    m_contextSwitcher->returnToList();
}

void CTrevikWindow::on_toolButton_Back_clicked()
{
    ui.toolButton_ListView->setChecked(!ui.toolButton_ListView->isChecked());
    m_contextSwitcher->returnToList();
}

void CTrevikWindow::on_toolButton_SingleView_clicked()
{
    // Undoes the flip made by the click: the button shows the view that is really there, whether
    // or not there is an item to open.
    ui.toolButton_SingleView->setChecked(m_contextSwitcher->isSingleView());
    on_toolButton_Open_clicked();
}

void CTrevikWindow::setPhoneImage(bool connected, const QIcon& icon)
{
    const auto picture = [&](QIcon::Mode mode) {
        // The width comes from the pixmap, since an icon may yield less than the size asked for.
        // Only the top rows are kept: with a minimum height of 150, a picture of 200 by 200 loses
        // its lowest 50.
        const QPixmap whole = icon.pixmap(kPictureSize, mode, QIcon::On);
        return whole.copy(0, 0, whole.width(), ui.phoneImage->minimumHeight());
    };
    ui.phoneImage->setPhonePixmap(picture(QIcon::Normal));
    ui.phoneImage->setPhoneDisabledPixmap(picture(QIcon::Disabled));
    // An empty size means that the icon has no picture to offer.
    ui.phoneImage->setUseDefault(icon.actualSize(kPictureSize, QIcon::Normal, QIcon::On).isEmpty());
    // While My collection is rebuilt, nothing can be dropped on the phone.
    ui.phoneImage->setInactive(!connected || !m_contextSwitcher->selectedPhoneKnown()
                               || isCollectionThreadRunning());
}

void CTrevikWindow::updateMemoryTitle()
{
    QLabel* label = ui.label_MemoryCard;
    const QString name = currentMemoryName();
    // Measured against the maximum width, not the present one, so the text does not depend on how
    // the layout stands at this moment.
    label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, label->maximumWidth()));
    // The full name goes into the tooltip only when the label had to shorten it.
    label->setToolTip(literalToolTip(label->text() == name ? QString() : name));
}

void CTrevikWindow::showMemoryAvailable(const QString& text)
{
    ui.label_MemoryAvail->setText(text);
}

void CTrevikWindow::showFreeMemory(qint64 size, bool compare)
{
    // A default palette sets no colours of its own, so passing it on removes the warning colour
    // left by an earlier, larger selection.
    QPalette colors;
    if (compare && m_contextSwitcher->listsPhone() && !phoneHasRoomFor(size))
        colors.setColor(QPalette::WindowText, kTooLarge);
    ui.label_MemorySelectionSize->setPalette(colors);
    // Zero stands for no selection and empties the label.
    ui.label_MemorySelectionSize->setText(size != 0 ? formatFileSize(size) : QString());
}

void CTrevikWindow::setPhoneSelectorEnabled(bool enabled)
{
    // The wish is stored even while the collection thread runs, when the combo box itself is left
    // alone.
    m_phoneSelectorEnabled = enabled;
    if (!isCollectionThreadRunning())
        ui.comboBox_Phones->setEnabled(enabled);
}

void CTrevikWindow::closeSettingsDialog()
{
    if (m_settingsDialog)
        m_settingsDialog->reject();
}

void CTrevikWindow::DeviceRemoved(const QString& serialNumber)
{
    notices::showConnectionLost(*m_contextSwitcher->phoneDispatcher(), serialNumber);
}

} // namespace flickwell
