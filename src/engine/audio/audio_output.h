#pragma once
// The engine's side of the sound output a backend opens: the game sees an AudioSystem, the
// engine also advances it once a frame.
#include "platform/audio.h"

namespace engine {

class AudioOutput : public AudioSystem {
public:
    // Real time passes for sound whatever the time scale.
    virtual void Advance(double realDelta) = 0;
};

}  // namespace engine
