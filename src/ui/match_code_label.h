#pragma once
// Shows the quick match's code on the end panel ("MATCH CODE  QFEW-28V7"), so two players can
// race the same match; blank in a match without one.
#include <string>

#include "platform/scene.h"

class MatchCodeLabel : public engine::Behaviour {
public:
    // Path, under this behaviour's object, of the label.
    std::string labelPath;

    // Once, in the first frame: by then the quick match has picked its side.
    void Update() override;

private:
    bool written_ = false;
};
