#pragma once

#include <QPushButton>

namespace quillmere {

// The two button looks of the content screens: filled brown with white text and icon ("Add New Curriculum",
// "Add Document"), and white with brown text and icon ("Check Documents Integrity", "Cancel").
enum class ButtonLook { Brown, White };

// A push button with an optional icon (an asset name such as "icons/plus.svg"; empty for none), reachable
// with Tab; its text is its accessible name.
QPushButton* createActionButton(const QString& text, const QString& iconName, ButtonLook look,
                                const QString& objectName);

// An icon-only button (a back arrow, a pencil) with `tooltip` as its accessible name.
QPushButton* createIconButton(const QString& iconName, const QString& tooltip, const QColor& colour,
                              const QString& objectName);

} // namespace quillmere
