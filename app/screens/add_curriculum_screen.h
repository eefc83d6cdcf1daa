#pragma once

#include "screens/screen_frame.h"

namespace quillmere {

class CurriculumForm;

// The curriculum editor, adding or editing one curriculum: the head with its back arrow and title above
// the form, which scrolls. Opened only from the curricula list, with focus mode on.
class AddCurriculumScreen final : public ScreenFrame {
    Q_OBJECT
    Q_DISABLE_COPY(AddCurriculumScreen)

public:
    explicit AddCurriculumScreen(Shell& shell, QWidget* parent = nullptr);

private:
    QWidget* createHead(Shell& shell, bool editing);

    CurriculumForm* m_form;
};

} // namespace quillmere
