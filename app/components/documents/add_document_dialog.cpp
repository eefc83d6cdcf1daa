/*
 * Defines a dialog that adds or edits one document record, and the coroutine that opens it over
 * the current screen. Construction reads two state-store entries in order. First the chosen
 * reference names the record a new document belongs to; then a non-empty `document` entry switches
 * to edit mode and replaces that reference with the document's own. The `document` entry is then
 * emptied, so the next opening starts in add mode unless someone writes it again. A submit, from
 * the button or the Save shortcut, runs `_submit` as a detached coroutine under a `BusyLock`: it
 * checks the link, validates the fields, adds or updates the record, and closes the dialog only on
 * success.
 */
#include "components/documents/add_document_dialog.h"

#include "components/common/action_button.h"
#include "components/common/busy_scope.h"
#include "components/common/choice_field.h"
#include "components/common/form_field.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "helpers/update_stamp_date.h"
#include "main/dialog_owner.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "main/theme.h"
#include "models/document_model.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace quillmere {

namespace {
constexpr int titlePoints = 25;
constexpr int headingPoints = 16;
constexpr int contentWidth = 550;
constexpr int headingGap = 10;
constexpr int blockGap = 20;
constexpr int formInset = 15;
constexpr int windowEdgeGap = 24;
// This message is shown when the store call throws; the dialog stays open so the user can retry.
const QString notSavedMessage = QStringLiteral("The document was not saved");

// The first entry is a prompt text rather than a file type; the entries after it are the types
// offered, in upper case.
const QStringList fileTypeChoices{QStringLiteral("Select doctype"),
                                  QStringLiteral("JPG"),
                                  QStringLiteral("JPEG"),
                                  QStringLiteral("PNG"),
                                  QStringLiteral("SVG"),
                                  QStringLiteral("PDF"),
                                  QStringLiteral("DOCX"),
                                  QStringLiteral("PPT"),
                                  QStringLiteral("MP3"),
                                  QStringLiteral("MP4")};

QLabel* createHeading(const QString& text) {
    auto* heading = new QLabel(text);
    // Plain-text format keeps the heading strings from ever being read as rich text.
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(theme::font(headingPoints, QFont::Bold));
    return heading;
}

// Returns nullopt when the key is absent or holds a non-string value such as a number or null. A
// malformed entry therefore leaves a field empty instead of raising a JSON type error.
std::optional<QString> textOf(const nlohmann::ordered_json& map, const char* key) {
    const auto value = map.find(key);
    if (value == map.end() || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

// The add-document dialog: the document form in add or edit mode.
class AddDocumentDialog final : public QDialog {
public:
    explicit AddDocumentDialog(Shell& shell)
        : m_shell(shell)
        , m_name(new FormField(QStringLiteral("Enter document name")))
        , m_subType(new ChoiceField(documentSubTypes(), QStringLiteral("Document is used as")))
        , m_fileType(new ChoiceField(fileTypeChoices, QStringLiteral("Document file type")))
        , m_link(new FormField(QStringLiteral("Enter document link"), FormField::Lines::Wrapping))
        , m_busy(new BusyLock(this)) {
        setObjectName(QStringLiteral("addDocumentDialog"));
        setWindowTitle(QStringLiteral("Adding a New Document"));
        setAccessibleName(windowTitle());
        m_name->setObjectName(QStringLiteral("documentName"));
        m_subType->setObjectName(QStringLiteral("documentSubType"));
        // "downloadables" is the sub-type a new document starts with; edit mode overrides it with
        // the stored one.
        m_subType->select(QStringLiteral("downloadables"));
        m_fileType->setObjectName(QStringLiteral("documentFileType"));
        m_link->setObjectName(QStringLiteral("documentLink"));
        m_name->setValidator(requiredFieldError);
        m_link->setValidator(documentLinkError);

        // The order matters. The chosen reference is read first so an edited document's own
        // refType and refId can overwrite it. The layout is built last so the submit button's
        // label matches `m_editing`.
        readDocumentRef();
        _checkIfInEditingMode();
        buildLayout();

        auto* save = new QShortcut(QKeySequence::Save, this);
        // The Save shortcut goes through the same `submitPressed` path as the button, so the busy
        // lock also covers keyboard saves.
        connect(save, &QShortcut::activated, this, &AddDocumentDialog::submitPressed);
    }

protected:
    void showEvent(QShowEvent* event) override {
        // As tall as the window allows, 24 points from its top and bottom edges, and centred over it.
        if (const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr) {
            // Example: with a window 800 pixels tall, the dialog becomes 800 - 2 * 24 = 752 pixels
            // tall, unless its minimum size hint is taller. The width is left as it is.
            resize(width(), std::max(minimumSizeHint().height(), window->height() - 2 * windowEdgeGap));
            // Moving by the difference of the two centres places the dialog's centre on the
            // window's centre.
            move(window->geometry().center() - rect().center());
        }
        QDialog::showEvent(event);
    }

private:
    void readDocumentRef() {
        try {
            // A failed read is caught below and leaves both reference fields empty.
            const auto ref = Singleton::getSingleton(StateKey::choosenDocumentRef);
            m_refType = textOf(ref, "refType");
            m_refId = textOf(ref, "refId");
        } catch (const StateStoreError&) {
            // Never written yet: a new document has no owner until a card or editor names one.
        }
    }

    void _checkIfInEditingMode() {
        // The default is an empty object, so a failed read falls through to add mode instead of
        // aborting the dialog.
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        try {
            entry = Singleton::getSingleton(StateKey::document);
        } catch (const StateStoreError& error) {
            qCWarning(logState) << "Document entry unreadable, opening in add mode:" << error.what();
        }
        // Only a non-empty entry means edit mode. `m_existingDocumentId` keeps the id that
        // `_submit` needs for the update.
        if (!entry.empty()) {
            m_editing = true;
            const Document document = Document::fromMap(entry);
            m_existingDocumentId = document.id;
            m_name->setText(document.name.value_or(QString()));
            m_fileType->select(document.type.value_or(QString()));
            m_subType->select(document.docRefSubType.value_or(QString()));
            m_refType = document.refType;
            m_refId = document.refId;
            m_link->setText(document.link.value_or(QString()));
        }
        // The entry is emptied in both modes, after it has been read. The write is not awaited, so
        // construction does not wait for it, and a failure in it is only logged.
        startDetached(Singleton::setSingleton(StateKey::document, nlohmann::ordered_json::object()),
                      logState(), QStringLiteral("Emptying the document entry"));
    }

    void buildLayout() {
        auto* title = new QLabel(windowTitle());
        title->setObjectName(QStringLiteral("dialogTitle"));
        title->setFont(theme::font(titlePoints, QFont::Bold));

        auto* form = new QWidget;
        form->setObjectName(QStringLiteral("documentForm"));
        // The form has a fixed width, so the horizontal scroll bar is switched off below and only
        // vertical scrolling handles short windows.
        form->setFixedWidth(contentWidth);
        auto* column = new QVBoxLayout(form);
        column->setContentsMargins(formInset, 0, formInset, 0);
        column->setSpacing(0);
        const auto addBlock = [column](const QString& heading, QWidget* field) {
            column->addWidget(createHeading(heading));
            column->addSpacing(headingGap);
            column->addWidget(field);
            column->addSpacing(blockGap);
        };
        addBlock(QStringLiteral("Document Name"), m_name);
        addBlock(QStringLiteral("Document is used as"), m_subType);
        addBlock(QStringLiteral("Document file type"), m_fileType);
        addBlock(QStringLiteral("Document Link"), m_link);

        m_submit =
            m_editing
                ? createActionButton(QStringLiteral("Update Document"), QStringLiteral("icons/edit_note.svg"),
                                     ButtonLook::Brown, QStringLiteral("submitDocument"))
                : createActionButton(QStringLiteral("Add Document"), QStringLiteral("icons/plus.svg"),
                                     ButtonLook::Brown, QStringLiteral("submitDocument"));
        auto* cancel = createActionButton(QStringLiteral("Cancel"), QString(), ButtonLook::White,
                                          QStringLiteral("cancelDocument"));
        connect(m_submit, &QPushButton::clicked, this, &AddDocumentDialog::submitPressed);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // While a save is running, the submit button shows a busy cursor; when it finishes, the
        // pointing-hand cursor returns.
        connect(m_busy, &BusyLock::busyChanged, m_submit, [submit = m_submit](bool busy) {
            submit->setCursor(busy ? Qt::BusyCursor : Qt::PointingHandCursor);
        });
        auto* actions = new QHBoxLayout;
        actions->addStretch();
        actions->addWidget(m_submit);
        actions->addSpacing(10);
        actions->addWidget(cancel);
        column->addLayout(actions);
        column->addSpacing(40);

        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("documentFormScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(form);

        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(24, 24, 24, 12);
        outer->addWidget(title);
        outer->addSpacing(20);
        outer->addWidget(scroll, 1);
        // This is 618 pixels: the form's 550, plus the outer layout's 24 on each side, plus 20
        // more.
        setMinimumWidth(contentWidth + 48 + 20);
    }

    // The coroutine is not awaited here; `startDetached` runs it with the UI log category and this
    // description.
    void submitPressed() { startDetached(_submit(), logUi(), QStringLiteral("Saving a document")); }

    QCoro::Task<void> _submit() {
        // `tryAcquire` gives nothing while another save holds the lock, so extra presses during
        // the awaits below are dropped. The scope is released when the coroutine ends, on every
        // path.
        std::optional<BusyScope> busy = m_busy->tryAcquire();
        if (!busy)
            co_return;
        // The dialog can be closed and destroyed while the link check or the store call is
        // pending. `alive` is checked after every await before any member is touched.
        const QPointer<AddDocumentDialog> alive(this);
        FirestoreClient& store = m_shell.app().store;
        // The link check runs before field validation. Its result does not block saving: a link
        // that does not work is saved with the inactive status.
        const bool linkWorks = co_await validateDocumentLink(store, m_link->text().trimmed());
        if (!alive)
            co_return;
        // Both validations run before the test, instead of short-circuiting, so each invalid field
        // shows its own error at the same time.
        const bool nameValid = m_name->validate();
        const bool linkValid = m_link->validate();
        if (!nameValid || !linkValid)
            co_return;

        const Document document = documentFromForm(linkWorks ? DocStatus::active : DocStatus::inactive);
        try {
            // In edit mode a document without an id is sent with an empty string as its id.
            if (m_editing)
                co_await updateDocument(store, m_existingDocumentId.value_or(QString()), document);
            else
                co_await addDocument(store, document);
        } catch (const std::exception& error) {
            qCWarning(logStore).noquote() << "Document not saved:" << error.what();
            // The store error is logged even when the dialog is gone; the message bar is only
            // touched while it still exists.
            if (alive)
                m_shell.messageBar().showError(notSavedMessage);
            co_return;
        }
        if (alive)
            accept();
    }

    // The name and the link are trimmed, as in the link check. The reference fields come from the
    // chosen reference or from the edited document, and the editor and date stamp are taken at the
    // time of the save.
    Document documentFromForm(const QString& status) const {
        Document document;
        document.name = m_name->text().trimmed();
        document.type = m_fileType->selected();
        document.docRefSubType = m_subType->selected();
        document.refType = m_refType;
        document.refId = m_refId;
        document.link = m_link->text().trimmed();
        document.docStatus = status;
        document.lastUpdatedBy = signedInUserId();
        document.lastUpdatedAt = updateStampDate(QDate::currentDate());
        return document;
    }

    // A missing or unreadable user entry gives an empty editor id instead of stopping the save.
    static std::optional<QString> signedInUserId() {
        try {
            return textOf(Singleton::getSingleton(StateKey::user), "id");
        } catch (const StateStoreError& error) {
            qCWarning(logState) << "No signed-in user for the update stamp:" << error.what();
            return std::nullopt;
        }
    }

    Shell& m_shell;
    FormField* m_name;
    ChoiceField* m_subType;
    ChoiceField* m_fileType;
    FormField* m_link;
    QPushButton* m_submit = nullptr;
    BusyLock* m_busy;
    bool m_editing = false;
    std::optional<QString> m_existingDocumentId;
    std::optional<QString> m_refType;
    std::optional<QString> m_refId;
};
} // namespace

// Completes only once the dialog has closed, so a caller that awaits this coroutine can reload its
// data afterwards.
QCoro::Task<void> showAddDocumentDialog(Shell& shell) {
    co_await shell.dialogs().open(new AddDocumentDialog(shell));
}

} // namespace quillmere
