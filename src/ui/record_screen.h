#pragma once
// The RECORD screen: the career record in figures, and a chart of the last innings, a bar each,
// as tall as its runs, green when the match was won. Filled from "career.json" each time it opens.
#include <string>
#include <vector>

#include "modes/career_record.h"
#include "platform/scene.h"

class RecordScreen : public engine::Behaviour {
public:
    // Value labels by name, under this behaviour's object: "Value" children of the stat tiles.
    std::vector<std::string> valuePaths;
    // CareerRecord::kChartInnings bars, oldest first; each an Image with a "Runs" label above it.
    std::vector<engine::SceneObject*> bars;
    // The height of a bar for the highest score shown (reference pixels).
    float chartHeight = 300.0f;
    // Shown when there is nothing to chart yet.
    engine::SceneObject* emptyNote = nullptr;

    // Reads the stored record and shows it.
    void Refresh();
    // The figures in the order of `valuePaths`: matches, won, runs, highest, strike rate, balls,
    // fours, sixes, challenges won, stars, tournaments won, timing (mean offset and spread, ms).
    static std::vector<std::string> Figures(const CareerRecord& record);
};
