#pragma once

// The requirement log window on a fresh embedded database with the requirement tables' masters, the
// message boxes recorded, and a watcher that answers the code finder as a user would.

#include "DbTestFixture.h"
#include "RequirementLogData.h"
#include "platform/MessageBox.h"
#include "screens/requirement_log/CodeFinder.h"
#include "screens/requirement_log/FJFQ0107.h"
#include "screens/requirement_log/RequirementFilterBar.h"
#include "screens/requirement_log/RequirementGrid.h"
#include "screens/requirement_log/TextField.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace Fjfq0107Test {

class Screen
{
public:
    explicit Screen(bool seedMasters = true)
    {
        MessageBox::setTestMode(true);
        MessageBox::clear();
        if (!fx.ok() || (seedMasters && !RequirementLogData::seedMasters(fx))) {
            return;
        }
        log = std::make_unique<FJFQ0107>(RequirementLog::opener(fx.connection()));
        log->show();
        log->activateWindow();
        active = QTest::qWaitForWindowActive(log.get());
    }
    ~Screen() { MessageBox::clear(); }

    bool ok() const { return fx.ok() && log && active; }
    RequirementFilterBar* bar() const { return log->filterBar(); }
    RequirementGrid* grid() const { return log->findChild<RequirementGrid*>(QStringLiteral("SS")); }
    // A control by its program name.
    template <typename T = QLabel> T* find(const char* name) const
    {
        return log->findChild<T*>(QLatin1String(name));
    }

    bool addLine(const RequirementLogData::Line& line) { return RequirementLogData::addLine(fx, line); }

    // One word per grid row: D for a requirement row, the label of a total row, E for an empty row.
    QString shape() const
    {
        QStringList out;
        for (int r = 1; r <= grid()->rowCount(); ++r) {
            if (grid()->text(9, r) == QStringLiteral("계") || grid()->text(3, r) == QStringLiteral("소계") ||
                grid()->text(2, r) == QStringLiteral("합계")) {
                out << (grid()->text(9, r) == QStringLiteral("계")     ? QStringLiteral("계")
                        : grid()->text(3, r) == QStringLiteral("소계") ? QStringLiteral("소계")
                                                                       : QStringLiteral("합계"));
                continue;
            }
            bool empty = true;
            for (int c = 1; c <= grid()->columnCount(); ++c) {
                empty = empty && grid()->text(c, r).isEmpty();
            }
            out << (empty ? QStringLiteral("E") : QStringLiteral("D"));
        }
        return out.join(QLatin1Char(' '));
    }

    // Every cell's text, row by row.
    QStringList snapshot() const
    {
        QStringList out;
        for (int r = 1; r <= grid()->rowCount(); ++r) {
            QStringList row;
            for (int c = 1; c <= grid()->columnCount(); ++c) {
                row << grid()->text(c, r);
            }
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }

    QStringList totals() const
    {
        return {find("lblTALLOC")->text(), find("lblTDCHUL")->text(), find("lblTTCHUL")->text(),
                find("lblTJAN")->text()};
    }

    static QColor textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

    DbTestFixture fx;
    std::unique_ptr<FJFQ0107> log;
    bool active = false;
};

// Watches for the code finder and answers it with the given action, as the user at the screen.
class FinderWatch
{
public:
    struct Seen
    {
        FinderRequest request;
        QStringList shownNames;
    };

    explicit FinderWatch(std::function<void(CodeFinder*)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* f = qobject_cast<CodeFinder*>(QApplication::activeModalWidget());
            // The finder lives on the stack: the next one may have the same address.
            if (!f) {
                return;
            }
            if (f->property("answered").toBool()) {
                // An answer that did not close it: fail the test rather than hang it.
                if (m_answered.elapsed() > 2000) {
                    stuck = true;
                    f->reject();
                }
                return;
            }
            f->setProperty("answered", true);
            m_answered.start();
            seen.append({f->request(), shownNames(f)});
            m_act(f);
        });
        m_timer.start();
    }

    static QStringList shownNames(CodeFinder* f)
    {
        auto* list = f->findChild<QTableWidget*>(QStringLiteral("list"));
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r) {
            if (!list->isRowHidden(r)) {
                out << list->item(r, 1)->text();
            }
        }
        return out;
    }

    static void cancel(CodeFinder* f)
    {
        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    }

    // Types into the filter box, then takes the first row shown.
    static std::function<void(CodeFinder*)> chooseFiltered(const QString& filter)
    {
        return [filter](CodeFinder* f) {
            QTest::keyClicks(f->findChild<QLineEdit*>(QStringLiteral("filter")), filter);
            QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        };
    }

    QList<Seen> seen;
    bool stuck = false;

private:
    QElapsedTimer m_answered;
    std::function<void(CodeFinder*)> m_act;
    QTimer m_timer;
};

} // namespace Fjfq0107Test
