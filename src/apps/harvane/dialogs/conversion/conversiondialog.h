#pragma once

#include "harvane/dialogs/conversion/conversiondialogforms.h"
#include "harvane/dialogs/frame/dialogbase.h"

#include <cstdint>

class QButtonGroup;

namespace harvane {

class QellSettings;

/// Asks whether music or video files that are about to be copied to a phone are converted first,
/// and to what; with "Remember" checked, OK stores the answer so that the question is not asked
/// again. The caller reads the choices from the public widgets after `exec()`, whatever it gave.
class QellConversionDialog : public QellDialogBase,
                             public Ui::QellConversionDialogClass,
                             public Ui::QellConversionDialogButtonClass
{
    Q_OBJECT

public:
    enum MediaType { Music = 0, Video = 1 };

    explicit QellConversionDialog(QWidget* parent);
    ~QellConversionDialog() override;

    /// 0 for music, any other value for video. Call it before the dialog is shown.
    void setMediaType(int type);

    /// The video quality buttons, by id: 0 high, 1 medium, 2 low.
    QButtonGroup* qualityGroup = nullptr;
    /// The video format that the settings held; the dialog offers no choice of it.
    int videoFormat = 0;

private slots:
    void buttonOKClicked();
    void conversionOptionChanged();
    void audioFormatComboChanged(int index);

private:
    void readStoredValues();
    void fillFormats();
    void setUpLists();

    QellSettings* settings = nullptr;
    int mediaType = Music;
    QString section;
    int audioFormat = 0;
    std::uint8_t audioQuality = 0;
    std::uint8_t videoQuality = 0;
};

} // namespace harvane
