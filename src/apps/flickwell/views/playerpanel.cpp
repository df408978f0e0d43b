/*
 * Shows a player's state, time, position and volume, and passes the user's actions on to an
 * IViewHost. Reports come in through playbackStarted, setProgress and setEndOfPlayback, which
 * share m_playing, m_ended and m_length with the handlers of the controls. For the volume the
 * slider is the meeting point: the sound button, the volume steps and showEvent just move it, and
 * its valueChanged handler updates the saved volume, the icon and the host.
 */
#include "flickwell/views/playerpanel.h"

#include "flickwell/core/base/product.h"
#include "flickwell/theme/themehelper.h"
#include "flickwell/widgets/slider.h"
#include "flickwell/window/trevikmenubar.h"
#include "styleapi/fonts.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTime>
#include <QToolButton>

namespace flickwell {
namespace {

constexpr QSize kPanelSize(289, 48);
constexpr QSize kButtonSize(20, 20);
constexpr int kLineHeight = 12;
constexpr int kTimePointSize = 7;

constexpr int kWhole = 100;
constexpr int kDefaultVolume = 50;
constexpr int kVolumeStep = 10;
constexpr int kLoudestInaudibleVolume = 6;
/// In per cent; a drag seeks no more often, since each seek restarts the decoder.
constexpr int kSmallestDragSeek = 6;

// Looks the text up in the form's translation context. A literal passed here needs
// QT_TRANSLATE_NOOP with that same context, or the translation tools will not collect it.
QString formText(const char* text)
{
    return QCoreApplication::translate("CPlayerPanelClass", text);
}

QString timeText(int milliseconds)
{
    // Counts from midnight, so 3725000 ms reads 1:02:05.
    return QTime(0, 0).addMSecs(milliseconds).toString(u"h:mm:ss");
}

QToolButton* makeButton(const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setFixedSize(kButtonSize);
    button->setIconSize(kButtonSize);
    button->setAutoRaise(true);
    return button;
}

CSlider* makeSlider(const char* name, int width, QWidget* parent)
{
    auto* slider = new CSlider(parent);
    slider->setObjectName(name);
    slider->setOrientation(Qt::Horizontal);
    slider->setFixedWidth(width);
    return slider;
}

} // namespace

CPlayerPanel::CPlayerPanel(QWidget* parent)
    : QWidget(parent)
    , m_savedVolume(productSettings().value("Settings/Volume", kDefaultVolume).toInt())
{
    setObjectName("CPlayerPanelClass");
    setWindowTitle(formText(QT_TRANSLATE_NOOP("CPlayerPanelClass", "CPlayerPanel")));
    setFixedSize(kPanelSize);
    createControls();
    layOutControls();
    // Done before the signals are connected, so the handler does not run and the mute state and
    // icon are set by hand below. The value is read back because the slider limits it to its
    // range.
    m_volumeSlider->setValue(m_savedVolume);
    m_muted = m_volumeSlider->value() == 0;
    showPlaying(false);
    showMuted(m_muted);

    connect(m_playButton, &QToolButton::clicked, this, &CPlayerPanel::on_playButton_clicked);
    connect(m_soundButton, &QToolButton::clicked, this, &CPlayerPanel::on_SoundButton_clicked);
    connect(m_volumeSlider, &QAbstractSlider::valueChanged, this,
            &CPlayerPanel::on_volumeSlider_valueChanged);
    // The progress slider's valueChanged is deliberately not connected: setProgress changes the
    // value with each report, and each would then cause a seek.
    connect(m_progressSlider, &QAbstractSlider::sliderMoved, this, &CPlayerPanel::sliderMovedSlot);
    connect(m_progressSlider, &QAbstractSlider::actionTriggered, this,
            &CPlayerPanel::on_progressSlider_actionTriggered);
    connect(m_progressSlider, &QAbstractSlider::sliderReleased, this,
            &CPlayerPanel::on_progressSlider_sliderReleased);
}

void CPlayerPanel::createControls()
{
    m_playButton = makeButton("playButton", this);
    m_playButton->setToolTip(formText(QT_TRANSLATE_NOOP("CPlayerPanelClass", "Play/Pause")));
    m_soundButton = makeButton("SoundButton", this);

    m_timeLabel = new QLabel(this);
    m_timeLabel->setObjectName("Timelabel");
    m_timeLabel->setFixedHeight(kLineHeight);
    m_timeLabel->setAlignment(Qt::AlignHCenter);
    m_timeLabel->setFont(QFont(styleapi::kTextFamily, kTimePointSize));
    QPalette colours = m_timeLabel->palette();
    colours.setColor(QPalette::WindowText,
                     CThemeHelper::color(CTheme::PlayerPanel, CTheme::Foreground));
    m_timeLabel->setPalette(colours);

    m_progressSlider = makeSlider("progressSlider", 110, this);
    m_progressSlider->setFixedHeight(kLineHeight);
    m_progressSlider->setToolTip(formText(QT_TRANSLATE_NOOP("CPlayerPanelClass", "Progress")));

    CSlider* volume = makeSlider("volumeSlider", 65, this);
    volume->setHighlighted(true);
    volume->setToolTip(formText(QT_TRANSLATE_NOOP("CPlayerPanelClass", "Volume")));
    m_volumeSlider = volume;
}

void CPlayerPanel::layOutControls()
{
    auto* position = new QVBoxLayout;
    position->addSpacing(10);
    position->addWidget(m_timeLabel);
    position->addWidget(m_progressSlider);
    position->addStretch();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(0);
    row->addSpacing(25);
    row->addWidget(m_playButton);
    row->addSpacing(20);
    row->addLayout(position);
    row->addSpacing(10);
    row->addWidget(m_soundButton);
    row->addWidget(m_volumeSlider);
    row->addStretch();
}

void CPlayerPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int state = isRightToLeft() ? CTheme::Background | CTheme::RtL : CTheme::Background;
    CThemeHelper::paintCentered(CTheme::PlayerPanel, state, &painter, rect());
}

void CPlayerPanel::focusPlayButton()
{
    m_playButton->setFocus();
}

// Playback

void CPlayerPanel::playbackStarted(bool seekable)
{
    m_playing = true;
    m_ended = false;
    m_progressSlider->setValue(0);
    m_progressSlider->setEnabled(seekable);
    showPlaying(true);
    // A very low volume gets the muted icon at the start although m_muted may be false, so a click
    // on the button then still sets the volume to 0.
    if (m_volumeSlider->value() <= kLoudestInaudibleVolume)
        showMuted(true);
}

void CPlayerPanel::setProgress(int percent, int elapsed, int length)
{
    // A report that arrives after the end must not bring back the pause icon. Without a host,
    // playback counts as not paused.
    if (!m_ended) {
        m_playing = true;
        showPlaying(!m_host || !m_host->isPaused());
    }
    // During a drag the slider and the time belong to the user, and sliderMovedSlot shows the time
    // of the dragged position.
    if (m_progressSlider->isSliderDown())
        return;

    if (!m_ended)
        m_progressSlider->setValue(percent);
    m_length = length;
    showTime(elapsed);
}

void CPlayerPanel::setEndOfPlayback()
{
    // The last progress report came a little before the end; the time shows the end itself.
    if (m_playing) {
        m_progressSlider->setValue(kWhole);
        showTime(m_length);
    }
    m_progressSlider->setEnabled(true);
    m_playing = false;
    m_ended = true;
    showPlaying(false);
}

void CPlayerPanel::on_playButton_clicked()
{
    if (!m_host)
        return;

    // Pauses only what is really running; a paused, ended or not yet started video goes to play().
    // The state and the icon are set before the host is called, so a report made during that call
    // has the last word.
    const bool pause = m_playing && !m_host->isPaused();
    m_playing = !pause;
    m_ended = false;
    showPlaying(m_playing);
    if (pause)
        m_host->togglePause();
    else
        m_host->play();
}

void CPlayerPanel::sliderMovedSlot(int position)
{
    // Multiplied in 64 bits: at 90 per cent of a ten-hour video the product is 3240000000, more
    // than an int holds. The division brings it down to 32400000 ms, shown as 9:00:00.
    showTime(int(qint64(position) * m_length / kWhole));
    // After a seek to 20, position 25 just changes the time, while 26 seeks again.
    if (std::abs(position - m_lastSeekPosition) >= kSmallestDragSeek) {
        m_lastSeekPosition = position;
        seek(position);
    }
}

void CPlayerPanel::on_progressSlider_actionTriggered()
{
    // A drag triggers actions as well, but sliderMovedSlot and the release handler deal with it.
    // What remains are keys, wheel and clicks on the groove.
    if (m_progressSlider->isSliderDown())
        return;
    m_ended = false;
    // When actionTriggered is emitted, sliderPosition has already moved but value() is still the
    // old one.
    seek(m_progressSlider->sliderPosition());
}

void CPlayerPanel::on_progressSlider_sliderReleased()
{
    // Reaches the exact place where the drag ended, which may lie within the last step that
    // sliderMovedSlot skipped.
    seek(m_progressSlider->value());
}

void CPlayerPanel::seek(int percent)
{
    if (m_host)
        m_host->seek(percent);
}

void CPlayerPanel::showTime(int elapsed)
{
    m_timeLabel->setText(timeText(elapsed) + " / " + timeText(m_length));
}

void CPlayerPanel::showPlaying(bool playing)
{
    m_playButton->setIcon(
        CThemeHelper::icon(playing ? CTheme::PauseIcon : CTheme::PlayIcon, CTheme::None));
}

// Volume

void CPlayerPanel::on_volumeSlider_valueChanged(int value)
{
    m_muted = value == 0;
    // Zero is not saved, so the volume from before muting stays available to the sound button.
    if (!m_muted)
        m_savedVolume = value;
    showMuted(m_muted);
    if (!m_host)
        return;

    m_host->setVolume(value);
    const CTrevikMenuBar& bar = *m_host->mainMenuBar();
    bar.actionVolume_down->setEnabled(!m_muted);
    bar.actionVolume_up->setEnabled(value < m_volumeSlider->maximum());
}

void CPlayerPanel::on_SoundButton_clicked()
{
    // From 40, the first click sets 0 and keeps 40 as the saved volume; the second returns to 40.
    m_volumeSlider->setValue(m_muted ? m_savedVolume : 0);
}

void CPlayerPanel::volume_up()
{
    // The slider limits the value, so a step past either end stops at that end.
    m_volumeSlider->setValue(m_volumeSlider->value() + kVolumeStep);
}

void CPlayerPanel::volume_down()
{
    m_volumeSlider->setValue(m_volumeSlider->value() - kVolumeStep);
}

void CPlayerPanel::showMuted(bool muted)
{
    m_soundButton->setIcon(
        CThemeHelper::icon(muted ? CTheme::SoundMutedIcon : CTheme::SoundIcon, CTheme::None));
}

void CPlayerPanel::showEvent(QShowEvent* event)
{
    // A panel that was hidden while muted comes back with its last audible volume. If that differs
    // from the slider's value, the handler also passes it to the host.
    m_volumeSlider->setValue(m_savedVolume);
    QWidget::showEvent(event);
}

} // namespace flickwell
