// Files dropped on the phone pane: the drag, the operations that a drop becomes, the questions of
// running operations, the transfer's progress area and the drop area's close button.

#include "harvane/phonepane/phoneselector.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/util.h"
#include "harvane/devices/devicemanagement.h"
#include "harvane/dialogs/conversion/conversiondialog.h"
#include "harvane/dialogs/messagebox/messagebox.h"
#include "harvane/mainwindow/mainwindow.h"
#include "harvane/operations/asyncoperationconvert.h"
#include "harvane/operations/asyncoperationcopytophone.h"
#include "harvane/operations/asyncoperationinstallapplication.h"
#include "harvane/operations/asyncoperationresults.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace harvane {

namespace {

constexpr char kUriList[] = "text/uri-list";
constexpr char kHighlightSheet[] = "background-image: ";
constexpr char kHideDragdropText[] = "HideDragdropText";
// Any other value, including the 0 of a missing setting, makes decideConversion() ask the user.
constexpr int kNeverConvert = 1;
constexpr int kAlwaysConvert = 2;
// Tests whether a question offers an answer for all files.
constexpr int kToAllAnswers = QellMessageBox::ButtonYesToAll | QellMessageBox::ButtonNoToAll;

// The values are indexes into the lists of splitDroppedFiles() and the folder arrays of DropPlan,
// so the order must match everywhere.
enum DroppedKind { Music = 0, Video = 1, Application = 2, Other = 3 };

QString setting(const QString& section, const char* key)
{
    QellSettings* settings = QellUtil::settings();
    return settings ? settings->values(section, QLatin1String(key)) : QString();
}

int number(const char* section, const char* key)
{
    // A missing or non-numeric value gives 0.
    return setting(QLatin1String(section), key).toInt();
}

QString nativePath(const QUrl& url)
{
    return QDir::toNativeSeparators(url.toLocalFile());
}

/// Dropped files are copied, whatever the dragging program proposes: a file manager deletes the
/// source of a drop that was taken as a move. False when the drag offers no copy.
bool takeAsCopy(QDropEvent* event)
{
    if (!(event->possibleActions() & Qt::CopyAction))
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace

/// What a drop needs of its target phone and the settings, read before any operation is made.
struct QellPhoneSelector::DropPlan
{
    // Becomes null when the device object is destroyed, unlike a plain pointer.
    QPointer<QellDevice> phone;
    QString targets[4];
    // The Application entry stays empty: an installation has no fallback folder.
    QString alternates[4];
    int audioFormat = 0;
    quint8 audioQuality = 0;
    int videoFormat = 0;
    quint8 videoQuality = 0;
    bool convertMusic = false;
    bool convertVideo = false;
    bool several = false;
};

void QellPhoneSelector::setGlowing(bool glowing)
{
    // Stored as text, which isGlowing() compares. It is set before the style sheet so that
    // restyling sees the new value.
    setProperty("glowing", glowing ? u"true"_qs : u"false"_qs);
    setStyleSheet(QLatin1String(kHighlightSheet));
}

bool QellPhoneSelector::isGlowing() const
{
    return property("glowing").toString() == QLatin1String("true");
}

void QellPhoneSelector::dragEnterEvent(QDragEnterEvent* event)
{
    const QPointer<QellDevice> phone =
        m_pDeviceManagement ? m_pDeviceManagement->getDevice(m_strCurrentSerial) : nullptr;
    // The null test comes first because the next one uses the phone. A drag is refused while a
    // drop is being prepared or the manager still has operations, so batches do not mix.
    const bool acceptable = phone && !phone->isTk83Model() && phoneSelector->count() > 0
                            && !m_bDropInProgress && m_asyncManager.operationCount() == 0
                            && event->mimeData()->hasFormat(QLatin1String(kUriList));
    if (!acceptable || !takeAsCopy(event))
        return;
    if (!isGlowing())
        setGlowing(true);
}

void QellPhoneSelector::dragLeaveEvent(QDragLeaveEvent* event)
{
    const QRect area(mapToGlobal(QPoint(0, 0)), size());
    // A leave event can arrive with the cursor still inside the widget; the highlight then stays.
    if (!area.contains(QCursor::pos()) && isGlowing())
        setGlowing(false);
    QWidget::dragLeaveEvent(event);
}

void QellPhoneSelector::dropEvent(QDropEvent* event)
{
    // The event is accepted last, so a drop without any device is not taken.
    if (!m_pDeviceManagement || m_pDeviceManagement->devices().isEmpty() || !takeAsCopy(event))
        return;
    if (isGlowing())
        setGlowing(false);
    emit Sig_filesDropped(event->mimeData()->urls());
}

QList<QList<QUrl>> QellPhoneSelector::splitDroppedFiles(const QList<QUrl>& files)
{
    // Always four lists, empty ones included, so callers can index them by kind without a check.
    QList<QList<QUrl>> kinds(4);
    for (const QUrl& file : files) {
        const int kind = QellUtil::fileCategory(file.toString());
        // A category outside 0 to 3 is treated as Other, which also keeps the index in range.
        kinds[kind >= Music && kind <= Other ? kind : Other].append(file);
    }
    return kinds;
}

void QellPhoneSelector::filesDropped(QList<QUrl> files)
{
    const QVariantList data = phoneSelector->currentData().toList();
    if (data.isEmpty() || !m_pDeviceManagement)
        return;
    // Blocks further drags until the drop is queued or given up. Each path that ends the drop,
    // here and in queueDrop(), has to clear it again.
    m_bDropInProgress = true;
    const QString serial = data.first().toString();
    const QList<QPointer<QellDevice>> devices = m_pDeviceManagement->devices();
    QPointer<QellDevice> phone;
    for (const QPointer<QellDevice>& device : devices)
        if (device && device->serialNumber() == serial)
            phone = device;
    // Files go only to the phone that the user chose.
    if (!phone) {
        m_bDropInProgress = false;
        return;
    }
    if (!phone->isInWrongUsbMode()) {
        // The callback holds the phone as a QPointer, so queueDrop() can tell whether it vanished
        // in the meantime.
        prepareMemoryCardFolders([this, phone, files] { queueDrop(phone, files); });
        return;
    }
    m_pDeviceManagement->switchUsbModeInWorker(
        phone->serialNumber(), phone->usbProductId(), false, this,
        [this, phone, files](DWORD, bool changed) {
            // Without a change of mode the drop goes on as usual. After a change it is abandoned
            // and the user is asked to repeat it.
            if (!changed) {
                prepareMemoryCardFolders([this, phone, files] { queueDrop(phone, files); });
                return;
            }
            QellMessageBox box(nullptr);
            box.setText(tr("Phone connection mode changed, please repeat the drag-and-drop "
                           "operation."));
            box.setButtons(QellMessageBox::ButtonOK);
            box.exec();
            // Cleared only after the box is closed, so no new drag is taken while it is open.
            m_bDropInProgress = false;
        });
}

void QellPhoneSelector::queueDrop(QPointer<QellDevice> phone, const QList<QUrl>& files)
{
    if (!phone) {
        m_bDropInProgress = false;
        return;
    }
    const QList<QList<QUrl>> kinds = splitDroppedFiles(files);
    const QList<QUrl> media = kinds[Music] + kinds[Video];
    if (media.isEmpty() && kinds[Application].isEmpty() && kinds[Other].isEmpty()) {
        m_bDropInProgress = false;
        return;
    }
    // The phone's folder properties are asked on device management's worker.
    const QString serial = phone->serialNumber();
    // The reader and the serial are copied into the worker's function, so it touches neither this
    // widget nor the device object.
    const QellDeviceManagement::PropertyReader property = m_pDeviceManagement->propertyReader();
    m_pDeviceManagement->inWorker(
        this,
        [property, serial] {
            // planDrop() reads these by position: 0 for music, 1 for video, 2 for other files.
            return QStringList{property(serial, u"Music"_qs), property(serial, u"Videos"_qs),
                               property(serial, u"Default"_qs)};
        },
        [this, phone, kinds](const QStringList& properties) {
            // Checked again, because the phone may have gone while the worker was asking.
            if (!phone) {
                m_bDropInProgress = false;
                return;
            }
            // Conversion dialogs appear in this step, before any operation exists. The drop flag
            // stays set until the operations are queued.
            DropPlan plan = planDrop(phone, kinds, properties);
            queueOperations(plan, kinds);
            m_bDropInProgress = false;
        });
}

QellPhoneSelector::DropPlan QellPhoneSelector::planDrop(QPointer<QellDevice> phone,
                                                        const QList<QList<QUrl>>& kinds,
                                                        const QStringList& properties)
{
    DropPlan plan;
    plan.phone = phone;
    // Each phone has its own section: the serial 123 gives Imei_123.
    const QString section = u"Imei_"_qs + phone->serialNumber();
    // In the order of DroppedKind, since the loop uses one index for keys and targets.
    const char* const keys[] = {kMusicLocation, kVideoLocation, kApplicationLocation,
                                kFileLocation};
    // shownFolder() and the summary take these two leading backslashes off again before the user
    // sees the folder.
    for (int i = 0; i < 4; ++i)
        plan.targets[i] = u"\\\\"_qs + setting(section, keys[i]);
    plan.alternates[Music] = u"\\\\"_qs + properties.value(0);
    plan.alternates[Video] = u"\\\\"_qs + properties.value(1);
    plan.alternates[Other] = u"\\\\"_qs + properties.value(2);

    const int audioType = number(kAudioConversion, "ConvertType");
    const int videoType = number(kVideoConversion, "ConvertType");
    // The stored formats and qualities must be read before decideConversion() is called, because a
    // dialog there overwrites them with the user's choice.
    plan.audioFormat = number(kAudioConversion, "ConvertFormat");
    plan.audioQuality = quint8(number(kAudioConversion, "ConvertQuality"));
    plan.videoFormat = number(kVideoConversion, "ConvertFormat");
    plan.videoQuality = quint8(number(kVideoConversion, "ConvertQuality"));
    plan.convertMusic =
        decideConversion(audioType, !kinds[Music].isEmpty(), QellConversionDialog::Music, plan);
    plan.convertVideo =
        decideConversion(videoType, !kinds[Video].isEmpty(), QellConversionDialog::Video, plan);
    qsizetype count = 0;
    for (const QList<QUrl>& kind : kinds)
        count += kind.size();
    // Counts across all kinds: one song and one package make two files, so overwrite questions
    // offer the answers for all.
    plan.several = count > 1;
    return plan;
}

bool QellPhoneSelector::decideConversion(int type, bool filesOfKind, int mediaType, DropPlan& plan)
{
    if (type == kNeverConvert)
        return false;
    if (type == kAlwaysConvert)
        return true;
    // With neither fixed setting the user is asked, but only if the drop has files of this kind.
    if (!filesOfKind)
        return false;
    QellConversionDialog dialog(QellUtil::mainWindow());
    dialog.setMediaType(mediaType);
    dialog.exec();
    // The choices are stored even if the user decides against converting; queueOperations() then
    // leaves them unused.
    if (mediaType == QellConversionDialog::Music) {
        plan.audioFormat = dialog.audioFormatBox->currentIndex();
        plan.audioQuality = quint8(dialog.audioQualityBox->currentIndex());
    } else {
        plan.videoFormat = dialog.videoFormat;
        plan.videoQuality = quint8(dialog.qualityGroup->checkedId());
    }
    return dialog.radioConvert->isChecked();
}

void QellPhoneSelector::queueOperations(const DropPlan& plan, const QList<QList<QUrl>>& kinds)
{
    // Created first because each transfer is connected to it, but handed to the manager only after
    // them.
    auto* results = new QellAsyncOperationResults(&m_asyncManager);
    int registered = 0;
    for (const QUrl& file : kinds[Music] + kinds[Video]) {
        // Music and video share this loop, so the kind is determined again for each file.
        const bool music = QellUtil::fileCategory(file.toString()) == Music;
        QString source = nativePath(file);
        int dependency = -1;
        bool converted = false;
        if ((music && plan.convertMusic) || (!music && plan.convertVideo)) {
            // A conversion is not connected to the summary. The copy that depends on it reports
            // for both, so the file counts once.
            auto* conversion = new QellAsyncOperationConvert(
                &m_asyncManager, source, QDir::tempPath(), plan.audioFormat, plan.audioQuality,
                plan.videoFormat, plan.videoQuality, plan.phone->serialNumber(),
                plan.phone->deviceType());
            // Listed ahead of its copy, so cancelTransfer() reaches the conversion first.
            m_transferOperations.append(conversion->operationId());
            connect(this, &QellPhoneSelector::Sig_notifyPhoneDisconnecred, conversion,
                    &QellAsyncOperationConvert::doPhoneDisconnected);
            connect(conversion, &QellAsyncOperation::Sig_message, this,
                    &QellPhoneSelector::showMessage);
            m_asyncManager.addOperation(conversion);
            m_progressHandler.addOperation(conversion);
            // The copy is built now, before the conversion has run, with the path where the output
            // will be. The converted flag lets the copy remove that file afterwards.
            source = conversion->outputFile();
            dependency = conversion->operationId();
            converted = true;
        }
        auto* copy = new QellAsyncOperationCopyToPhone(&m_asyncManager, dependency, source,
                                                       plan.targets[music ? Music : Video],
                                                       plan.phone, plan.several, converted);
        copy->setAlternateFolder(plan.alternates[music ? Music : Video]);
        m_transferOperations.append(copy->operationId());
        queueTransfer(copy, results);
        ++registered;
    }
    for (const QUrl& file : kinds[Application]) {
        // A declined package is not registered and does not appear in the summary's total.
        if (!confirmInstallation(file))
            continue;
        queueTransfer(new QellAsyncOperationInstallApplication(&m_asyncManager, nativePath(file),
                                                               plan.targets[Application],
                                                               plan.phone, plan.several),
                      results);
        ++registered;
    }
    for (const QUrl& file : kinds[Other]) {
        auto* copy =
            new QellAsyncOperationCopyToPhone(&m_asyncManager, -1, nativePath(file),
                                              plan.targets[Other], plan.phone, plan.several, false);
        copy->setAlternateFolder(plan.alternates[Other]);
        queueTransfer(copy, results);
        ++registered;
    }
    // With nothing registered no report would ever open the summary's gate. It was not added to
    // the manager either, so it is deleted here.
    if (registered > 0) {
        connect(results, &QellAsyncOperation::Sig_message, this, &QellPhoneSelector::showMessage);
        connect(results, &QellAsyncOperationResults::Sig_doMemoryUpdate, this,
                &QellPhoneSelector::updateMobileMemory);
        m_asyncManager.addOperation(results);
    } else {
        delete results;
    }
    // Requested last, when the transfers and their summary are all queued.
    m_asyncManager.scheduleThreads();
    phoneSelector->startDisable();
}

void QellPhoneSelector::queueTransfer(QellAsyncOperation* operation,
                                      QellAsyncOperationResults* results)
{
    connect(operation, &QellAsyncOperation::Sig_message, this, &QellPhoneSelector::showMessage);
    // The signals are connected before the manager gets the operation, so no report can be missed.
    connect(operation, &QellAsyncOperation::Sig_operationSuccess, results,
            &QellAsyncOperationResults::addToSuccess);
    connect(operation, &QellAsyncOperation::Sig_operationFailed, results,
            &QellAsyncOperationResults::addToFailed);
    // A cancel counts as a failure. If the operation reports both, countReport() drops the second.
    connect(operation, &QellAsyncOperation::Sig_operationCancelled, results,
            &QellAsyncOperationResults::addToFailed);
    connect(operation, &QellAsyncOperation::Sig_fileSent, results,
            &QellAsyncOperationResults::addFile);
    const int id = m_asyncManager.addOperation(operation);
    // Must follow addOperation(), because addToTarget() looks the id up in the manager to learn
    // the kind.
    results->addToTarget(id);
    m_progressHandler.addOperation(operation);
}

bool QellPhoneSelector::confirmInstallation(const QUrl& file)
{
    QellMessageBox box(nullptr);
    // The name is escaped so that angle brackets or an ampersand in it are shown as they are and
    // not read as markup.
    box.setText(tr("[Do you want to install %1 on the phone?]")
                    .arg(QFileInfo(file.toLocalFile()).fileName().toHtmlEscaped()));
    box.setButtons(QellMessageBox::ButtonYes | QellMessageBox::ButtonNo);
    box.exec();
    // Anything but a clear Yes, such as closing the box, means no installation.
    return box.clickedButton == QellMessageBox::ButtonYes;
}

void QellPhoneSelector::showMessage(const QString& strText, int iButtons, int* retVal,
                                    QellAsyncOperation* pOperation)
{
    // The operation is read only while the manager holds it: it may be gone already.
    if (!m_asyncManager.holds(pOperation))
        return;
    // Read before the box opens: its event loop may let the operation finish and be destroyed.
    const int id = pOperation->operationId();
    int answer = 0;
    // A remembered answer applies only to questions that offer an answer for all files; other
    // messages are still shown.
    if (m_iRememberedAnswer != 0 && (iButtons & kToAllAnswers)) {
        answer = m_iRememberedAnswer;
    } else {
        QellMessageBox box(QellUtil::mainWindow());
        box.setText(strText);
        box.setButtons(iButtons);
        box.exec();
        answer = box.clickedButton;
        if (answer == QellMessageBox::ButtonYesToAll || answer == QellMessageBox::ButtonNoToAll)
            m_iRememberedAnswer = answer;
    }
    // The pointer is only compared at first. It is used when the manager still holds this very
    // object under the id, so an operation that ended during the box gets no answer.
    if (QellAsyncOperation* held = m_asyncManager.getOperation(id); held == pOperation)
        pOperation->answer(retVal, answer);
}

void QellPhoneSelector::showProgressBar()
{
    // An answer for all files is forgotten here and when the bar is hidden, so it does not carry
    // over to the next drop.
    m_iRememberedAnswer = 0;
    transferProgressBar->reset();
    transferProgressBar->show();
    transferLabel->show();
}

void QellPhoneSelector::hideProgressBar()
{
    m_iRememberedAnswer = 0;
    transferProgressBar->hide();
    transferLabel->hide();
    cancelButton->hide();
    m_transferOperations.clear();
    // Run at the end of a batch, when the phone's memory use may have changed.
    updateMobileMemory();
}

void QellPhoneSelector::cancelTransfer()
{
    // The list holds only media conversions and their copies. When it is empty, cancelAll() covers
    // whatever else is queued.
    if (m_transferOperations.isEmpty()) {
        m_asyncManager.cancelAll();
        return;
    }
    // The list is read afresh each turn and the id leaves it before the cancel, so the loop ends
    // and copes with a list that changes during cancel().
    while (!m_transferOperations.isEmpty()) {
        const int id = m_transferOperations.takeFirst();
        // An operation that has already gone from the manager is skipped.
        if (m_asyncManager.getOperation(id))
            m_asyncManager.cancel(id);
    }
}

void QellPhoneSelector::clickedDragdropButton()
{
    dragdropFrame->hide();
    // The entry in memory belongs to the current phone, while the setting written below is one
    // value for all phones.
    m_dropAreaEnabled.insert(m_strCurrentSerial, false);
    if (QellSettings* settings = QellUtil::settings()) {
        settings->setValue(QLatin1String(kDragdrop), QLatin1String(kHideDragdropText), u"0"_qs);
        settings->saveSettings();
    }
}

} // namespace harvane
