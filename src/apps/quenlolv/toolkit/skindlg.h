#pragma once

#include "quenlolv/toolkit/skindata.h"

#include "platform/resources/dialogtemplate.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

namespace quenlolv {

class CSkinButton;

/// What a skinned dialog and its message boxes answer, as a message box does.
enum SkinDialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
    IDCLOSE = 8,
};

/// A modal dialog with a skinned frame: it paints its background, frame pieces and caption from
/// its skin, has caption buttons of its own, moves by its caption (or anywhere, by mode) and
/// sizes by its grip. Its controls come from the language library's template of its id; a
/// dialog of id 0 is given its template in memory.
class CSkinDlg : public QDialog, public CSkinData
{
public:
    /// The caption buttons' flags and control ids.
    enum CaptionButton : std::uint16_t {
        kCloseButton = 0x1,
        kMaximiseButton = 0x2,
        kMinimiseButton = 0x4
    };
    enum CaptionButtonId : std::uint32_t {
        kCloseId = 15,
        kMaximiseId = 16,
        kRestoreId = 17,
        kMinimiseId = 18
    };
    enum CaptionButtonIndex : int { kCloseIndex, kMaximiseIndex, kRestoreIndex, kMinimiseIndex };

    CSkinDlg(std::uint32_t templateId, QWidget* parent);
    ~CSkinDlg() override;

    /// Initialises the dialog and runs it; its result.
    virtual int DoModal();
    /// Initialises the dialog without running it.
    bool Create();

    /// Makes the caption buttons of the flags, w × h each, or moves those that exist.
    void SetCaptionButtons(std::uint16_t flags, int width, int height);
    /// A message box in this dialog's skin; the system's without a skin.
    int SkinMessageBox(const QString& text, const QString& caption, std::uint32_t type);
    CSkinButton* captionButton(int index) const { return m_captionButtons[std::size_t(index)]; }
    /// Where the dialog opens: a negative coordinate centres it on its parent.
    void SetSavedPosition(const QPoint& position) { m_savedPosition = position; }
    /// The template that a dialog of id 0 is made from.
    void SetTemplate(const platform::DialogTemplate& dialog) { m_template = dialog; }
    std::uint32_t templateId() const { return m_templateId; }

    /// Screen coordinates; the caption icon was clicked.
    virtual void ShowSystemMenu(const QPoint& position);
    /// Gives a new caption button its pictures: index 0 close, 1 maximise, 2 restore, 3 minimise.
    virtual void SkinCaptionButton(CSkinButton* button, int index);
    /// Fills the skin of the buttons of message boxes shown over this dialog.
    virtual void SkinMessageBoxButton(CSkinButton* button);

protected:
    virtual bool OnInitDialog();
    /// Binds the controls to their ids.
    virtual void DoDataExchange();
    /// Commands of the caption buttons and the dialog's own buttons; true when handled.
    virtual bool OnCommand(std::uint32_t id);
    /// The Escape key: the Cancel command.
    void reject() override;
    /// Connects a button of the dialog to OnCommand with its id.
    void ForwardCommand(QAbstractButton* button, std::uint32_t id);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    std::uint16_t m_captionButtonFlags = 0;
    int m_captionButtonWidth = 21;
    int m_captionButtonHeight = 21;
    std::array<CSkinButton*, 4> m_captionButtons{};
    /// The smallest size the window may be given: its size when it initialised.
    QSize m_initialSize;
    std::optional<QPoint> m_savedPosition;
    bool m_rebuildBackground = true;
    std::uint32_t m_templateId;
    std::optional<platform::DialogTemplate> m_template;

private:
    enum class Tracking { None, Moving, Sizing };

    void startTracking(Tracking kind, const QPoint& globalPosition);
    void track(const QPoint& globalPosition);
    bool initialise();
    void buildControls();
    void applyWindowStyle();
    void placeAtSavedPosition();
    bool inCaptionBand(const QPoint& point) const;
    CSkinButton* placeCaptionButton(int index, std::uint32_t id, int x, int y, bool visible);

    bool m_initialised = false;
    Tracking m_tracking = Tracking::None;
    QPoint m_trackingStart;
    QRect m_trackingGeometry;
};

} // namespace quenlolv
