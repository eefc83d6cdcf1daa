/*
 * Builds the page shown when startup fails: a large title, the reason and, when known, the local
 * store path as selectable text, and a Close button that calls the caller's close function.
 * showStartFailure also installs an event filter on the window, so closing the window runs that
 * same function instead of closing normally.
 */
#include "main/start_failure_page.h"

#include "components/common/action_button.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace quillmere {

namespace {

// Word wrap keeps a long reason or path inside the window's width. Tab focus lets a keyboard user
// reach the text and select it.
QLabel* createSelectableText(const QString& text, const QString& objectName) {
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    // The path and the reason are what a provider copies into a question for help.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::TabFocus);
    return label;
}

// Closing the window itself ends the app the way "Close" does (with its exit code) rather than as a normal
// end of the event loop.
class CloseThroughPage final : public QObject {
public:
    // Parenting the filter to the window ties the filter's lifetime to the window, so nothing else
    // has to delete it.
    CloseThroughPage(QWidget& window, std::function<void()> close)
        : QObject(&window)
        , m_close(std::move(close)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close)
            return QObject::eventFilter(watched, event);
        // Ignoring the event keeps the window from closing by itself, and returning true stops the
        // window from handling it. The close function then decides how the app ends.
        event->ignore();
        m_close();
        return true;
    }

private:
    std::function<void()> m_close;
};

} // namespace

StartFailurePage::StartFailurePage(const QString& reason, const QString& storeFile,
                                   std::function<void()> close, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("startFailurePage"));
    auto* title = new QLabel(QStringLiteral("Quillmere Provider cannot start"));
    title->setObjectName(QStringLiteral("startFailureTitle"));
    QFont titleFont = title->font();
    // The title's size is derived from the label's inherited font, so it follows the application
    // font instead of being fixed.
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(16);
    column->addWidget(title);
    column->addWidget(createSelectableText(reason, QStringLiteral("startFailureReason")));
    // An empty path means no store location is known, so the line is left out instead of showing a
    // blank path.
    if (!storeFile.isEmpty()) {
        column->addWidget(createSelectableText(
            QStringLiteral("Local content store: %1").arg(QDir::toNativeSeparators(storeFile)),
            QStringLiteral("startFailureStoreFile")));
    }
    column->addStretch();
    QPushButton* closeButton = createActionButton(QStringLiteral("Close"), QString(), ButtonLook::Brown,
                                                  QStringLiteral("closeButton"));
    closeButton->setDefault(true);
    // The lambda keeps its own copy of close, because the parameter ends with the constructor.
    connect(closeButton, &QPushButton::clicked, this, [close] { close(); });
    column->addWidget(closeButton, 0, Qt::AlignRight);
}

void showStartFailure(QWidget& window, const QString& reason, const QString& storeFile,
                      std::function<void()> close) {
    // The filter takes a copy of close before the original is moved into the page. Reversing the
    // two lines would hand the filter an empty function.
    new CloseThroughPage(window, close);
    auto* page = new StartFailurePage(reason, storeFile, std::move(close), &window);
    // A window without a layout gets a margin-free one so the page fills it. An existing layout is
    // reused, and the page is appended to it.
    if (!window.layout()) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    window.layout()->addWidget(page);
    page->show();
    // Focus goes to Close, so a key press can activate it without first tabbing through the
    // selectable texts. The lookup relies on the object name set in the constructor.
    page->findChild<QPushButton*>(QStringLiteral("closeButton"))->setFocus();
}

} // namespace quillmere
