/*
 * Loads the stored career record on Refresh and turns it into text figures and a bar chart.
 * Figures builds the strings without touching the scene; Refresh then pairs them with the value
 * labels by position and fits the innings to the bars at hand. The record is read afresh on each
 * call, so nothing is kept between two openings.
 */
#include "ui/record_screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/ui.h"

using namespace engine;

namespace {

constexpr Color kWonBar{0.2f, 0.72f, 0.38f, 1.0f};
constexpr Color kLostBar{0.8f, 0.3f, 0.26f, 1.0f};

// "-12/31": the mean offset of the recent presses and their spread, in ms; "-" before any.
std::string Timing(const CareerRecord& r) {
    const std::optional<double> mean = r.MeanOffset();
    if (!mean) return "-";
    char text[48];
    std::snprintf(text, sizeof text, "%+.0f/%.0f", *mean, *r.OffsetSpread());
    return text;
}

}  // namespace

std::vector<std::string> RecordScreen::Figures(const CareerRecord& r) {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.2f", r.StrikeRate());
    // Refresh matches these to valuePaths by index alone, so a figure added or moved here needs
    // the same change there.
    return {std::to_string(r.matches),     std::to_string(r.wins),   std::to_string(r.runs),
            std::to_string(r.highestScore), rate,                     std::to_string(r.ballsFaced),
            std::to_string(r.fours),       std::to_string(r.sixes),  std::to_string(r.challengesWon),
            std::to_string(r.stars),       std::to_string(r.tournamentsWon), Timing(r)};
}

void RecordScreen::Refresh() {
    const CareerRecord record = CareerRecord::Load(files(), log());
    const std::vector<std::string> figures = Figures(record);
    for (std::size_t i = 0; i < valuePaths.size() && i < figures.size(); ++i) {
        SceneObject* node = object().Find(valuePaths[i]);
        if (Text* text = node ? node->GetComponent<Text>() : nullptr) text->SetText(figures[i]);
    }
    // Starting at 1 keeps the height division below from dividing by zero when there are no runs
    // to chart.
    int highest = 1;
    for (const CareerInnings& i : record.lastInnings) highest = std::max(highest, i.runs);
    // The newest innings stand at the right; empty slots at the left.
    const std::size_t shown = record.lastInnings.size();
    for (std::size_t k = 0; k < bars.size(); ++k) {
        SceneObject* bar = bars[k];
        const std::size_t first = bars.size() - std::min(shown, bars.size());
        const bool used = k >= first;
        bar->SetActive(used);
        if (!used) continue;
        // With 10 bars and 3 innings, first is 7: bar 7 takes innings 0 and bar 9 takes innings 2.
        // With 12 innings, first is 0 and bar 0 takes innings 2, dropping the two oldest.
        const CareerInnings& innings = record.lastInnings[shown - (bars.size() - k)];
        // The floor of 6 keeps a bar visible for an innings of no runs.
        if (auto* rect = bar->GetComponent<RectTransform>())
            rect->def().size.y = std::max(6.0f, chartHeight * static_cast<float>(innings.runs) / highest);
        if (auto* image = bar->GetComponent<Image>()) image->SetColor(innings.won ? kWonBar : kLostBar);
        SceneObject* label = bar->Find("Runs");
        if (Text* text = label ? label->GetComponent<Text>() : nullptr) text->SetText(std::to_string(innings.runs));
    }
    if (emptyNote) emptyNote->SetActive(shown == 0);
}
