#pragma once
// Audio clips and sources. The headless backend plays nothing and records the recent starts.
#include <memory>
#include <string>
#include <vector>

#include "platform/history.h"
#include "platform/scene.h"

namespace engine {

struct AudioClip {
    std::string name;
    float length = 1.0f;          // seconds
    int sampleRate = 22050;
    std::vector<float> samples;   // mono, -1..1; may be empty for headless-only clips
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioSystem;

class AudioSource : public Component {
public:
    explicit AudioSource(AudioClipPtr clip = nullptr, float volume = 1.0f, bool loop = false)
        : clip_(std::move(clip)), volume_(volume), loop_(loop) {}
    ~AudioSource() override;
    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float v) { volume_ = v; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Plays the source's clip from the start, replacing what it was playing.
    void Play();
    // Plays a clip once over whatever the source is playing.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const;

protected:
    void OnDetach() override;

private:
    AudioClipPtr clip_;
    float volume_;
    bool loop_;
    // The system this source has played on; a source that never played owes it nothing.
    AudioSystem* system_ = nullptr;
};

struct PlayRecord {
    std::string clip;
    std::string source;  // path of the source's object
    float volume = 1.0f;
    bool oneShot = false;
    double realTime = 0.0;
};

class AudioSystem {
public:
    virtual ~AudioSystem() = default;
    // The application's overall volume, 0..1.
    virtual float masterVolume() const = 0;
    virtual void SetMasterVolume(float volume) = 0;
    // The clips started most recently, in order.
    virtual const RecentHistory<PlayRecord>& played() const = 0;
    // False for a system that only keeps time and records: clips need no samples for it.
    virtual bool playsSamples() const { return true; }

    // Called by AudioSource.
    virtual void Start(AudioSource& source, const AudioClipPtr& clip, float volume, bool oneShot) = 0;
    virtual void Stop(AudioSource& source) = 0;
    virtual bool IsPlaying(const AudioSource& source) const = 0;
};

}  // namespace engine
