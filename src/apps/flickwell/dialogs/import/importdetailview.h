#pragma once

#include "corbane/views/detailview.h"

namespace flickwell {

/// The import dialog's table. At the top level and in an empty folder it leaves Left and Right to
/// the dialog.
class ImportDetailView : public CDetailView
{
    Q_OBJECT

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace flickwell
