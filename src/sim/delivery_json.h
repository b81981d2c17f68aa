#pragma once
// The deliveries of a simulated match as the `sim` commands print them.
#include <nlohmann/json.hpp>
#include <vector>

#include "sim/quick_match_sim.h"

nlohmann::ordered_json DeliveriesJson(const std::vector<SimDelivery>& deliveries);
