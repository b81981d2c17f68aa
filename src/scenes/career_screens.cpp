#include "scenes/career_screens.h"

#include <string>

#include "modes/career_record.h"
#include "platform/ui.h"
#include "scenes/scene_kit.h"
#include "ui/record_screen.h"

using namespace engine;

namespace scenes {

namespace {

constexpr float kSmallLabel = 34.0f;

}  // namespace

RecordScreen* BuildRecordScreen(Scene& scene, SceneObject* screen) {
    auto* record = screen->AddComponent<RecordScreen>();
    Label(scene, "Heading", screen, Anchored({0.5f, 0}, {0, 160}, {1000, 90}), "CAREER RECORD", 70, palette::kAccent);
    const char* captions[] = {"MATCHES", "WON",    "RUNS",           "HIGHEST", "STRIKE RATE",    "BALLS",
                              "4s",      "6s",     "CHALLENGES", "STARS",   "TITLES"};
    constexpr int kPerRow = 6;
    constexpr float kTileW = 290.0f, kTileH = 140.0f, kGap = 14.0f;
    for (int i = 0; i < 11; ++i) {
        const int row = i / kPerRow, col = i % kPerRow;
        const int inRow = row == 0 ? kPerRow : 11 - kPerRow;
        const float x = (static_cast<float>(col) - (inRow - 1) / 2.0f) * (kTileW + kGap);
        const std::string name = "Stat" + std::to_string(i);
        Image* tile = Panel(scene, name, screen, Anchored({0.5f, 0}, {x, 262.0f + row * (kTileH + kGap)}, {kTileW, kTileH}),
                            palette::kPanel);
        Label(scene, "Caption", &tile->object(), Anchored({0.5f, 0}, {0, 12}, {kTileW - 10, 40}), captions[i],
              kSmallLabel, palette::kMuted);
        Label(scene, "Value", &tile->object(), Anchored({0.5f, 1}, {0, -12}, {kTileW - 10, 70}), "0", 60, palette::kText);
        record->valuePaths.push_back(name + "/Value");
    }

    // The chart: a bar an innings, the newest on the right, green for a win.
    constexpr float kChartW = 1700.0f, kChartH = 470.0f;
    Image* chart = Panel(scene, "Chart", screen, Anchored({0.5f, 1}, {0, -24}, {kChartW, kChartH}), palette::kPanel);
    SceneObject* c = &chart->object();
    Label(scene, "Caption", c, Anchored({0, 0}, {24, 12}, {700, 44}), "LAST 20 INNINGS", kSmallLabel, palette::kMuted,
          TextAlign::Left);
    Label(scene, "Key", c, Anchored({1, 0}, {-24, 12}, {700, 44}), "green: won   red: lost", kSmallLabel,
          palette::kMuted, TextAlign::Right);
    constexpr float kBarW = 62.0f, kBarStep = 82.0f;
    const float left = (kChartW - (CareerRecord::kChartInnings - 1) * kBarStep - kBarW) / 2.0f;
    for (std::size_t k = 0; k < CareerRecord::kChartInnings; ++k) {
        Image* bar = Panel(scene, "Bar" + std::to_string(k), c,
                           Anchored({0, 1}, {left + static_cast<float>(k) * kBarStep, -24}, {kBarW, 10}),
                           palette::kButton);
        Label(scene, "Runs", &bar->object(), Anchored({0.5f, 0}, {0, -44}, {kBarStep, 40}), "", kSmallLabel,
              palette::kText);
        bar->object().SetActive(false);
        record->bars.push_back(&bar->object());
    }
    record->chartHeight = kChartH - 140.0f;
    record->emptyNote = &Label(scene, "Empty", c, Anchored({0.5f, 0.5f}, {0, 0}, {1200, 60}),
                               "Play a match to start your record", 44, palette::kMuted)
                             ->object();
    return record;
}

}  // namespace scenes
