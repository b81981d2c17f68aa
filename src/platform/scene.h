#pragma once
// Scene objects, components and behaviours: what every piece of game code is built from.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/context.h"
#include "platform/maths.h"

namespace engine {

class SceneObject;
class Scene;
class Behaviour;

// Anything attached to a scene object. Systems (physics, animation, UI, audio, render) learn of
// their components through OnAttach and forget them in OnDetach.
class Component {
public:
    virtual ~Component() = default;
    SceneObject& object() const { return *object_; }
    Context& context() const { return *context_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

protected:
    virtual void OnAttach() {}
    virtual void OnDetach() {}
    virtual void OnEnabledChanged() {}

    // Service accessors, for components and behaviours alike.
    Time& time() const { return *context_->time; }
    PhysicsWorld& physics() const { return *context_->physics; }
    SceneManager& scenes() const { return *context_->scenes; }
    Input& input() const { return *context_->input; }
    Prefs& prefs() const { return *context_->prefs; }
    AudioSystem& audio() const { return *context_->audio; }
    AdsService& ads() const { return *context_->ads; }
    Random& random() const { return *context_->random; }
    Log& log() const { return *context_->log; }
    UiSystem& ui() const { return *context_->ui; }
    RenderState& render() const { return *context_->render; }
    Files& files() const { return *context_->files; }

private:
    friend class SceneObject;
    friend class Runtime;
    SceneObject* object_ = nullptr;
    Context* context_ = nullptr;
    bool enabled_ = true;
    // This component as a behaviour, or null; set once when it is attached, so the runtime's
    // per-frame walks over an object's components need no dynamic_cast.
    Behaviour* behaviour_ = nullptr;
};

// Hooks a behaviour can override; the runtime ticks only the ones a type overrides.
enum HookBits : unsigned {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookTrigger = 1u << 3,
    kHookCollision = 1u << 4,
    kHookAnimatorIK = 1u << 5,
    kHookRender = 1u << 6,
    // Not a hook: the type only moves what is drawn (see Behaviour::kDrawnOnly).
    kDrawnOnlyBit = 1u << 7,
};

class Camera;

// Writes the local transforms of joints below its object when something first needs them, so a
// pose nothing reads costs nothing. SceneObject asks every source above an object before any
// read or write of that object's transform.
class DeferredPose {
public:
    bool posePending() const { return posePending_; }

protected:
    virtual ~DeferredPose() = default;
    // Writes the pending pose; called with posePending() already cleared.
    virtual void WritePendingPose() = 0;
    // An object left this source's subtree, so its joints may no longer all be below it.
    virtual void SubtreeLeft() = 0;
    bool posePending_ = false;

private:
    friend class SceneObject;
};

// A component with lifecycle hooks, timed calls by name and waiting routines.
class Behaviour : public Component {
public:
    // A type that only changes what is drawn (dressing, a head turned to the ball), read by
    // nothing that plays, says so with its own `static constexpr bool kDrawnOnly = true;`: a run
    // that draws nothing then leaves its frame hooks out.
    static constexpr bool kDrawnOnly = false;

    // Created: the whole scene exists, nothing has started yet.
    virtual void Awake() {}
    // Before the first frame hook of this behaviour.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(SceneObject& /*other*/) {}
    virtual void OnTriggerExit(SceneObject& /*other*/) {}
    virtual void OnCollisionEnter(SceneObject& /*other*/) {}
    virtual void OnAnimatorIK(int /*layer*/) {}
    virtual void OnPreRender(Camera& /*camera*/) {}
    virtual void OnPostRender(Camera& /*camera*/) {}
    virtual void OnDestroy() {}

    // Timed calls, by the names declared with Declare; all on scaled time.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float firstDelay, float period);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;
    bool HasMethod(const std::string& method) const;
    // Calls a declared method now (animation events, scene bindings). Unknown names throw.
    void CallMethod(const std::string& method);

    // A waiting routine: `step` runs now and returns the seconds to wait before it runs again,
    // or nothing to finish. Routines stop when their object is deactivated or destroyed.
    using Routine = std::function<std::optional<float>()>;
    int StartRoutine(Routine step);
    // Waits `seconds` of scaled time, then calls `then` once.
    int WaitThen(float seconds, std::function<void()> then);
    void StopRoutine(int id);
    void StopAllRoutines();

    unsigned hooks() const { return hooks_; }
    bool started() const { return started_; }
    // OnDestroy has run (or is running); the object may still be freed later.
    bool destroyed() const { return destroyed_; }

protected:
    template <class T>
    void Declare(const std::string& name, void (T::*method)()) {
        T* self = static_cast<T*>(this);
        DeclareFunction(name, [self, method] { (self->*method)(); });
    }
    void DeclareFunction(const std::string& name, std::function<void()> fn);

private:
    friend class SceneObject;
    friend class Runtime;
    std::unordered_map<std::string, std::function<void()>> methods_;
    unsigned hooks_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

namespace detail {
template <class T>
unsigned HookMask() {
    // A type that does not override a hook names the base's member, so the member pointer
    // types tell us which hooks it overrides.
    unsigned m = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kHookFixedUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kHookLateUpdate;
    if (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(SceneObject&)> ||
        !std::is_same_v<decltype(&T::OnTriggerExit), void (Behaviour::*)(SceneObject&)>)
        m |= kHookTrigger;
    if (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Behaviour::*)(SceneObject&)>)
        m |= kHookCollision;
    if (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Behaviour::*)(int)>) m |= kHookAnimatorIK;
    if (!std::is_same_v<decltype(&T::OnPreRender), void (Behaviour::*)(Camera&)> ||
        !std::is_same_v<decltype(&T::OnPostRender), void (Behaviour::*)(Camera&)>)
        m |= kHookRender;
    if (T::kDrawnOnly) m |= kDrawnOnlyBit;
    return m;
}
}  // namespace detail

// A node of the scene graph. Created only through Scene::CreateObject; owned by its scene.
class SceneObject {
public:
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Transform. World values are cached and recomputed only after this object or one of its
    // parents moved, so reading them is cheap.
    Vec3 localPosition() const {
        SettlePose();
        return localPosition_;
    }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const {
        SettlePose();
        return localRotation_;
    }
    void SetLocalRotation(Quat q);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }
    Mat4 localToWorld() const;
    // Changes whenever this object's world position or rotation may change (its own transform or
    // a parent's is set): the same stamp as when they were last read means the same values.
    unsigned transformStamp() const {
        SettlePose();
        return transformStamp_;
    }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Turns forward (+Z) toward a world point, with world up kept up.
    void LookAt(Vec3 worldTarget, Vec3 worldUp = kUp);
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

    SceneObject* parent() const { return parent_; }
    // Re-parents; with keepWorld the object stays where it is in the world.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* Child(int index) const;
    // Direct child by name, or a path of names separated by '/'. Null if absent.
    SceneObject* Find(std::string_view path) const;
    const std::vector<SceneObject*>& children() const { return children_; }
    // Path of names from the root, separated by '/'.
    std::string Path() const;
    // The same, appended to `out`: into kept storage it allocates nothing.
    void AppendPath(std::string& out) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        unsigned mask = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) mask = detail::HookMask<T>();
        Attach(std::move(owned), mask);
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* c : children_)
            if (auto* t = c->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene& scene() const { return *scene_; }
    Context& context() const { return *context_; }

    // The deferred pose that moves this object's subtree (an animator on it), or null.
    DeferredPose* deferredPose() const { return ownPose_; }
    void SetDeferredPose(DeferredPose* pose);

    // Destroyed this frame or earlier: gone for the engine, freed at the end of the frame.
    bool destroyed() const { return destroyed_; }

private:
    friend class Scene;
    friend class Runtime;
    SceneObject(Scene* scene, Context* context, std::string name);
    void Attach(std::unique_ptr<Component> component, unsigned hookMask);
    void NotifyActiveChanged(bool wasActive);
    // Marks cached world values stale: `own` on this object, `below` on every descendant.
    void InvalidateWorld(unsigned own, unsigned below);
    void InvalidateWorldBelow(unsigned bits);
    // Writes every pending pose of the sources above this object, so its transform is current:
    // the first thing each transform read or write does.
    void SettlePose() const {
        if (posedBy_) SettlePoseAbove();
    }
    void SettlePoseAbove() const;
    // Works out posedBy_ for this object and everything below it.
    void FindPosedBy();

    Scene* scene_;
    Context* context_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool destroyed_ = false;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // World values, valid where the matching stale bit is clear. A stale bit on an object is
    // stale on all its descendants too, which lets invalidation stop early.
    mutable Vec3 worldPosition_{0.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Mat4 localToWorld_{1.0f};
    mutable unsigned staleWorld_ = ~0u;
    unsigned transformStamp_ = 0;
    // The nearest ancestor with a deferred pose, and this object's own.
    SceneObject* posedBy_ = nullptr;
    DeferredPose* ownPose_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// The objects of one loaded scene.
class Scene {
public:
    Scene(Context* context, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // The services of the engine the scene is loaded in, for its builder.
    Context& context() const { return *context_; }

    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // Gone at once, with its children: from now on no hook, event, timed call or routine of
    // theirs runs and finds skip them. Freed, after OnDestroy, at the end of the frame.
    void Destroy(SceneObject* object);
    // First object (in creation order) with the tag / name, active or not.
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    SceneObject* FindByName(const std::string& name) const;
    // A path from a root object: "Canvas/HUD/Score".
    SceneObject* FindPath(const std::string& path) const;
    // The objects without a parent, in creation order. The list is the scene's own, refilled at
    // each call, so drawing the interface every frame allocates nothing.
    const std::vector<SceneObject*>& Roots() const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

private:
    friend class Runtime;
    friend class SceneObject;
    Context* context_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    mutable std::vector<SceneObject*> roots_;
};

// Builders registered by name and build position; loads happen at the end of the frame.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    virtual ~SceneManager() = default;
    virtual void Register(const std::string& name, Builder builder) = 0;
    virtual void LoadScene(const std::string& name) = 0;
    virtual void LoadScene(int buildIndex) = 0;
    virtual Scene& ActiveScene() = 0;
    virtual const std::string& ActiveSceneName() const = 0;
    // The scene the active one replaced ("" for the first): where the player came from.
    virtual const std::string& PreviousSceneName() const = 0;
    virtual bool HasScene(const std::string& name) const = 0;
};

}  // namespace engine
