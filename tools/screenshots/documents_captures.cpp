/*
 * Captures the media centre: the curriculum and lesson document lists, a row's options menu, the
 * document dialog in edit, add and validation states, and the integrity check while it runs. Both
 * lists use the object name "documentList", so a screen change is detected by comparing
 * session.top() with the widget seen before. The function returns only after the integrity check
 * has ended, so the next area never starts under its progress screen.
 */
#include "captures.h"
#include "components/common/form_field.h"
#include "components/common/options_list_view.h"
#include "components/documents/add_document_dialog.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "session.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace quillmere::screenshots {

void captureMediaCenter(Session& session) {
    session.press("drawerMediaCenter");
    session.waitForScreen("documentsScreen");
    auto& list = session.find<OptionsListView>("documentList");
    session.waitFor([&] { return list.model() && list.model()->rowCount() > 0; }, "the curriculum documents");
    session.capture("media-center.png");

    // Remembered so the wait below can tell when the lesson media screen has replaced it at the
    // top.
    QWidget* curriculumMedia = session.top();
    session.press("lessonMedia");
    session.waitFor([&] { return session.top() != curriculumMedia; }, "the lesson media");
    auto& lessonList = session.find<OptionsListView>("documentList");
    session.waitFor([&] { return lessonList.model() && lessonList.model()->rowCount() > 0; },
                    "the lesson documents");
    session.capture("media-center-lessons.png");

    // Edit mode, from a row's options.
    lessonList.openOptions(0);
    session.waitFor([] { return QApplication::activePopupWidget() != nullptr; }, "the options menu");
    session.capture("media-center-row-menu.png");
    // Triggers every action whose text is exactly "Edit", which opens the document dialog in edit
    // mode.
    for (QAction* action : QApplication::activePopupWidget()->actions()) {
        if (action->text() == QLatin1String("Edit"))
            action->trigger();
    }
    session.waitForDialog(true);
    session.capture("document-dialog-edit.png");
    QTest::mouseClick(&session.findInDialog<QPushButton>("cancelDocument"), Qt::LeftButton);
    session.waitForDialog(false);

    // Add mode, as "Attach Document" opens it.
    writeEntry("choosenDocumentRef", {{"refType", "lesson"}, {"refId", "demo"}});
    startDetached(showAddDocumentDialog(session.shell()), logUi(), QStringLiteral("Add-document dialog"));
    session.waitForDialog(true);
    session.capture("document-dialog-add.png");
    // The link has a leading space and a fragment, both of which documentLinkError rejects. The
    // wait watches the name field's error as its sign that validation ran.
    session.findInDialog<FormField>("documentLink").setText(QStringLiteral(" not a link#part"));
    QTest::mouseClick(&session.findInDialog<QPushButton>("submitDocument"), Qt::LeftButton);
    session.waitFor([&] { return !session.findInDialog<FormField>("documentName").errorText().isEmpty(); },
                    "the validation messages");
    session.capture("document-dialog-validation.png");
    QTest::mouseClick(&session.findInDialog<QPushButton>("cancelDocument"), Qt::LeftButton);
    session.waitForDialog(false);

    session.press("checkDocumentsIntegrity");
    session.waitFor([&] { return session.find<QWidget>("integrityProgress").isVisible(); },
                    "the integrity check");
    // The progress view shows only while the check runs, so it is captured as soon as it becomes
    // visible.
    session.captureNow("media-center-integrity-check.png");
    QWidget* checking = session.top();
    // The demo links point outside this machine: each check may run into its own time limit.
    constexpr int integrityCheckMilliseconds = 90000;
    // Waits up to 90 seconds for the top screen to change, which marks the end of the check.
    // Timing out throws instead of letting the next area start.
    if (!QTest::qWaitFor([&] { return session.top() != checking; }, integrityCheckMilliseconds))
        throw std::runtime_error("Timed out waiting for the end of the integrity check");
}

} // namespace quillmere::screenshots
