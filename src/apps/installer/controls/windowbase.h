#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace installer {

class CAccessibleObject;
class CImageButton;
class CInstallerMsi;
struct FontRecord;

/// The base of every window of the wizard: pages, dialogs and controls. Control identifiers are
/// object names ("100" for Next); the accessible annotations go to the window's accessible
/// object, which a control may make with children of its own.
class CWindowBase : public QWidget
{
    Q_OBJECT

public:
    explicit CWindowBase(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CWindowBase() override;

    virtual void SetPosition(int x, int y);
    /// Mirrors the window when the installer runs right to left, and undoes that otherwise.
    virtual void ApplyReadingDirection();
    /// The window's text, which becomes its accessible name.
    virtual void SetText(const QString& text);
    virtual bool SetAccDescription(const QString& text);
    virtual bool SetAccDefaultAction(const QString& text);
    virtual bool SetAccValue(const QString& text);
    virtual bool SetAccRole(int role);
    virtual bool SetAccState(std::uint32_t state);

    /// Each returns whether the window was visible before.
    bool Show();
    bool Hide();
    int GetClientWidth() const { return width(); }
    int GetClientHeight() const { return height(); }
    void Invalidate() { update(); }

    int ControlId() const { return m_controlId; }
    void SetControlId(int id);
    QString Text() const { return m_text; }

    /// The window's accessible object, which every window has.
    CAccessibleObject* GetAccessibleObject() const { return m_accessible.get(); }

    /// A control of this window reports a command: a pressed button, a choice. `notification`
    /// tells a choice (1) from a press (0). Returns whether the command was handled.
    virtual bool Command(int id, int notification = 0);
    /// The same, later: after the caller's own handling has ended.
    void PostCommand(int id, int notification = 0);
    /// A scroll bar of this window moved: `code` as a system scroll bar reports it (4 the end of
    /// a move, 5 a drag in progress).
    virtual void OnVScroll(int code, int position);
    /// A button of this window took or lost the focus: by default it shows that it is focused,
    /// and returns to the state it had before.
    virtual void OnButtonFocus(CImageButton& button, bool focused);

protected:
    /// Makes the accessible object with room for `capacity` children; it reports focus.
    CAccessibleObject* CreateAccessible(int capacity, int role);
    CAccessibleObject* EnsureAccessible();

private:
    int m_controlId = 0;
    QString m_text;
    QString m_description;
    std::unique_ptr<CAccessibleObject> m_accessible;
};

/// The process-wide right-to-left switch, set by the language choice.
bool IsRightToLeft();

/// The four fonts of the wizard, made from the font record of the installer's language. Heights
/// are cell heights in pixels.
void SetUiFonts(const FontRecord& record);
QString GetUiFaceName();
const QFont& GetCaptionFont();
const QFont& GetHeadingFont();
const QFont& GetTextFont();
const QFont& GetSmallFont();
/// A font of the face whose cell is `height` pixels high.
QFont MakeFont(const QString& face, int height, int weight);

/// The Windows Installer services of the main window, or null before it exists.
CInstallerMsi* GetInstallerMsi();

} // namespace installer
