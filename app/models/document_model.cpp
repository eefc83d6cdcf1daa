#include "models/document_model.h"

#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "models/record_fields.h"
#include "models/store_reads.h"
#include "platform/link_check.h"

namespace quillmere {

using nlohmann::ordered_json;

namespace {

const QString documentsCollection = QStringLiteral("Documents");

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
    co_return recordsFrom<Document>(co_await store.listDocuments(documentsCollection, listingPageSize));
}

QCoro::Task<int> numberOfDocumentsOfRefType(FirestoreClient& store, QString refType) {
    const CollectionQuery query{documentsCollection, {{QStringLiteral("refType"), refType}}, std::nullopt};
    const auto matches = co_await store.runQuery(query);
    co_return static_cast<int>(matches.size());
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
    const CollectionQuery query{documentsCollection, {{QStringLiteral("refId"), refId}}, std::nullopt};
    const auto documents = co_await store.runQuery(query);
    for (const StoredDocument& document : documents) {
        startDetached(deleteDocument(store, document.id), logStore(),
                      QStringLiteral("Deleting document %1").arg(document.id));
    }
}

QCoro::Task<bool> validateDocumentLink(FirestoreClient& store, QString link) {
    co_return co_await checkLink(store.network(), link);
}

QCoro::Task<void> checkAllDocumentsIntegrity(FirestoreClient& store) {
    const std::vector<Document> documents = co_await getAllDocuments(store);
    for (const Document& document : documents) {
        const bool working = co_await validateDocumentLink(store, document.link.value_or(QString()));
        Document checked = document;
        checked.docStatus = working ? DocStatus::active : DocStatus::inactive;
        startDetached(
            updateDocument(store, document.id.value_or(QString()), std::move(checked)), logStore(),
            QStringLiteral("Writing the link status of document %1").arg(document.id.value_or(QString())));
    }
}

} // namespace quillmere
