#pragma once

#include <QString>
#include <array>

// The overlay panels of the main screen's middle area; one of them is shown at a time (the worker
// panel lies over the roll entry). Each keeps its program name as the control's objectName.
enum class Panel { Home, Exit, Board, RollEntry, Printing, ShiftList, Workers, Lots };

inline constexpr Panel kAllPanels[] = {Panel::Home,     Panel::Exit,      Panel::Board,   Panel::RollEntry,
                                       Panel::Printing, Panel::ShiftList, Panel::Workers, Panel::Lots};

// Which panels of the stack are switched on, in the order of kAllPanels.
using PanelsShown = std::array<bool, std::size(kAllPanels)>;

// "SP1".."SP7", "sspLot".
QString panelObjectName(Panel panel);
