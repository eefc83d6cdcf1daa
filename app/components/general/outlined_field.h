#pragma once

class QLineEdit;
class QString;

namespace quillmere {

// The outlined text field of the sign-in screens, showing `hint` while empty.
void styleAsOutlinedField(QLineEdit& field, const QString& hint);

// An outlined field for an e-mail address: no automatic capitals, corrections or suggestions.
QLineEdit* createEmailField(const QString& objectName);

} // namespace quillmere
