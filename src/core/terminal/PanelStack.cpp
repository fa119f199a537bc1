/*
 * show hides every other panel except Workers, which keeps its state; showOnly touches just the
 * listed panels, with shown winning for a panel in both lists.
 */
#include "core/terminal/PanelStack.h"

void PanelStack::show(Panel shown)
{
    for (Panel p : kAllPanels) {
        if (p != shown && p != Panel::Workers) {
            m_shown[int(p)] = false;
        }
    }
    m_shown[int(shown)] = true;
    emit changed();
}

void PanelStack::showOnly(std::initializer_list<Panel> shown, std::initializer_list<Panel> hidden)
{
    for (Panel p : hidden) {
        m_shown[int(p)] = false;
    }
    for (Panel p : shown) {
        m_shown[int(p)] = true;
    }
    emit changed();
}
