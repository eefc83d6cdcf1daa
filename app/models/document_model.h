#pragma once

#include "backend/firestore_client.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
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
// Every document of the store, in id order (all listing pages).
QCoro::Task<std::vector<Document>> getAllDocuments(FirestoreClient& store);
// Every document of the reference type, counted by the store.
QCoro::Task<qint64> numberOfDocumentsOfRefType(FirestoreClient& store, QString refType);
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
// How many link checks of the integrity check run at once.
inline constexpr std::size_t integrityCheckConcurrency = 8;
// Told after each link check how many of how many documents are checked (and once with 0 at the start).
using IntegrityProgress = std::function<void(int checked, int total)>;

// Checks the link of every document of the store, several at once, and after each check starts writing
// the document's docStatus "active" or "inactive" — only that field, and only while the document exists
// (one deleted meanwhile stays deleted; every other field, the update stamp included, stays as stored).
// Completes after the last check; writes may still be under way.
QCoro::Task<void> checkAllDocumentsIntegrity(FirestoreClient& store, IntegrityProgress progress = {});

} // namespace quillmere
