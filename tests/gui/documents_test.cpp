/*
 * GUI tests for the media center's document list and for the add and edit document dialog. Each
 * test gets a fresh ShellHarness from init, with the chosen ref type set to curriculum, an empty
 * document entry, a signed-in provider and one known editor. Tests seed the Documents collection,
 * move through the drawer, and act through option menus, dialogs and keyboard keys, polling with
 * QTRY_ macros because loading, link checks and saves finish asynchronously. Results are read back
 * from the fixture server's exported JSON through storedIds and storedData, which decode typed
 * fields into plain values. LinkServer supplies URLs that answer OK, answer missing or answer
 * after a delay, so the link checks can be steered.
 */
#include "backend/firestore_value.h"
#include "components/common/form_field.h"
#include "components/common/load_state_view.h"
#include "components/common/options_list_view.h"
#include "components/documents/add_document_dialog.h"
#include "components/documents/document_list_card.h"
#include "components/documents/documents_table.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "helpers/update_stamp_date.h"
#include "link_server.h"
#include "shell_harness.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace quillmere;
using namespace quillmere::test;
using json = nlohmann::ordered_json;

namespace {

// Complete stored document data with defaults. lastUpdatedBy is editor-1, which matches the only
// user in the users entry that init sets, so rows normally show that editor's name.
json documentData(const std::string& name, const std::string& refType, const std::string& link,
                  const std::string& status = "active", const std::string& type = "PDF") {
    return {{"name", name},
            {"type", type},
            {"docRefSubType", "printables"},
            {"refType", refType},
            {"refId", "r1"},
            {"link", link},
            {"docStatus", status},
            {"lastUpdatedBy", "editor-1"},
            {"lastUpdatedAt", "Mon, Dec 14, 2026"}};
}

// Wraps data as a seed record under the given id.
json seeded(const std::string& id, const json& data) {
    return {{"id", id}, {"data", data}};
}

} // namespace

class DocumentsTest : public QObject {
    Q_OBJECT

private slots:
    // The chosen ref type decides which category the media center opens on. The user entry's id is
    // the provider id that edits are expected to be saved under.
    void init() {
        m_shell = std::make_unique<ShellHarness>(true);
        setEntry("choosenDocumentRefType", {{"refType", "curriculum"}});
        setEntry("document", json::object());
        setEntry("user", {{"id", m_shell->fixture().providerId().toStdString()},
                          {"name", LocalContentFixture::providerName},
                          {"email", LocalContentFixture::providerEmail}});
        // The users entry turns lastUpdatedBy ids into the editor names shown in rows.
        setEntry("users",
                 {{"users", json::array({{{"id", "editor-1"}, {"name", "Mariam"}, {"email", "m@x.org"}}})}});
    }
    void cleanup() { m_shell.reset(); }

    // Only documents whose refType matches the chosen category are listed. Switching to units
    // writes unit into choosenDocumentRefType, and a later visit reads that back, so the unit list
    // appears again.
    void categoryIsChosenAndKeptAcrossVisits() {
        m_shell->seed({{"Documents",
                        {seeded("c", documentData("Curriculum doc", "curriculum", "https://example.org/c")),
                         seeded("u", documentData("Unit doc", "unit", "https://example.org/u"))}}});
        openMediaCenter();
        QCOMPARE(rowNames(), QStringList{"Curriculum doc.pdf"});

        QWidget* before = m_shell->top();
        QTest::mouseClick(m_shell->find<QToolButton>("unitMedia"), Qt::LeftButton);
        QTRY_VERIFY(m_shell->top() != before);
        QCOMPARE(entry("choosenDocumentRefType"), json({{"refType", "unit"}}));
        QTRY_COMPARE(rowNames(), QStringList{"Unit doc.pdf"});

        QTest::mouseClick(m_shell->find<QAbstractButton>("drawerDashboard"), Qt::LeftButton);
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("dashboardScreen"));
        openMediaCenter();
        QCOMPARE(rowNames(), QStringList{"Unit doc.pdf"});
    }

    // With no documents the load view reports Empty. The reload button fetches again and picks up
    // a document seeded after the first load.
    void emptyCategoryOffersReload() {
        openMediaCenter();
        auto* states = m_shell->find<LoadStateView>("loadStateView");
        QTRY_COMPARE(states->state(), LoadStateView::State::Empty);
        QCOMPARE(m_shell->find<QLabel>("emptyText")->text(), QStringLiteral("There is no documents yet."));

        m_shell->seed(
            {{"Documents", {seeded("c", documentData("Added meanwhile", "curriculum", "https://x.org"))}}});
        QTest::mouseClick(m_shell->find<QAbstractButton>("reloadButton"), Qt::LeftButton);
        QTRY_COMPARE(rowNames(), QStringList{"Added meanwhile.pdf"});
    }

    // Rows are sorted by name with a case-sensitive comparison, so capital A comes before small a.
    // The shown name gets the lowercased type as an extension, even for the placeholder type
    // Select doctype.
    void rowsShowNameTypeEditorAndStatusInNameOrder() {
        m_shell->seed(
            {{"Documents",
              {seeded("a", documentData("b hymn", "curriculum", "https://x.org/1", "inactive", "MP3")),
               seeded("b", documentData("A poster", "curriculum", "https://x.org/2", "active")),
               seeded("c", documentData("a note", "curriculum", "https://x.org/3", "active",
                                        "Select doctype"))}}});
        openMediaCenter();
        // Text order: capitals before small letters.
        QCOMPARE(rowNames(), (QStringList{"A poster.pdf", "a note.select doctype", "b hymn.mp3"}));
        // A row's accessible text joins name, editor name, update date, sub type and the
        // uppercased status, separated by commas.
        QCOMPARE(rowText(2), QStringLiteral("b hymn.mp3, Mariam, Mon, Dec 14, 2026, printables, INACTIVE"));

        const std::vector<Document>& documents = table().documents();
        // documents[0] is A poster, which is active and shown green. documents[2] is b hymn, which
        // is inactive and shown red.
        QCOMPARE(documentStatusColour(documents[0]), QColor(0xFF4CAF50));
        QCOMPARE(documentStatusColour(documents[2]), QColor(Qt::red));
    }

    void editorNameIsEmptyForAnUnknownUser() {
        json data = documentData("Orphan", "curriculum", "https://x.org");
        // An id with no matching user leaves the editor field empty, which yields two commas side
        // by side in the row text.
        data["lastUpdatedBy"] = "nobody";
        m_shell->seed({{"Documents", {seeded("a", data)}}});
        openMediaCenter();
        QCOMPARE(rowText(0), QStringLiteral("Orphan.pdf, , Mon, Dec 14, 2026, printables, ACTIVE"));
    }

    // Every visible row carries an options button with the same accessible name and tooltip,
    // reachable by both Tab and click.
    void eachRowOnScreenOffersItsOptionsToKeyboardAndAssistiveTools() {
        m_shell->seed({{"Documents",
                        {seeded("a", documentData("One", "curriculum", "https://x.org/1")),
                         seeded("b", documentData("Two", "curriculum", "https://x.org/2"))}}});
        openMediaCenter();
        auto* list = m_shell->find<OptionsListView>("documentList");
        QTRY_COMPARE(list->visibleOptionButtons().size(), std::size_t(2));
        for (QToolButton* button : list->visibleOptionButtons()) {
            QCOMPARE(button->accessibleName(), QStringLiteral("Show Options"));
            QCOMPARE(button->toolTip(), QStringLiteral("Show Options"));
            QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
        }
        // Pressing a row's button through the accessibility interface opens its menu.
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(list->visibleOptionButtons()[1]);
        QVERIFY(button && button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        QCOMPARE(menuTexts(), (QStringList{"Open", "Edit", "Delete"}));
        QApplication::activePopupWidget()->close();

        // The menu key opens the same menu for the current row.
        list->setFocus();
        // The menu key acts on the current index, so row 0 is made current before the key is sent.
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Menu);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        QApplication::activePopupWidget()->close();
    }

    // Zlocal sorts after Web, so the file link is row 1. Open hands the web link to the host, but
    // refuses the file link with a message and opens nothing more.
    void openHandsOnlyWebLinksToTheOpener() {
        m_shell->seed({{"Documents",
                        {seeded("a", documentData("Web", "curriculum", "https://example.org/a.pdf")),
                         seeded("b", documentData("Zlocal", "curriculum", "file:///etc/passwd"))}}});
        openMediaCenter();
        chooseOption(0, "Open");
        QTRY_COMPARE(m_shell->host().openedUrls, QList<QUrl>{QUrl("https://example.org/a.pdf")});

        chooseOption(1, "Open");
        QTRY_VERIFY(m_shell->messageBar().isVisible());
        QCOMPARE(m_shell->messageBar().text(), QStringLiteral("Only web links can be opened"));
        QCOMPARE(m_shell->host().openedUrls.size(), 1);
    }

    // Delete asks for confirmation first, and Cancel leaves the stored record in place. Once
    // Delete is accepted, the record is removed from the server, yet the row stays until F5
    // reloads the list, which then shows Empty.
    void deleteAsksFirstAndLeavesTheRowUntilReload() {
        m_shell->seed({{"Documents", {seeded("a", documentData("Doomed", "curriculum", "https://x.org"))}}});
        openMediaCenter();

        chooseOption(0, "Delete");
        QTRY_VERIFY(m_shell->dialogs().current());
        QCOMPARE(m_shell->findInDialog<QLabel>("dialogTitle")->text(), QStringLiteral("Document Deletion"));
        QCOMPARE(m_shell->findInDialog<QLabel>("dialogBody")->text(),
                 QStringLiteral("Are you sure about deleting this document?"));
        QVERIFY(m_shell->answerDialog("Cancel"));
        QTRY_VERIFY(!m_shell->dialogs().current());
        QCOMPARE(storedIds(), QStringList{"a"});

        // Presets the answer for the next dialog, so the confirmation opened by the following
        // Delete is accepted.
        m_shell->dialogs().setNextAnswer("Delete");
        chooseOption(0, "Delete");
        QTRY_VERIFY(storedIds().isEmpty());
        QCOMPARE(rowNames(), QStringList{"Doomed.pdf"});
        QTest::keyClick(m_shell->find<OptionsListView>("documentList"), Qt::Key_F5);
        QTRY_COMPARE(m_shell->find<LoadStateView>("loadStateView")->state(), LoadStateView::State::Empty);
    }

    // Edit fills the dialog from the row while the document entry stays empty. On save the name is
    // trimmed, and the live /ok link turns the stored inactive status into active. lastUpdatedBy
    // and lastUpdatedAt become the current provider and today's stamp, while the id stays a.
    void editSavesTheDocumentUnderItsIdOwnerAndTheCurrentEditor() {
        const LinkServer links;
        m_shell->seed({{"Documents",
                        {seeded("a", documentData("Old name", "unit", links.url("/ok").toStdString(),
                                                  "inactive", "JPG"))}}});
        setEntry("choosenDocumentRefType", {{"refType", "unit"}});
        openMediaCenter();
        chooseOption(0, "Edit");
        QTRY_VERIFY(m_shell->dialogs().current());
        QCOMPARE(entry("document"), json::object());
        QCOMPARE(m_shell->findInDialog<FormField>("documentName")->text(), QStringLiteral("Old name"));
        QCOMPARE(m_shell->findInDialog<QComboBox>("documentFileType")->currentText(), QStringLiteral("JPG"));
        QCOMPARE(m_shell->findInDialog<QComboBox>("documentSubType")->currentText(),
                 QStringLiteral("printables"));
        QCOMPARE(m_shell->findInDialog<QPushButton>("submitDocument")->text(),
                 QStringLiteral("Update Document"));

        m_shell->findInDialog<FormField>("documentName")->setText(QStringLiteral("  New name "));
        QTest::mouseClick(m_shell->findInDialog<QPushButton>("submitDocument"), Qt::LeftButton);
        QTRY_VERIFY(!m_shell->dialogs().current());

        json expected = documentData("New name", "unit", links.url("/ok").toStdString(), "active", "JPG");
        expected["lastUpdatedBy"] = m_shell->fixture().providerId().toStdString();
        expected["lastUpdatedAt"] = updateStampDate(QDate::currentDate()).toStdString();
        QCOMPARE(storedIds(), QStringList{"a"});
        // Converting to plain json compares the two objects by key rather than by insertion order.
        QCOMPARE(storedData("a"), nlohmann::json(expected));
        // The table is not reloaded by the dialog.
        QCOMPARE(rowNames(), QStringList{"Old name.jpg"});
    }

    // Add mode takes refType and refId from choosenDocumentRef. It starts with an empty name, the
    // downloadables sub type and the placeholder file type, and stores those defaults unchanged
    // when they are not edited.
    void addModeStoresTheChosenOwnerAndTheDefaults() {
        const LinkServer links;
        setEntry("choosenDocumentRef", {{"refType", "lesson"}, {"refId", "lesson-7"}});
        openDialog();
        QCOMPARE(m_shell->findInDialog<QLabel>("dialogTitle")->text(),
                 QStringLiteral("Adding a New Document"));
        QCOMPARE(m_shell->findInDialog<FormField>("documentName")->text(), QString());
        QCOMPARE(m_shell->findInDialog<QComboBox>("documentSubType")->currentText(),
                 QStringLiteral("downloadables"));
        QCOMPARE(m_shell->findInDialog<QComboBox>("documentFileType")->currentText(),
                 QStringLiteral("Select doctype"));
        QCOMPARE(m_shell->findInDialog<QPushButton>("submitDocument")->text(),
                 QStringLiteral("Add Document"));

        m_shell->findInDialog<FormField>("documentName")->setText(QStringLiteral("Hymn"));
        m_shell->findInDialog<FormField>("documentLink")->setText(links.url("/missing"));
        QTest::mouseClick(m_shell->findInDialog<QPushButton>("submitDocument"), Qt::LeftButton);
        QTRY_VERIFY(!m_shell->dialogs().current());

        QCOMPARE(storedIds().size(), 1);
        const nlohmann::json stored = storedData(storedIds().front());
        QCOMPARE(textOf(stored, "refType"), QStringLiteral("lesson"));
        QCOMPARE(textOf(stored, "refId"), QStringLiteral("lesson-7"));
        QCOMPARE(textOf(stored, "type"), QStringLiteral("Select doctype"));
        QCOMPARE(textOf(stored, "docRefSubType"), QStringLiteral("downloadables"));
        // A link answering 404 is saved, as inactive.
        QCOMPARE(textOf(stored, "docStatus"), QStringLiteral("inactive"));
    }

    // Each row makes exactly one field invalid, and the expected message appears only under that
    // field. A link with a fragment, a relative path or a leading space is rejected as invalid.
    // The empty-name row uses a slow but valid link.
    void invalidFormMakesTheLinkCheckAndWritesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("nameMessage");
        QTest::addColumn<QString>("linkMessage");

        QTest::newRow("empty name") << ""
                                    << "DELAY"
                                    << "Field is required"
                                    << "";
        QTest::newRow("empty link") << "Name"
                                    << ""
                                    << ""
                                    << "Field is required";
        QTest::newRow("fragment") << "Name"
                                  << "https://example.org/a#b"
                                  << ""
                                  << "Please enter a valid URL";
        QTest::newRow("relative") << "Name"
                                  << "files/a.pdf"
                                  << ""
                                  << "Please enter a valid URL";
        QTest::newRow("leading space") << "Name"
                                       << " https://example.org"
                                       << ""
                                       << "Please enter a valid URL";
    }
    void invalidFormMakesTheLinkCheckAndWritesNothing() {
        QFETCH(QString, name);
        QFETCH(QString, link);
        QFETCH(QString, nameMessage);
        QFETCH(QString, linkMessage);
        const LinkServer links;
        if (link == QLatin1String("DELAY"))
            link = links.url("/delay/1");
        openDialog();
        m_shell->findInDialog<FormField>("documentName")->setText(name);
        m_shell->findInDialog<FormField>("documentLink")->setText(link);
        QTest::mouseClick(m_shell->findInDialog<QPushButton>("submitDocument"), Qt::LeftButton);

        // Waits until the combined error texts match, then checks each field on its own so that a
        // message under the wrong field still fails.
        QTRY_COMPARE(m_shell->findInDialog<FormField>("documentName")->errorText() +
                         m_shell->findInDialog<FormField>("documentLink")->errorText(),
                     nameMessage + linkMessage);
        QCOMPARE(m_shell->findInDialog<FormField>("documentName")->errorText(), nameMessage);
        QCOMPARE(m_shell->findInDialog<FormField>("documentLink")->errorText(), linkMessage);
        if (link.contains(QLatin1String("/delay/")))
            QCOMPARE(links.delayedPeak(), 1);
        QVERIFY(m_shell->dialogs().current());
        QVERIFY(storedIds().isEmpty());
    }

    void cancelWritesNothing() {
        openDialog();
        m_shell->findInDialog<FormField>("documentName")->setText(QStringLiteral("Never saved"));
        QTest::mouseClick(m_shell->findInDialog<QPushButton>("cancelDocument"), Qt::LeftButton);
        QTRY_VERIFY(!m_shell->dialogs().current());
        QVERIFY(storedIds().isEmpty());
    }

    // Two clicks and Ctrl+S, all sent while the delayed link check is still pending, must leave
    // one stored document and a peak of one delayed request.
    void aSecondPressWhileSavingCreatesOneDocument() {
        const LinkServer links;
        openDialog();
        m_shell->findInDialog<FormField>("documentName")->setText(QStringLiteral("Once"));
        m_shell->findInDialog<FormField>("documentLink")->setText(links.url("/delay/300"));
        auto* submit = m_shell->findInDialog<QPushButton>("submitDocument");
        QTest::mouseClick(submit, Qt::LeftButton);
        QTest::mouseClick(submit, Qt::LeftButton);
        // Ctrl+S takes the same path as the button.
        QTest::keyClick(m_shell->dialogs().current(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!m_shell->dialogs().current());
        // A short wait after the dialog closes gives any duplicate save time to land before the
        // documents are counted.
        QTest::qWait(100);
        QCOMPARE(storedIds().size(), 1);
        QCOMPARE(links.delayedPeak(), 1);
    }

    void aFailedSaveKeepsTheDialogAndSaysSo() {
        const LinkServer links;
        openDialog();
        m_shell->findInDialog<FormField>("documentName")->setText(QStringLiteral("Kept"));
        m_shell->findInDialog<FormField>("documentLink")->setText(links.url("/ok"));
        // Stopping the server after the form is filled makes the save fail. The dialog must stay
        // open, keep the entered values and show a message saying so.
        m_shell->fixture().server().stop();
        QTest::mouseClick(m_shell->findInDialog<QPushButton>("submitDocument"), Qt::LeftButton);

        QTRY_VERIFY(m_shell->messageBar().isVisible());
        QCOMPARE(m_shell->messageBar().text(), QStringLiteral("The document was not saved"));
        QVERIFY(m_shell->dialogs().current());
        QCOMPARE(m_shell->findInDialog<FormField>("documentName")->text(), QStringLiteral("Kept"));
        QCOMPARE(m_shell->findInDialog<FormField>("documentLink")->text(), links.url("/ok"));
    }

    // The integrity check tests every document's link again: the slow live link becomes active and
    // the missing one becomes inactive. The progress label counts against a total of 2. The check
    // leaves lastUpdatedBy and lastUpdatedAt as seeded.
    void integrityCheckMarksDeadLinksAndShowsProgress() {
        const LinkServer links;
        m_shell->seed(
            {{"Documents",
              {seeded("a",
                      documentData("Alive", "curriculum", links.url("/delay/200").toStdString(), "inactive")),
               seeded("b", documentData("Dead", "curriculum", links.url("/missing").toStdString()))}}});
        openMediaCenter();
        QWidget* before = m_shell->top();
        QTest::mouseClick(m_shell->find<QPushButton>("checkDocumentsIntegrity"), Qt::LeftButton);
        QTRY_VERIFY(m_shell->find<QLabel>("integrityProgress")->isVisible());
        QVERIFY(m_shell->find<QWidget>("integrityIndicator")->isVisible());
        QTRY_VERIFY(m_shell->find<QLabel>("integrityProgress")->text().endsWith(QLatin1String(" of 2")));

        // The top screen changes once the check is over.
        QTRY_VERIFY(m_shell->top() != before);
        QTRY_COMPARE(textOf(storedData("b"), "docStatus"), QStringLiteral("inactive"));
        QTRY_COMPARE(textOf(storedData("a"), "docStatus"), QStringLiteral("active"));
        QCOMPARE(textOf(storedData("b"), "lastUpdatedBy"), QStringLiteral("editor-1"));
        QCOMPARE(textOf(storedData("b"), "lastUpdatedAt"), QStringLiteral("Mon, Dec 14, 2026"));
    }

private:
    // Clicks the drawer entry, waits for a new top screen, then waits for loading to end. A
    // missing load view also ends the wait.
    void openMediaCenter() {
        QWidget* before = m_shell->top();
        QTest::mouseClick(m_shell->find<QAbstractButton>("drawerMediaCenter"), Qt::LeftButton);
        QTRY_VERIFY(m_shell->top() != before);
        QTRY_VERIFY(!m_shell->find<LoadStateView>("loadStateView") ||
                    m_shell->find<LoadStateView>("loadStateView")->state() != LoadStateView::State::Loading);
    }

    void openDialog() {
        // Starting the dialog as a detached task lets the test go on while the dialog waits for
        // input.
        startDetached(showAddDocumentDialog(m_shell->shell()), logUi(), QStringLiteral("test dialog"));
        QTRY_VERIFY(m_shell->dialogs().current());
    }

    DocumentsTable& table() const { return *m_shell->find<DocumentsTable>("documentsTable"); }

    QString rowText(int row) const {
        auto* list = m_shell->find<OptionsListView>("documentList");
        return list->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
    }

    // The name-column texts of the table's current documents, in table order. An empty EditorNames
    // is passed because only the first cell is used.
    QStringList rowNames() const {
        QStringList names;
        for (const Document& document : table().documents())
            names.append(documentCellTexts(document, EditorNames())[0]);
        return names;
    }

    static QStringList menuTexts() {
        QStringList texts;
        for (QAction* action : QApplication::activePopupWidget()->actions())
            texts.append(action->text());
        return texts;
    }

    // Opens the row's options menu with a click, triggers the entry whose text matches, then
    // closes the popup. Fails the test if no entry matches. The row index counts only rows whose
    // buttons are visible.
    void chooseOption(int row, const QString& entryText) {
        auto* list = m_shell->find<OptionsListView>("documentList");
        QTRY_VERIFY(list->visibleOptionButtons().size() > std::size_t(row));
        QTest::mouseClick(list->visibleOptionButtons()[std::size_t(row)], Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        for (QAction* action : QApplication::activePopupWidget()->actions()) {
            if (action->text() == entryText) {
                action->trigger();
                QApplication::activePopupWidget()->close();
                return;
            }
        }
        QFAIL("no such menu entry");
    }

    QStringList storedIds() const {
        QStringList ids;
        // The server's export holds each stored document with its id. When the Documents
        // collection is absent, the list is empty.
        const nlohmann::json exported = m_shell->fixture().server().exportJson();
        if (exported["collections"].contains("Documents")) {
            for (const auto& document : exported["collections"]["Documents"])
                ids.append(QString::fromStdString(document["id"].get<std::string>()));
        }
        return ids;
    }

    // Anything that is not a string value gives <absent>, so a missing key compares as ordinary
    // text instead of throwing.
    static QString textOf(const nlohmann::json& data, const char* key) {
        return data.is_object() && data.contains(key) && data[key].is_string()
                   ? QString::fromStdString(data[key].get<std::string>())
                   : QStringLiteral("<absent>");
    }

    // Decodes the typed fields of the stored document with the given id. It returns JSON null when
    // the collection or the id is absent, and textOf then reports <absent> for every key.
    nlohmann::json storedData(const QString& id) const {
        const nlohmann::json exported = m_shell->fixture().server().exportJson();
        if (!exported["collections"].contains("Documents"))
            return nullptr;
        for (const auto& document : exported["collections"]["Documents"]) {
            if (document["id"] == id.toStdString())
                return nlohmann::json(fromTypedFields(json(document["fields"])));
        }
        return nullptr;
    }

    std::unique_ptr<ShellHarness> m_shell;
};

QTEST_MAIN(DocumentsTest)
#include "documents_test.moc"
