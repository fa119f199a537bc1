#pragma once

#include <QString>
#include <optional>

// The roll on the entry panel: a new roll of the order taken, or a listed roll under correction.
// The panel shows these values; the save and the correction read them from here.
struct RollEntry
{
    QString fabricName;
    QString makeDate;
    // Name and code on two lines, as shown.
    QString worker;
    QString rpm;
    QString rollNo;
    QString lotNo;
    QString passCom;
    QString rollCount;
    // The weight as shown and as a number; nullopt when the shown text is not a number.
    QString weightText = QStringLiteral("0.0");
    std::optional<float> weight = 0.0f;
    // False while the last reading is one the steady-weight setting would refuse: drawn greyed.
    bool weightSteady = true;
    // Inspection room 1..4; -1 when none is chosen.
    int iptIndex = -1;
    // How the order taken last has its fabric name and lot drawn; none before the first order.
    struct Look
    {
        bool ownCompany = false;
        int fabricNamePoints = 11;
        bool smallLotFont = false;
    };
    std::optional<Look> look;

    // The captions a taken order or a listed roll brings (any value with these fields).
    template <typename View> void showCaptions(const View& v)
    {
        fabricName = v.fabricName;
        makeDate = v.makeDate;
        worker = v.worker;
        rpm = v.rpm;
        lotNo = v.lotNo;
        passCom = v.passCom;
        rollCount = v.rollCount;
    }
};
