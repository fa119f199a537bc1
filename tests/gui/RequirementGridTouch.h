#pragma once

#include "screens/requirement_log/RequirementGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace RequirementGridTouch {

// Types a message into a requirement row's message cell the way the user does: a double touch
// opens the editor, Enter keeps the text.
inline void editMessage(RequirementGrid* g, int row, const QString& text)
{
    const QModelIndex index = g->model()->index(row - 1, 14);
    g->scrollTo(index);
    const QPoint cell = g->visualRect(index).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY2(editor && g->isAncestorOf(editor), "no editor opened");
    editor->selectAll();
    editor->insert(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once control is back in the event loop.
    QTRY_COMPARE(g->text(15, row), text);
}

} // namespace RequirementGridTouch
