#pragma once

#include <QString>

// The keys of the state store's entries: one name for each, used by every screen that hands a record or a
// choice to the next one.
namespace quillmere::StateKey {

inline const QString loggedUser = QStringLiteral("loggedUser");
inline const QString user = QStringLiteral("user");
inline const QString users = QStringLiteral("users");
inline const QString curriculum = QStringLiteral("curriculum");
inline const QString choosenCurriculum = QStringLiteral("choosenCurriculum");
inline const QString unit = QStringLiteral("unit");
inline const QString choosenUnit = QStringLiteral("choosenUnit");
inline const QString lesson = QStringLiteral("lesson");
inline const QString document = QStringLiteral("document");
inline const QString choosenDocumentRef = QStringLiteral("choosenDocumentRef");
inline const QString choosenDocumentRefType = QStringLiteral("choosenDocumentRefType");
inline const QString lockNavigation = QStringLiteral("lockNavigation");

} // namespace quillmere::StateKey
