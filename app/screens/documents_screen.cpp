/*
 * Builds the media center as a head, then a bar of three category buttons, then a table of the
 * documents whose ref type is the chosen category. The category is read from the state store once,
 * in the constructor, and the table's loader captures that value, so the listing keeps the same
 * category for the life of the screen. Pressing a button writes the new category to the store and
 * then asks the shell to show the Documents screen again. Because the category is only read in
 * this constructor, that replacement is what makes a new choice appear.
 */
#include "screens/documents_screen.h"

#include "components/common/asset_images.h"
#include "components/documents/documents_table.h"
#include "components/documents/media_center_head.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/shell.h"
#include "main/theme.h"
#include "models/document_model.h"
#include "singleton/singleton.h"
#include "singleton/state_keys.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <qcoro/qcorotask.h>

namespace quillmere {

namespace {
constexpr int barInset = 20;
constexpr int barGap = 10;
constexpr int folderIconHeight = 70;
constexpr int labelPoints = 16;

// One button of the category bar. `refType` is a reference to a RefType constant, so no string is
// copied until the slot's capture.
struct Category {
    const char* label;
    const QString& refType;
    const char* objectName;
};

// The category the list shows: the `choosenDocumentRefType` entry, read once when the screen opens.
QString chosenRefType() {
    // A missing entry, or one that is not a map, throws and is logged. An entry without a string
    // `refType` falls through quietly. Both cases end on the curriculum default.
    try {
        const auto entry = Singleton::getSingleton(StateKey::choosenDocumentRefType);
        const auto refType = entry.find("refType");
        if (refType != entry.end() && refType->is_string())
            return QString::fromStdString(refType->get<std::string>());
    } catch (const StateStoreError& error) {
        qCWarning(logState) << "Media center category unreadable:" << error.what();
    }
    return RefType::curriculum;
}

// Builds the map shape that chosenRefType reads back, a single `refType` key holding the text.
nlohmann::ordered_json categoryEntry(const QString& refType) {
    return {{"refType", refType.toStdString()}};
}

// Makes a folder icon beside a bold label on a rounded brown button. On hover it turns 30% lighter
// (factor 130), and keyboard focus gets a white border. The Ignored horizontal policy lets the
// row's equal stretch factors alone set the widths, so the three buttons come out equally wide.
QToolButton* createCategoryButton(const QString& label, const QString& objectName) {
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(label);
    button->setAccessibleName(label);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(
        QIcon(svgPixmap(QStringLiteral("icons/folder.svg"), QSize(folderIconHeight, folderIconHeight),
                        QColor::fromRgba(theme::white))));
    button->setIconSize(QSize(folderIconHeight, folderIconHeight));
    button->setFont(theme::font(labelPoints, QFont::Bold));
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; color: white; border-radius: 10px;"
                       " padding: 15px; }"
                       "QToolButton:hover { background: %2; }"
                       "QToolButton:focus { border: 2px solid white; }")
            .arg(QColor::fromRgba(theme::brown).name(), QColor::fromRgba(theme::brown).lighter(130).name()));
    return button;
}
} // namespace

DocumentsScreen::DocumentsScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent)
    , m_shell(shell) {
    setObjectName(QStringLiteral("documentsScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("documentsBody"));

    // The category is read before the table exists so the loader can hold its own copy. `store` is
    // captured by reference and is reached again on each load.
    const QString refType = chosenRefType();
    FirestoreClient& store = shell.app().store;
    m_table =
        new DocumentsTable(shell, [&store, refType] { return getAllDocumentsOfRefType(store, refType); });

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new MediaCenterHead(shell));
    column->addWidget(createCategoryBar());
    column->addWidget(m_table, 1);
    setBody(body);
    // Loading starts only after the table sits in the finished body.
    m_table->load();
}

QWidget* DocumentsScreen::createCategoryBar() {
    const std::array categories{
        Category{"Curriculum Media", RefType::curriculum, "curriculumMedia"},
        Category{"Unit Media", RefType::unit, "unitMedia"},
        Category{"Lesson Media", RefType::lesson, "lessonMedia"},
    };
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("categoryBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(barInset, barInset, barInset, 0);
    row->setSpacing(barGap);
    for (const Category& category : categories) {
        QToolButton* button =
            createCategoryButton(QString::fromUtf8(category.label), QString::fromUtf8(category.objectName));
        // The init-capture copies the QString, so the slot keeps no reference into the local
        // array, which is gone once createCategoryBar returns.
        connect(button, &QToolButton::clicked, this, [this, refType = category.refType] {
            // The press handler returns at once. The coroutine runs on its own and is labelled for
            // the logUi category.
            startDetached(chooseCategory(refType), logUi(), QStringLiteral("Choosing a media category"));
        });
        row->addWidget(button, 1);
    }
    return bar;
}

QCoro::Task<void> DocumentsScreen::chooseCategory(QString refType) {
    // The write may suspend. If the screen is destroyed in the meantime, the QPointer becomes null
    // and nothing after the await touches `this`.
    const QPointer<DocumentsScreen> alive(this);
    co_await Singleton::setSingleton(StateKey::choosenDocumentRefType, categoryEntry(refType));
    if (!alive)
        co_return;
    // The new screen replaces this one on the next turn of the event loop, after the press has finished.
    QTimer::singleShot(0, this, [this] { m_shell.replace(ScreenId::Documents); });
}

} // namespace quillmere
