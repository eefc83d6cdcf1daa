#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace quillmere {

// A field check: the message to show under the field, or nothing when the text passes.
using FieldValidator = std::function<std::optional<QString>(const QString& text)>;

inline const QString fieldRequiredMessage = QStringLiteral("Field is required");
inline const QString invalidUrlMessage = QStringLiteral("Please enter a valid URL");
inline const QString fieldEmptyMessage = QStringLiteral("Field can't be empty");

// The required-field rule of every editor: only the empty text fails; spaces count as text.
std::optional<QString> requiredFieldError(const QString& text);
// A document link: required, and an absolute address (a scheme, no fragment) read as a URI reference.
std::optional<QString> documentLinkError(const QString& text);
// The settings name: only the empty text fails.
std::optional<QString> nonEmptyFieldError(const QString& text);

} // namespace quillmere
