#pragma once

#include "main/app_context.h"

#include <QWidget>
#include <memory>

namespace quillmere {

class DialogOwner;
class MessageBar;
class Navigator;
class Shell;

// The root of the application: title "Quillmere Provider App", brown theme, en-US locale; its first screen
// is the dashboard when an account is signed in and the sign-in screen otherwise. Owns the navigator and
// the transient message bar, the owner of modal dialogs and the shell that hands them to screens. When the
// session ends (the account service refuses to renew it), it signs out and shows the sign-in screen.
class QuillmereProvider final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(QuillmereProvider)

public:
    QuillmereProvider(bool signedIn, AppContext& context, QWidget* parent = nullptr);
    ~QuillmereProvider() override;

    Navigator& navigator();
    MessageBar& messageBar();
    DialogOwner& dialogs();
    Shell& shell();

private:
    // The account's session can no longer be renewed: says so and shows the sign-in screen.
    void endSession();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quillmere
