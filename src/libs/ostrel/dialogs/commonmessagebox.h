#pragma once

#include "ostrel/imaging/bitmaputil.h"
#include "ostrel/skin/zeltwindow.h"

#include "platform/resources/dialogtemplate.h"

#include <QString>

#include <cstdint>
#include <memory>

class QDialog;

namespace ostrel {

// The type flags of a message box, as the system's box takes them.
inline constexpr std::uint32_t MB_OK = 0x0;
inline constexpr std::uint32_t MB_OKCANCEL = 0x1;
inline constexpr std::uint32_t MB_ABORTRETRYIGNORE = 0x2;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x3;
inline constexpr std::uint32_t MB_YESNO = 0x4;
inline constexpr std::uint32_t MB_RETRYCANCEL = 0x5;
/// A box with a Cancel button alone.
inline constexpr std::uint32_t MB_CANCELONLY = 0x7;
inline constexpr std::uint32_t MB_ICONHAND = 0x10;
inline constexpr std::uint32_t MB_ICONERROR = MB_ICONHAND;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x20;
inline constexpr std::uint32_t MB_ICONEXCLAMATION = 0x30;
inline constexpr std::uint32_t MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr std::uint32_t MB_USERICON = 0x80;
/// The second or third button of the row answers Enter, in place of the set's own default.
inline constexpr std::uint32_t MB_DEFBUTTON2 = 0x100;
inline constexpr std::uint32_t MB_DEFBUTTON3 = 0x200;
inline constexpr std::uint32_t MB_RIGHT = 0x80000;
inline constexpr std::uint32_t MB_RTLREADING = 0x100000;

// The buttons' ids, which Show returns.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

/// The suite's skinned message box, in place of the system's: the same arguments and answers,
/// with the suite's frame, buttons, font and icon picture. Any thread may call it; the box runs
/// on the GUI thread. Several boxes may be open at once, each with its own skins.
class KAVREL_EXPORT CZeltCommonMessageBox : public CZeltWindow
{
public:
    /// The id of the button that closed the box; Escape and the close button answer IDCANCEL
    /// whatever buttons are shown. -1 without a QApplication.
    static int Show(QWidget* owner, const QString& text, const QString& caption,
                    std::uint32_t type);
    /// The colour of the message text of every later box.
    static void SetTextColor(COLORREF colour);

    CZeltCommonMessageBox(const QString& text, const QString& caption, std::uint32_t type);
    ~CZeltCommonMessageBox() override;

    /// The dialog of the box, laid out and ready to run, but not shown; it lives as long as the
    /// box. Show runs it.
    QDialog* CreateDialog(QWidget* owner);
    /// The dialog's template: four buttons, OK, Yes, No and Cancel, in a box of 188 × 62 units.
    static platform::DialogTemplate CreateDialogTemplate();

protected:
    bool WindowProc(QEvent* event) override;

    /// Appends one control to a template, with no text: at `position` in dialog units, `size`
    /// big, with `style` and `id`, of the class that `classOrdinal` names (0x80 a button, 0x81 an
    /// edit, 0x82 a static, 0x83 a list box, 0x84 a scroll bar, 0x85 a combo box).
    static void PutItemToTemplate(platform::DialogTemplate& dialog, QPoint position, QSize size,
                                  std::uint32_t style, std::int32_t id, std::uint16_t classOrdinal);
    /// Only when `currentWidth` is below `width`: resizes the box to `width` × `height` without
    /// moving it and, when `client` is given, reads its new client rectangle into it.
    void ResizeDialog(int currentWidth, int width, int height, QRect* client);

private:
    struct Parts;

    static int ShowHere(QWidget* owner, const QString& text, const QString& caption,
                        std::uint32_t type);
    void OnInitDialog();
    void CreateButtons();
    /// The system icon id of the type's icon kind; 0 for none.
    std::uint32_t SetDialogIcon() const;
    void ArrangeButtons(int buttonWidth, int buttonHeight);
    void CreateTextAndIcon();
    void EndDialog(int id);
    void FreeResources();

    static COLORREF m_clrText;

    QString m_text;
    QString m_caption;
    std::uint32_t m_type = 0;
    std::unique_ptr<Parts> m_parts;
};

} // namespace ostrel
