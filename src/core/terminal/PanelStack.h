#pragma once

#include "core/state/Panel.h"

#include <QObject>
#include <initializer_list>

// Which overlay panels of the main screen are switched on. The home panel is on at the start; the
// worker panel lies over the roll entry and stays on when another panel is shown.
class PanelStack : public QObject
{
    Q_OBJECT

public:
    explicit PanelStack(QObject* parent = nullptr) : QObject(parent) {}

    bool isShown(Panel panel) const { return m_shown[int(panel)]; }
    const PanelsShown& shown() const { return m_shown; }

    // Shows one panel and hides the others of the stack but the worker panel.
    void show(Panel panel);
    void showOnly(std::initializer_list<Panel> shown, std::initializer_list<Panel> hidden);

signals:
    void changed();

private:
    PanelsShown m_shown{true, false, false, false, false, false, false, false};
};
