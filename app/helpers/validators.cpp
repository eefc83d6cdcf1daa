#include "helpers/validators.h"

#include <QUrl>

namespace quillmere {

std::optional<QString> requiredFieldError(const QString& text) {
    if (text.isEmpty())
        return fieldRequiredMessage;
    return std::nullopt;
}

std::optional<QString> documentLinkError(const QString& text) {
    if (text.isEmpty())
        return fieldRequiredMessage;
    // Strict parsing refuses what is not a URI reference at all (a leading space, stray characters).
    const QUrl link(text, QUrl::StrictMode);
    if (!link.isValid() || link.scheme().isEmpty() || link.hasFragment())
        return invalidUrlMessage;
    return std::nullopt;
}

std::optional<QString> nonEmptyFieldError(const QString& text) {
    if (text.isEmpty())
        return fieldEmptyMessage;
    return std::nullopt;
}

} // namespace quillmere
