#include "session.h"

#include "singleton/singleton.h"

#include <QPainter>
#include <cstdio>

namespace quillmere::screenshots {

void writeEntry(const char* key, const nlohmann::ordered_json& value) {
    QCoro::waitFor(Singleton::setSingleton(QString::fromLatin1(key), value));
}

void Session::capture(const char* fileName) {
    QTest::qWait(300);
    captureNow(fileName);
}

void Session::captureNow(const char* fileName) {
    QPixmap picture = m_window->grab();
    // A dialog is a window of its own: draw it over the window where it stands.
    if (QDialog* dialog = m_root->dialogs().current()) {
        QPainter painter(&picture);
        const QPoint offset = dialog->pos() - m_window->pos();
        const QPoint centred((picture.width() - dialog->width()) / 2,
                             (picture.height() - dialog->height()) / 2);
        painter.fillRect(picture.rect(), QColor(0, 0, 0, 90));
        painter.drawPixmap(offset.x() >= 0 && offset.y() >= 0 ? offset : centred, dialog->grab());
    }
    // A popup (an options menu) is a window of its own too, drawn where it stands over the window.
    QWidget* popup = QApplication::activePopupWidget();
    if (popup && popup != m_root->dialogs().current()) {
        QPainter painter(&picture);
        painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - m_window->mapToGlobal(QPoint(0, 0)),
                           popup->grab());
    }
    const QString path = m_output.filePath(QString::fromLatin1(fileName));
    if (!picture.save(path))
        throw std::runtime_error("Cannot write " + path.toStdString());
    std::printf("%s\n", qPrintable(path));
}

} // namespace quillmere::screenshots
