#pragma once
// The engine's side of the ad service a backend opens: the game sees an AdsService, the engine
// also advances it once a frame (ads become ready and close on real time).
#include "platform/ads.h"

namespace engine {

class AdsOutput : public AdsService {
public:
    virtual void Advance(double realDelta) = 0;
};

}  // namespace engine
