#pragma once

#include "quenlolv/toolkit/skindata.h"

#include "syncdialogs/base/dynamichotkeys.h"
#include "syncdialogs/base/localisation.h"
#include "syncdialogs/layout/controlneighbourhood.h"

#include <QWidget>

namespace quenlolv {

/// One page of a skinned tabbed sheet: a child window made from its template, with texts from
/// string resources and hot-key letters of its own, painted in the sheet's tab colour or by
/// its skin.
class CSkinPropertyPage : public QWidget,
                          public CSkinData,
                          public syncdialogs::CLocalisation,
                          public syncdialogs::CDynamicHotKeys
{
public:
    /// A page of template `templateId`; 0 makes an empty page.
    CSkinPropertyPage(std::uint32_t templateId, const QString& title);

    /// Makes the page's window inside the sheet and initialises it.
    bool Create(QWidget* sheet);

    /// 0 accepts the page, a negative value refuses it, a positive one accepts it with a notice;
    /// a non-empty message is shown.
    virtual std::int32_t ValidatePage(QString& message);
    /// The page is about to be shown; false keeps it hidden.
    virtual bool OnSetActive();
    /// The page is about to be left; false keeps it.
    virtual bool OnKillActive();
    virtual bool OnApply();
    virtual void OnOK();

    const QString& title() const { return m_title; }
    std::uint32_t templateId() const { return m_templateId; }
    void SetBackgroundColour(ostrel::COLORREF colour) { m_backgroundColour = colour; }
    ostrel::COLORREF backgroundColour() const { return m_backgroundColour; }

protected:
    virtual bool OnInitDialog();
    void paintEvent(QPaintEvent* event) override;

    syncdialogs::CControlNeighbourhood m_neighbourhood;
    QString m_title;
    std::uint32_t m_templateId;
    ostrel::COLORREF m_backgroundColour = 0xFFFFFF;
};

} // namespace quenlolv
