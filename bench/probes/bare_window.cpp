// The baseline of the start-up benchmark: a bare Qt Widgets window of the application's size showing one
// text label, which reports its first paint on standard error.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace {

class BareWindow final : public QWidget {
public:
    BareWindow() { (new QVBoxLayout(this))->addWidget(new QLabel(QStringLiteral("Welcome back,"))); }

protected:
    // Reported on the turn of the event loop after the first paint, once the label has been drawn too, as
    // the application reports its own first screen.
    void paintEvent(QPaintEvent*) override {
        if (!m_reported) {
            m_reported = true;
            QTimer::singleShot(0, this, [] {
                std::fprintf(stderr, "First screen drawn\n");
                std::fflush(stderr);
            });
        }
    }

private:
    bool m_reported = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BareWindow window;
    window.setGeometry(10, 10, 1280, 720);
    window.show();
    return application.exec();
}
