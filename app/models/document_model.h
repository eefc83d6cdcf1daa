#pragma once

#include "backend/firestore_client.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quillmere {

// Stored texts of the document enumerations.
namespace RefType {
inline const QString curriculum = QStringLiteral("curriculum");
inline const QString unit = QStringLiteral("unit");
inline const QString lesson = QStringLiteral("lesson");
} // namespace RefType

namespace DocStatus {
inline const QString active = QStringLiteral("active");
inline const QString inactive = QStringLiteral("inactive");
} // namespace DocStatus

// The document sub-types in the order the document editor offers them.
QStringList documentSubTypes();

// A named link to a file, attached to a curriculum, unit or lesson; stored in "Documents".
struct Document {
    std::optional<QString> id;
    std::optional<QString> name;
    // File kind: "JPG", "PDF", "MP4", ...
    std::optional<QString> type;
    std::optional<QString> docRefSubType;
    std::optional<QString> refType;
    std::optional<QString> refId;
    std::optional<QString> link;
    std::optional<QString> docStatus;
    std::optional<QString> lastUpdatedBy;
    std::optional<QString> lastUpdatedAt;

    // Throw RecordFormatError for a field of the wrong kind.
    static Document fromSnapshot(const StoredDocument& snapshot);
    // Reads back docToJson().
    static Document fromMap(const nlohmann::ordered_json& map);

    nlohmann::ordered_json toJson() const;
    nlohmann::ordered_json docToJson() const;

    friend bool operator==(const Document&, const Document&) = default;
};

// The documents of one curriculum, unit or lesson, ordered by name.
QCoro::Task<std::vector<Document>> getAllDocumentsOfRef(FirestoreClient& store, QString refType,
                                                        QString refId);
// All documents of one reference type, ordered by name.
QCoro::Task<std::vector<Document>> getAllDocumentsOfRefType(FirestoreClient& store, QString refType);
// The documents on the first listing page (at most 1024), in id order.
QCoro::Task<std::vector<Document>> getAllDocuments(FirestoreClient& store);
// Every document of the reference type, without a cap.
QCoro::Task<int> numberOfDocumentsOfRefType(FirestoreClient& store, QString refType);
QCoro::Task<void> addDocument(FirestoreClient& store, Document document);
QCoro::Task<void> updateDocument(FirestoreClient& store, QString id, Document document);
QCoro::Task<void> deleteDocument(FirestoreClient& store, QString id);
// Queries the documents of `refId` (any reference type) and starts their deletions without waiting for
// them; completes once all are started. Failures only reach the diagnostic output.
QCoro::Task<void> deleteDocumentsOfRefId(FirestoreClient& store, QString refId);

// True exactly when a GET of `link` ends with status 200 (redirects followed as the HTTP client does by
// default). Never throws: a text that is not a web address, a failed connection or a check that runs out of
// time all give false.
QCoro::Task<bool> validateDocumentLink(FirestoreClient& store, QString link);
// Checks the links of the documents on the first listing page one after another and, after each check,
// starts writing the document back with docStatus "active" or "inactive" (every other field unchanged,
// the update stamp included). Completes after the last check; writes may still be under way.
QCoro::Task<void> checkAllDocumentsIntegrity(FirestoreClient& store);

} // namespace quillmere
