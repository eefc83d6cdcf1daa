#pragma once

#include <qcoro/qcorotask.h>

namespace quillmere {

class Shell;

// Opens the add-document dialog over the current screen and completes when it closes. Add mode for the
// record named by the `choosenDocumentRef` entry (written by the caller first), edit mode when the
// `document` entry holds a document (written by a row's "Edit"); the entry is emptied as the dialog opens.
QCoro::Task<void> showAddDocumentDialog(Shell& shell);

} // namespace quillmere
