#pragma once

#include "installer/controls/windowbase.h"

#include <QEventLoop>
#include <QImage>

#include <memory>
#include <vector>

namespace installer {

class CImageButton;

/// One button of a dialog's style: its identifier (also the result), text and icon.
struct DialogButton
{
    int id;
    int textId;
    int iconId;
};

/// What the alert and the language dialog share: the skinned frame of three pieces with the
/// logo and the caption band, a row of image buttons with a Close cross, and the modal loop that
/// ends with a result.
class CDialogFrame : public CWindowBase
{
    Q_OBJECT

public:
    static constexpr int kWidth = 368;
    static constexpr int kCloseId = 103;

protected:
    CDialogFrame();
    ~CDialogFrame() override;

    /// Starts a Show: the result back at Cancel, the reading direction applied, the message
    /// measured from `textLeft` to the common right edge below the caption band, and the window
    /// `extraHeight` taller than the message's bottom. Returns that bottom.
    int BeginShow(const QString& text, int textLeft, int extraHeight);
    /// Makes the buttons, placed along the bottom in the order given, and the Close cross.
    void LayOutButtons(const std::vector<DialogButton>& buttons);
    /// The dialog's accessible object: `first` when given, the buttons, then the message.
    void BuildAccessible(int capacity, QWidget* first);
    /// Runs the dialog over the owner until a button ends it; the owner is disabled meanwhile.
    /// The dialog is centred as if it were `positionHeight` high.
    int RunModal(QWidget* owner, const QString& caption, int positionHeight);
    /// Ends the modal loop with `result`.
    void Quit(int result);
    /// Ends it with the result as it stands.
    void Quit();

    /// The buttons in their order, then the Close cross.
    const std::vector<std::unique_ptr<CImageButton>>& Buttons() const { return m_buttons; }
    CImageButton* CloseButton() const { return m_close.get(); }
    CImageButton* FocusedButton() const;

    /// The skin's three pieces, or the style's plain window with a caption band where the skin
    /// cannot give them all.
    void PaintFrame(QPainter& painter) const;
    void PaintMessage(QPainter& painter) const;
    void PaintCaption(QPainter& painter) const;

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    int m_result = 2;
    QString m_caption;
    QString m_message;

private:
    bool HasSkinnedFrame() const;
    void PaintBuiltInFrame(QPainter& painter) const;
    void CreateButtons(const std::vector<DialogButton>& buttons);
    void CreateCloseButton();

    QRect m_messageRect;
    std::vector<std::unique_ptr<CImageButton>> m_buttons;
    std::unique_ptr<CImageButton> m_close;
    QEventLoop* m_loop = nullptr;
};

} // namespace installer
