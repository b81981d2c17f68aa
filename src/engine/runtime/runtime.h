#pragma once
// Object lifecycle, hook ticking, timed calls, waiting routines and scene loading.
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/context.h"
#include "platform/scene.h"

namespace engine {

class Runtime : public SceneManager {
public:
    explicit Runtime(Context* context);
    ~Runtime() override;

    // SceneManager
    void Register(const std::string& name, Builder builder) override;
    void LoadScene(const std::string& name) override;
    void LoadScene(int buildIndex) override;
    Scene& ActiveScene() override { return *scene_; }
    const std::string& ActiveSceneName() const override { return scene_->name(); }
    const std::string& PreviousSceneName() const override { return previousScene_; }
    bool HasScene(const std::string& name) const override;
    // Loads a scene now (start-up, tests). Within a frame use LoadScene.
    void LoadSceneNow(const std::string& name);
    bool loadPending() const { return !pendingLoad_.empty(); }
    // Tears the active scene down, as a load would, leaving an empty one (engine shutdown).
    void UnloadScene();

    // Whether a throw from a behaviour's hook is logged once and the frame goes on (the shipped
    // game) or passes on to the caller (tests).
    void SetCatchHookErrors(bool catchThem) { catchHookErrors_ = catchThem; }
    // Whether behaviours that only change what is drawn get their frame hooks and IK passes (a
    // run that draws nothing skips them); for frame hooks, of behaviours attached from then on.
    void SetTickDrawnOnly(bool tick) { tickDrawnOnly_ = tick; }
    // Runs one hook of `behaviour` under that rule; `behaviour` is null for code that belongs to
    // none, such as a widget's binding. `method` names the method of a timed call or an event.
    template <class F>
    void RunHook(const Behaviour* behaviour, const char* hook, F&& f) {
        RunHook(behaviour, hook, nullptr, std::forward<F>(f));
    }
    template <class F>
    void RunHook(const Behaviour* behaviour, const char* hook, const std::string* method, F&& f) {
        if (!catchHookErrors_) {
            f();
            return;
        }
        try {
            f();
        } catch (const std::exception& e) {
            ReportHookError(behaviour, hook, method, e.what());
        } catch (...) {
            ReportHookError(behaviour, hook, method, "an exception of unknown type");
        }
    }

    // Frame phases, in the order the engine calls them.
    void RunPendingStarts();
    void TickFixedUpdate();
    void TickUpdate();
    void TickTimers();
    void TickLateUpdate();
    void TickRender(class Camera& camera, bool before);
    // Destroys what was marked and performs a pending scene load.
    void EndFrame();

    // Event delivery to every behaviour of `target` that takes that kind of event.
    enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };
    void SendEvent(EventKind kind, SceneObject& target, SceneObject& other);
    // The IK pass of the behaviours on an animator's object.
    void SendAnimatorIK(SceneObject& target, int layer);

    // Called by SceneObject, Behaviour and Scene.
    void OnAttached(Component* component, unsigned hookMask);
    void MarkForDestroy(SceneObject* object);
    void OnActiveChanged(SceneObject* object);
    void ScheduleInvoke(Behaviour* behaviour, const std::string& method, float delay, float period);
    void CancelInvokes(Behaviour* behaviour, const std::string* method);
    bool IsInvoking(const Behaviour* behaviour, const std::string& method) const;
    int StartRoutine(Behaviour* behaviour, Behaviour::Routine step);
    // A routine that waits `seconds`, then calls `then` once.
    int StartWait(Behaviour* behaviour, float seconds, std::function<void()> then);
    void StopRoutine(Behaviour* behaviour, int id);
    void StopRoutines(Behaviour* behaviour);
    bool building() const { return building_; }

    // Behaviours that run a hook, in attach order (null where one has gone).
    const std::vector<Behaviour*>& withHook(unsigned hookBit) const;

private:
    struct TimedCall {
        Behaviour* behaviour;
        std::string method;
        double due;
        float period;  // < 0: once
        long order;
        bool cancelled = false;
    };
    // A routine runs `step`, or (with no step) calls `then` once when due: kept apart rather
    // than wrapped in a step, which would not fit a function's own storage and so allocate.
    struct RoutineEntry {
        Behaviour* behaviour;
        int id;
        Behaviour::Routine step;
        std::function<void()> then;
        double due;
        bool stopped = false;
    };
    void Tick(unsigned hookBit, void (Behaviour::*hook)(), const char* name);
    // The one way behaviours go, for a destroyed object, a scene load and shutdown alike:
    // every behaviour of `objects` gets OnDestroy, leaves the schedules, then every component
    // leaves its system. The caller frees the objects.
    void Teardown(const std::vector<SceneObject*>& objects);
    void ReportHookError(const Behaviour* behaviour, const char* hook, const std::string* method,
                         const char* what);
    void AwakeAndQueueStart(Behaviour* b);
    void DestroyNow(SceneObject* object);
    void DropScene();
    void Forget(Behaviour* b);
    void DoLoad(const std::string& name);
    void Compact();

    Context* context_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::pair<std::string, Builder>> builders_;
    std::string pendingLoad_;
    std::string previousScene_;
    bool building_ = false;
    std::vector<Behaviour*> pendingAwake_;
    std::vector<Behaviour*> pendingStart_;
    // Storage for the behaviours still waiting to start, traded with pendingStart_ each pass.
    std::vector<Behaviour*> startWaiting_;
    std::map<unsigned, std::vector<Behaviour*>> hooked_;
    std::vector<SceneObject*> toDestroy_;
    std::vector<TimedCall> timed_;
    // Storage for the timed calls due in a tick and the name of the one being called.
    std::vector<size_t> dueScratch_;
    std::string calling_;
    std::vector<RoutineEntry> routines_;
    long nextOrder_ = 0;
    int nextRoutineId_ = 1;
    bool dirty_ = false;
    // Storage for the walk over a deactivated subtree in OnActiveChanged.
    std::vector<SceneObject*> activeWalk_;
    bool catchHookErrors_ = false;
    bool tickDrawnOnly_ = true;
    // Behaviour and hook of each failure already logged.
    std::set<std::string> reportedHookErrors_;
};

}  // namespace engine
