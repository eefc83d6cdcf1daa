#pragma once

#include <QStackedWidget>
#include <QStringList>

class QComboBox;

namespace quillmere {

class DropDownPlaceholder;
class LoadStateView;

// One drop-down of the unit chooser, whose choices come from a load: the DropDownPlaceholder with the hint
// while loading, nothing when the loaded list is empty, the error with "reload" when the load failed, and
// otherwise the list, which shows the hint until a choice is picked. A pick by keyboard or assistive tool
// counts like a click.
class ChooserDropDown final : public QStackedWidget {
    Q_OBJECT
    Q_DISABLE_COPY(ChooserDropDown)

public:
    ChooserDropDown(const QString& hint, const QString& objectName, QWidget* parent = nullptr);

    void showLoading();
    // Offers `labels` with nothing picked.
    void showChoices(const QStringList& labels);
    void showFailed(const QString& error);

    bool isLoading() const;
    QComboBox& list() const { return *m_list; }
    LoadStateView& states() const { return *m_states; }

signals:
    // The entry at `index` of the labels was picked.
    void picked(int index);
    void reloadRequested();

private:
    QComboBox* m_list;
    DropDownPlaceholder* m_placeholder;
    LoadStateView* m_states;
};

} // namespace quillmere
