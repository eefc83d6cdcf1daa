#pragma once

#include "components/common/options_list_view.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QtTest>

namespace quillmere::test {

// Opens the options menu of the card in `row` and chooses `entry`, as a provider would.
inline void chooseOptionsEntry(OptionsListView& view, int row, const QString& entry) {
    view.openOptions(row);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == entry)
            chosen = action;
    }
    QVERIFY2(chosen, qPrintable(entry));
    menu->close();
    chosen->trigger();
}

} // namespace quillmere::test
