/*
 * Converts Documents records the same way the curriculum model does, and wraps queries, counts,
 * writes and deletes on the Documents collection. It also runs the link integrity check. All
 * documents are read, a bounded number of checker coroutines share one walk and claim documents
 * from it in turn, and each result is written back as docStatus. The write is a detached update,
 * guarded by a precondition, that touches only that field. Deletions by reference and status
 * writes both run detached, so their failures reach the log and not the caller.
 */
#include "models/document_model.h"

#include "backend/service_error.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "models/record_fields.h"
#include "models/store_reads.h"
#include "platform/link_check.h"

#include <algorithm>
#include <memory>

namespace quillmere {

using nlohmann::ordered_json;

namespace {

const QString documentsCollection = QStringLiteral("Documents");

// A single equality filter, used for counting by reference type.
std::vector<EqualityFilter> refTypeFilter(const QString& refType) {
    return {{QStringLiteral("refType"), refType}};
}

Document readDocument(const RecordFields& fields) {
    Document document;
    document.id = fields.recordId();
    document.name = fields.text(QStringLiteral("name"));
    document.type = fields.text(QStringLiteral("type"));
    document.docRefSubType = fields.text(QStringLiteral("docRefSubType"));
    document.refType = fields.text(QStringLiteral("refType"));
    document.refId = fields.text(QStringLiteral("refId"));
    document.link = fields.text(QStringLiteral("link"));
    document.docStatus = fields.text(QStringLiteral("docStatus"));
    document.lastUpdatedBy = fields.text(QStringLiteral("lastUpdatedBy"));
    document.lastUpdatedAt = fields.text(QStringLiteral("lastUpdatedAt"));
    return document;
}

} // namespace

QStringList documentSubTypes() {
    return {QStringLiteral("curriculum_image"), QStringLiteral("curriculum_video"),
            QStringLiteral("unit_image"),       QStringLiteral("unit_video"),
            QStringLiteral("lesson_image"),     QStringLiteral("lesson_video"),
            QStringLiteral("lesson_hymn"),      QStringLiteral("printables"),
            QStringLiteral("downloadables")};
}

Document Document::fromSnapshot(const StoredDocument& snapshot) {
    return readDocument(*RecordFields::ofSnapshot(snapshot));
}

Document Document::fromMap(const ordered_json& map) {
    return readDocument(*RecordFields::ofMapForm(documentsCollection, map));
}

ordered_json Document::toJson() const {
    return {{"name", jsonText(name)},
            {"type", jsonText(type)},
            {"docRefSubType", jsonText(docRefSubType)},
            {"refType", jsonText(refType)},
            {"refId", jsonText(refId)},
            {"link", jsonText(link)},
            {"docStatus", jsonText(docStatus)},
            {"lastUpdatedBy", jsonText(lastUpdatedBy)},
            {"lastUpdatedAt", jsonText(lastUpdatedAt)}};
}

ordered_json Document::docToJson() const {
    return withId(id, toJson());
}

QCoro::Task<std::vector<Document>> getAllDocumentsOfRef(FirestoreClient& store, QString refType,
                                                        QString refId) {
    // A record must match both refType and refId, and results are ordered by name.
    const CollectionQuery query{documentsCollection,
                                {{QStringLiteral("refType"), refType}, {QStringLiteral("refId"), refId}},
                                QStringLiteral("name")};
    co_return recordsFrom<Document>(co_await store.runQuery(query));
}

QCoro::Task<std::vector<Document>> getAllDocumentsOfRefType(FirestoreClient& store, QString refType) {
    const CollectionQuery query{
        documentsCollection, {{QStringLiteral("refType"), refType}}, QStringLiteral("name")};
    co_return recordsFrom<Document>(co_await store.runQuery(query));
}

QCoro::Task<std::vector<Document>> getAllDocuments(FirestoreClient& store) {
    co_return recordsFrom<Document>(co_await store.listAllDocuments(documentsCollection, listingPageSize));
}

QCoro::Task<qint64> numberOfDocumentsOfRefType(FirestoreClient& store, QString refType) {
    co_return co_await store.countDocuments(documentsCollection, refTypeFilter(refType));
}

QCoro::Task<void> addDocument(FirestoreClient& store, Document document) {
    co_await store.createDocument(documentsCollection, document.toJson());
}

QCoro::Task<void> updateDocument(FirestoreClient& store, QString id, Document document) {
    co_await store.updateDocument(documentsCollection, id, document.toJson());
}

QCoro::Task<void> deleteDocument(FirestoreClient& store, QString id) {
    co_await store.deleteDocument(documentsCollection, id);
}

QCoro::Task<void> deleteDocumentsOfRefId(FirestoreClient& store, QString refId) {
    // No ordering is requested, since only the ids of the matching records are used.
    const CollectionQuery query{documentsCollection, {{QStringLiteral("refId"), refId}}, std::nullopt};
    const auto documents = co_await store.runQuery(query);
    // Nothing is awaited, so deletions may still be running when this coroutine completes, and one
    // that fails does not stop the rest.
    for (const StoredDocument& document : documents) {
        startDetached(deleteDocument(store, document.id), logStore(),
                      QStringLiteral("Deleting document %1").arg(document.id));
    }
}

QCoro::Task<bool> validateDocumentLink(FirestoreClient& store, QString link) {
    // Uses only the store client's network access; no record is read.
    co_return co_await checkLink(store.network(), link);
}

namespace {

// Writes only the status, and only while the document still exists: an edit made during the check keeps
// its other fields, and a document deleted meanwhile stays deleted.
ordered_json statusField(const QString& status) {
    // Only this key is sent, so every other field stays as stored.
    return {{"docStatus", status.toStdString()}};
}

// MustExist makes the update fail for a deleted document instead of recreating it. That failure
// arrives as NOT_FOUND and is swallowed; any other error is rethrown into the detached task's log.
QCoro::Task<void> writeLinkStatus(FirestoreClient& store, QString id, QString status) {
    try {
        co_await store.updateDocument(documentsCollection, id, statusField(status),
                                      UpdatePrecondition::MustExist);
    } catch (const StoreError& error) {
        if (error.status() != QLatin1String("NOT_FOUND"))
            throw;
    }
}

// State shared by all checkers: the document list, the index of the next unclaimed document, the
// number of finished checks and the progress callback.
struct IntegrityWalk {
    std::vector<Document> documents;
    // A document is claimed before any await, so a checker that resumes later sees the advanced
    // index and takes a different document.
    std::size_t next = 0;
    int checked = 0;
    IntegrityProgress progress;
};

// The shared_ptr keeps the walk alive for every checker, whatever order they finish in.
QCoro::Task<void> checkLinksOneByOne(FirestoreClient& store, std::shared_ptr<IntegrityWalk> walk) {
    while (walk->next < walk->documents.size()) {
        // The reference stays valid because the documents vector is never resized once the
        // checkers start.
        const Document& document = walk->documents[walk->next++];
        // A document without a link is checked with an empty text.
        const bool working = co_await validateDocumentLink(store, document.link.value_or(QString()));
        const QString id = document.id.value_or(QString());
        // The status write is not awaited, so this checker claims its next document at once. The
        // write's outcome reaches only the log.
        startDetached(writeLinkStatus(store, id, working ? DocStatus::active : DocStatus::inactive),
                      logStore(), QStringLiteral("Writing the link status of document %1").arg(id));
        // checked counts finished checks, not claims. With 8 checkers and 20 documents, progress
        // reports 1 to 20 in finishing order, not in document order.
        ++walk->checked;
        if (walk->progress)
            walk->progress(walk->checked, int(walk->documents.size()));
    }
}

} // namespace

QCoro::Task<void> checkAllDocumentsIntegrity(FirestoreClient& store, IntegrityProgress progress) {
    // The walk lives on the heap so that each checker's copy of the pointer keeps it alive.
    auto walk = std::make_shared<IntegrityWalk>();
    walk->documents = co_await getAllDocuments(store);
    walk->progress = std::move(progress);
    // The first report of 0 lets the caller show the total before any check finishes. For an empty
    // store it is the only report.
    if (walk->progress)
        walk->progress(0, int(walk->documents.size()));
    // Tasks start at once: the checkers share the walk and take the next document as each finishes one.
    std::vector<QCoro::Task<void>> checkers;
    // There are never more checkers than documents: 3 documents start 3 checkers, 20 start 8, and
    // none start none, so both loops do nothing.
    const std::size_t checkerCount = std::min<std::size_t>(integrityCheckConcurrency, walk->documents.size());
    for (std::size_t index = 0; index < checkerCount; ++index) {
        checkers.push_back(checkLinksOneByOne(store, walk));
    }
    // Awaiting each checker in turn is enough. Each one keeps claiming documents until the list
    // runs out, so every check is done once all the checkers have ended.
    for (QCoro::Task<void>& checker : checkers) {
        co_await std::move(checker);
    }
}

} // namespace quillmere
