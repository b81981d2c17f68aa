#pragma once
// The persistent key-value preference store: int, float and string values with defaults.
#include <string>

namespace engine {

class Prefs {
public:
    virtual ~Prefs() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Writes pending changes now (nothing when there are none). A change is not written in the
    // frame that makes it, so a save never stalls a delivery: the engine writes at quiet moments,
    // a frame that ends frozen (time scale 0: between deliveries, paused, match over), a scene
    // change and shutdown. Call this for anything that must reach the disk sooner.
    virtual void Save() = 0;
};

}  // namespace engine
