#include "platform/audio.h"

namespace engine {

AudioSource::~AudioSource() {
    if (system_) system_->Stop(*this);
}

void AudioSource::Play() {
    system_ = &audio();
    system_->Start(*this, clip_, volume_, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    system_ = &audio();
    system_->Start(*this, clip, volume_ * volumeScale, true);
}

void AudioSource::Stop() {
    if (system_) system_->Stop(*this);
}

bool AudioSource::isPlaying() const { return system_ && system_->IsPlaying(*this); }

void AudioSource::OnDetach() {
    // The system must not keep a voice that points at a source about to go away.
    Stop();
    system_ = nullptr;
}

}  // namespace engine
