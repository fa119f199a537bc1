#pragma once

#include <QString>

// What a reading says about the scale having settled. Scales that mark their readings use a
// header ("ST," stable, "US," unstable, "OL," out of range, as in "ST,GS,+0012.34kg"), a status
// pair in front ("S S" stable, "S D" moving) or a "?" after the unit while moving.
enum class ScaleStability { Unknown, Stable, Unstable };

struct ScaleMark
{
    ScaleStability stability = ScaleStability::Unknown;
    // The reading without its status header(s), for the weight text.
    QString reading;
};

// The mark of one received reading; an unrecognised or misspelt mark is Unknown and the reading
// is left whole.
ScaleMark scaleMark(const QString& reading);

// Whether a weight of this stability may be saved. Only a reading the scale marked stable counts
// when the setting asks for it: a scale that stops marking must not turn the check off silently.
bool scaleWeightSavable(ScaleStability stability, bool steadyOnly);
