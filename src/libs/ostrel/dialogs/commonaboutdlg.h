#pragma once

#include "ostrel/imaging/bitmaputil.h"

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

class QDialog;
class QPainter;
class QWidget;

namespace ostrel {

/// What a program puts into its about box.
struct tagABOUTBOXPARAMS
{
    std::uint32_t cbSize = sizeof(tagABOUTBOXPARAMS);
    /// Handed on to the caption icon; not read.
    const void* hAppInstance = nullptr;
    /// Holds the caption, title and bottom line strings.
    ModuleHandle hStringInstance = nullptr;
    /// Holds the caption icon and the application picture.
    ModuleHandle hImageInstance = nullptr;
    QWidget* hParent = nullptr;
    std::uint32_t nCaptionStringId = 0;
    std::uint32_t nTitleStringId = 0;
    std::uint32_t nBottomLineStringId = 0;
    /// 0: no icon in the caption.
    std::uint32_t nCaptionIconBitmapId = 0;
    std::uint32_t nAppBitmapId = 0;
};
using ABOUTBOXPARAMS = tagABOUTBOXPARAMS;

/// The suite's about box: the program's picture and titles, the manufacturer, product and build
/// number, the legal text, and a round close button, in the suite's frame. GUI thread only.
class KAVREL_EXPORT CCommonAboutDlg
{
public:
    static constexpr int kWidth = 537;
    static constexpr int kHeight = 380;

    CCommonAboutDlg();
    virtual ~CCommonAboutDlg();
    CCommonAboutDlg(const CCommonAboutDlg&) = delete;
    CCommonAboutDlg& operator=(const CCommonAboutDlg&) = delete;

    /// May be called again; it replaces the program's part.
    void SetAboutBoxParams(const tagABOUTBOXPARAMS* params);
    /// -1 before SetAboutBoxParams; else 1 (the close button) or 2 (Escape, the caption's close).
    std::intptr_t DoModal();

    /// "<manufacturer> <product> <build number>".
    const QString& VersionLine() const { return m_versionLine; }
    /// The box while DoModal runs.
    QDialog* Dialog() const;

    /// Centres the box on its parent, or on the desktop without one or when it is minimised, and
    /// keeps it within the nearest monitor.
    static QPoint CenteredPosition(QSize box, const QWidget* parent);
    /// Where the box goes to lie whole on the monitor nearest to it, which it may overlap.
    static QPoint ClipToMonitor(const QRect& box);

protected:
    virtual int OnCommand(int id);
    virtual int OnInitDialog();
    virtual int OnCustomPaint(QPainter& painter);

private:
    struct Parts;
    class Filter;

    /// The string of the library in any language; empty when it has none.
    static QString LoadStringEx(ModuleHandle library, std::uint32_t id);
    void LoadGlobalResources();
    void FreeGlobalResources();
    void CreateFonts();
    void FreeApplicationResources();
    void CenterAboutBox();

    QString m_versionLine;
    QString m_legalText;
    QString m_caption;
    QString m_title;
    QString m_bottomLine;
    QFont m_titleFont;
    QFont m_versionFont;
    QFont m_legalFont;
    const void* m_appInstance = nullptr;
    ModuleHandle m_imageLibrary = nullptr;
    QPointer<QWidget> m_parent;
    bool m_paramsSet = false;
    std::uint32_t m_captionIconId = 0;
    std::unique_ptr<Parts> m_parts;
};

} // namespace ostrel
