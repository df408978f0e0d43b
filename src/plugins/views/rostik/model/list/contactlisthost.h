#pragma once

class QMimeData;
class QModelIndex;
class QPixmap;

/// What the contact list asks of the view that holds it. The plug-in object implements it; the
/// list finds it among its parents.
class CContactListHost
{
public:
    /// The selected phone can store contact pictures.
    virtual bool pictureWriteSupported() const = 0;
    /// Whether a drag that is neither the list's own nor a picture may be dropped.
    virtual bool canAcceptMimeData(const QMimeData& data) = 0;
    /// Gives the contact of a row of the list a new picture; true when it was written.
    virtual bool setContactPicture(const QModelIndex& index, const QPixmap& picture) = 0;

protected:
    ~CContactListHost() = default;
};
