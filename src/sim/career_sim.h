#pragma once
// The career record as `sim stats` prints it.
#include <string>

#include "modes/career_record.h"

// The record stored in `dataDir` (empty: the default data directory); a damaged file is kept aside
// and reported on stderr, and a fresh record shown.
CareerRecord ReadCareer(const std::string& dataDir, bool echoLog);

std::string CareerJson(const CareerRecord& record);
std::string CareerText(const CareerRecord& record);
