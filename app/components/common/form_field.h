#pragma once

#include "helpers/validators.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace quillmere {

// The outlined text field of the editors (black outline of 1 point, corner radius 4, hint of 13 points)
// with its inline validation message under it. Validation runs only when validate() is called (the
// submit button), and its message stays until the next call.
class FormField final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FormField)

public:
    enum class Lines {
        // One line; Enter does nothing.
        Single,
        // Wraps onto as many lines as the text needs, at least `minimumHeight` high.
        Wrapping,
    };

    FormField(const QString& hint, Lines lines = Lines::Single, int minimumHeight = 0,
              QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setValidator(FieldValidator validator);
    // Runs the field check on the text as typed, shows or clears its message, and answers whether it passed.
    bool validate();
    // The message shown under the field, empty when none.
    QString errorText() const;
    // The text editor itself, for keyboard focus and for tests that type into it.
    QWidget* editor() const;

signals:
    void textChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitWrappingHeight();

    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_wrapping = nullptr;
    int m_minimumHeight;
    QLabel* m_error;
    FieldValidator m_validator;
};

} // namespace quillmere
