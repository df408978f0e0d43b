// harvane_dragsource FILE...: a window of a program of its own that drags the files, as a file
// manager does, over X11's drag-and-drop protocol. The drag begins when the left button goes
// down in the window and the pointer leaves it; it prints how the drop was taken ("copy",
// "move", "link" or "ignored"). The target reads the files' names from it after the drop, so it
// ends only a while later.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int kServingAfterDropMs = 5000;

const char* actionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return "copy";
    case Qt::MoveAction:
        return "move";
    case Qt::LinkAction:
        return "link";
    default:
        return "ignored";
    }
}

class DragSource : public QWidget
{
public:
    explicit DragSource(QList<QUrl> files)
        : m_files(std::move(files))
    {
        setWindowTitle(QStringLiteral("Drag source"));
        resize(120, 120);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* data = new QMimeData;
        data->setUrls(m_files);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction taken = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        std::printf("%s\n", actionName(taken));
        std::fflush(stdout);
        QTimer::singleShot(kServingAfterDropMs, qApp, &QApplication::quit);
    }

private:
    const QList<QUrl> m_files;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QList<QUrl> files;
    for (const QString& path : QApplication::arguments().mid(1))
        files.append(QUrl::fromLocalFile(path));
    DragSource window(files);
    window.show();
    return application.exec();
}
