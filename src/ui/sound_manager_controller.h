#pragma once
// A scene's board of sound cues, called by name from controls and animation events. It starts
// the ambience when its scene starts: menu music in "MainMenu", a waiting crowd anywhere else.
#include "platform/audio.h"
#include "platform/scene.h"

class SoundManagerController : public engine::Behaviour {
public:
    SoundManagerController();
    void Start() override;

    void MenuSound();
    void CrowdWaiting();
    void SoundOHit();
    void Cheering();
    void ClickSound();
    void DroppingWicketSound();
    void PauseTime();
    // Exactly 1, not the fast ball's stored scale.
    void ResumeTime();

    engine::AudioSource* crowdWaiting = nullptr;
    engine::AudioSource* crowdCheering = nullptr;
    engine::AudioSource* hit = nullptr;
    engine::AudioSource* click = nullptr;
    engine::AudioSource* menuSound = nullptr;
    engine::AudioSource* droppingWicket = nullptr;
};
