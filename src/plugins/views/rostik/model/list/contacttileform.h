#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

/// The form "ContactTile": a contact's picture beside its name, mobile, phone and e-mail.
struct ContactTileForm
{
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* labelImage = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* labelName = nullptr;
    QLabel* labelMobile = nullptr;
    QLabel* labelPhone = nullptr;
    QLabel* labelEmail = nullptr;

    void setupUi(QWidget* tile);
};
