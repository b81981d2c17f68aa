#include "engine/runtime/runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/time.h"

namespace engine {

namespace {
constexpr unsigned kTickedHooks[] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate};
// Room for more calls and routines pending at once than a match ever has.
constexpr std::size_t kReservedCalls = 64;

bool Live(const Behaviour* b) { return b && b->started() && b->IsActiveAndEnabled(); }

std::string TypeName(const Behaviour& b) {
    const char* mangled = typeid(b).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

// Destroyed, or on an object destroyed earlier in this frame and not yet freed.
bool Gone(const Behaviour* b) { return b->destroyed() || b->object().destroyed(); }
}  // namespace

Runtime::Runtime(Context* context) : context_(context) {
    scene_ = std::make_unique<Scene>(context_, "", -1);
    for (unsigned bit : kTickedHooks) hooked_[bit];
    // Scheduling a call or a routine in play then does not allocate.
    timed_.reserve(kReservedCalls);
    dueScratch_.reserve(kReservedCalls);
    routines_.reserve(kReservedCalls);
}

Runtime::~Runtime() {
    // Components leave their systems before the services that own those systems go away. A
    // destructor cannot pass a throw on, so a failing OnDestroy here is only logged.
    catchHookErrors_ = true;
    DropScene();
}

void Runtime::Register(const std::string& name, Builder builder) {
    for (auto& entry : builders_)
        if (entry.first == name) {
            entry.second = std::move(builder);
            return;
        }
    builders_.emplace_back(name, std::move(builder));
}

bool Runtime::HasScene(const std::string& name) const {
    for (auto& entry : builders_)
        if (entry.first == name) return true;
    return false;
}

void Runtime::LoadScene(const std::string& name) {
    if (!HasScene(name)) throw std::logic_error("no scene named \"" + name + "\" is registered");
    pendingLoad_ = name;
}

void Runtime::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(builders_.size()))
        throw std::logic_error("no scene at build index " + std::to_string(buildIndex));
    pendingLoad_ = builders_[static_cast<size_t>(buildIndex)].first;
}

void Runtime::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) throw std::logic_error("no scene named \"" + name + "\" is registered");
    pendingLoad_.clear();
    DoLoad(name);
}

void Runtime::Teardown(const std::vector<SceneObject*>& objects) {
    // Gone first, all of them, so no OnDestroy reaches a neighbour that is half torn down.
    for (SceneObject* o : objects) o->destroyed_ = true;
    for (SceneObject* o : objects)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
            if (!b || b->destroyed_) continue;
            b->destroyed_ = true;
            if (b->awoken_) RunHook(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
    for (SceneObject* o : objects)
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) Forget(b);
    for (SceneObject* o : objects)
        for (auto& c : o->components_) c->OnDetach();
}

void Runtime::DropScene() {
    if (scene_) {
        std::vector<SceneObject*> all;
        for (auto& o : scene_->objects_) all.push_back(o.get());
        Teardown(all);
    }
    // Every object of the old scene has gone, with its pending calls and routines.
    timed_.clear();
    routines_.clear();
    pendingAwake_.clear();
    pendingStart_.clear();
    toDestroy_.clear();
    for (auto& entry : hooked_) entry.second.clear();
    dirty_ = false;
    scene_.reset();
}

void Runtime::UnloadScene() {
    pendingLoad_.clear();
    DropScene();
    scene_ = std::make_unique<Scene>(context_, "", -1);
}

void Runtime::DoLoad(const std::string& name) {
    previousScene_ = scene_ ? scene_->name() : std::string();
    DropScene();
    // Every scene starts at normal speed, whatever the last one left behind: one left at time
    // scale 0 (between deliveries) would otherwise stop every timer of the next.
    if (context_ && context_->time) context_->time->SetTimeScale(1.0f);

    int index = 0;
    Builder* builder = nullptr;
    for (size_t i = 0; i < builders_.size(); ++i)
        if (builders_[i].first == name) {
            index = static_cast<int>(i);
            builder = &builders_[i].second;
        }
    scene_ = std::make_unique<Scene>(context_, name, index);
    building_ = true;
    try {
        (*builder)(*scene_);
    } catch (...) {
        building_ = false;
        throw;
    }
    building_ = false;
    // Creation steps of the whole scene, then every start, before any frame hook.
    std::vector<Behaviour*> awake;
    awake.swap(pendingAwake_);
    for (Behaviour* b : awake)
        if (b && !b->destroyed_) AwakeAndQueueStart(b);
    RunPendingStarts();
}

void Runtime::OnAttached(Component* component, unsigned hookMask) {
    auto* b = dynamic_cast<Behaviour*>(component);
    component->behaviour_ = b;
    if (!b) return;
    b->hooks_ = hookMask;
    const bool ticked = tickDrawnOnly_ || !(hookMask & kDrawnOnlyBit);
    for (unsigned bit : kTickedHooks)
        if (ticked && (hookMask & bit)) hooked_[bit].push_back(b);
    if (building_)
        pendingAwake_.push_back(b);
    else
        AwakeAndQueueStart(b);
}

void Runtime::AwakeAndQueueStart(Behaviour* b) {
    b->awoken_ = true;
    RunHook(b, "Awake", [b] { b->Awake(); });
    pendingStart_.push_back(b);
}

void Runtime::RunPendingStarts() {
    // A behaviour starts once it is enabled on an active object; until then it waits here. The
    // two lists trade places and keep their storage: behaviours waiting on a hidden object are
    // looked at every frame.
    std::vector<Behaviour*> waiting;
    waiting.swap(startWaiting_);
    waiting.clear();
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b || b->destroyed_ || b->started_) continue;
        if (!b->IsActiveAndEnabled()) {
            waiting.push_back(b);
            continue;
        }
        b->started_ = true;
        RunHook(b, "Start", [b] { b->Start(); });
    }
    pendingStart_.swap(waiting);
    waiting.clear();
    startWaiting_.swap(waiting);
}

const std::vector<Behaviour*>& Runtime::withHook(unsigned hookBit) const {
    static const std::vector<Behaviour*> none;
    auto it = hooked_.find(hookBit);
    return it == hooked_.end() ? none : it->second;
}

void Runtime::Tick(unsigned hookBit, void (Behaviour::*hook)(), const char* name) {
    // Behaviours attached during the pass wait for the next one.
    auto& list = hooked_[hookBit];
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = list[i]; Live(b)) RunHook(b, name, [b, hook] { (b->*hook)(); });
}

void Runtime::TickFixedUpdate() { Tick(kHookFixedUpdate, &Behaviour::FixedUpdate, "FixedUpdate"); }
void Runtime::TickUpdate() { Tick(kHookUpdate, &Behaviour::Update, "Update"); }
void Runtime::TickLateUpdate() { Tick(kHookLateUpdate, &Behaviour::LateUpdate, "LateUpdate"); }

void Runtime::TickTimers() {
    const double now = context_->time->timeAsDouble();

    // Timed calls due now, earliest first; calls scheduled while these run wait for a later tick.
    // The list of due calls keeps its storage from tick to tick.
    const long limit = nextOrder_;
    std::vector<size_t> due;
    due.swap(dueScratch_);
    due.clear();
    for (size_t i = 0; i < timed_.size(); ++i)
        if (!timed_[i].cancelled && timed_[i].due <= now && timed_[i].order < limit) due.push_back(i);
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        return timed_[a].due != timed_[b].due ? timed_[a].due < timed_[b].due
                                              : timed_[a].order < timed_[b].order;
    });
    for (size_t idx : due) {
        if (timed_[idx].cancelled) continue;
        Behaviour* b = timed_[idx].behaviour;
        // A copy, into storage kept from call to call: the call may schedule more and so move
        // the list.
        calling_.assign(timed_[idx].method);
        if (timed_[idx].period > 0.0f)
            timed_[idx].due += timed_[idx].period;
        else
            timed_[idx].cancelled = true;
        if (Gone(b)) continue;
        RunHook(b, "timed call", &calling_, [this, b] { b->CallMethod(calling_); });
    }
    due.clear();
    if (due.capacity() > dueScratch_.capacity()) dueScratch_.swap(due);
    timed_.erase(std::remove_if(timed_.begin(), timed_.end(), [](const TimedCall& c) { return c.cancelled; }),
                 timed_.end());

    // Waiting routines whose wait is over.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].stopped || routines_[i].due > now) continue;
        Behaviour* b = routines_[i].behaviour;
        if (Gone(b)) {
            routines_[i].stopped = true;
            continue;
        }
        // Moved out, not copied: the call may start routines and so move the list.
        if (!routines_[i].step) {
            std::function<void()> then = std::move(routines_[i].then);
            routines_[i].stopped = true;
            RunHook(b, "a waiting routine", [&then] { then(); });
            continue;
        }
        Behaviour::Routine step = std::move(routines_[i].step);
        std::optional<float> wait;
        // A step that throws cannot say when to go on, so its routine ends.
        RunHook(b, "a waiting routine", [&wait, &step] { wait = step(); });
        // The step may have started routines (reallocating the list) or stopped this one.
        if (routines_[i].stopped) continue;
        if (wait) {
            routines_[i].step = std::move(step);
            routines_[i].due = now + std::max(0.0f, *wait);
        } else {
            routines_[i].stopped = true;
        }
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return r.stopped; }),
        routines_.end());
}

void Runtime::TickRender(Camera& camera, bool before) {
    SceneObject& obj = camera.object();
    size_t n = obj.components_.size();
    for (size_t i = 0; i < n; ++i) {
        auto* b = obj.components_[i]->behaviour_;
        if (!Live(b) || !(b->hooks_ & kHookRender)) continue;
        if (before)
            RunHook(b, "OnPreRender", [b, &camera] { b->OnPreRender(camera); });
        else
            RunHook(b, "OnPostRender", [b, &camera] { b->OnPostRender(camera); });
    }
}

void Runtime::SendEvent(EventKind kind, SceneObject& target, SceneObject& other) {
    if (target.destroyed_ || !target.activeInHierarchy()) return;
    unsigned bit = kind == EventKind::CollisionEnter ? kHookCollision : kHookTrigger;
    size_t n = target.components_.size();
    for (size_t i = 0; i < n; ++i) {
        auto* b = target.components_[i]->behaviour_;
        if (!b || !(b->hooks_ & bit) || !b->awoken_ || b->destroyed_ || target.destroyed_) continue;
        switch (kind) {
            case EventKind::TriggerEnter:
                RunHook(b, "OnTriggerEnter", [b, &other] { b->OnTriggerEnter(other); });
                break;
            case EventKind::TriggerExit:
                RunHook(b, "OnTriggerExit", [b, &other] { b->OnTriggerExit(other); });
                break;
            case EventKind::CollisionEnter:
                RunHook(b, "OnCollisionEnter", [b, &other] { b->OnCollisionEnter(other); });
                break;
        }
    }
}

void Runtime::SendAnimatorIK(SceneObject& target, int layer) {
    size_t n = target.components_.size();
    for (size_t i = 0; i < n; ++i) {
        auto* b = target.components_[i]->behaviour_;
        // The hook bit first: it is one load, and most behaviours have no IK pass.
        if (b && (b->hooks_ & kHookAnimatorIK) && (tickDrawnOnly_ || !(b->hooks_ & kDrawnOnlyBit)) && Live(b))
            RunHook(b, "OnAnimatorIK", [b, layer] { b->OnAnimatorIK(layer); });
    }
}

void Runtime::MarkForDestroy(SceneObject* object) {
    if (object->destroyed_) return;
    // Marking the object is what makes it gone at once: its behaviours' hooks, events, timed
    // calls and routines all check it (see Gone), and finds skip it. It is freed, and its
    // behaviours get OnDestroy, at the end of the frame.
    std::vector<SceneObject*> stack{object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroyed_ = true;
        for (SceneObject* c : o->children_) stack.push_back(c);
    }
    toDestroy_.push_back(object);
}

void Runtime::OnActiveChanged(SceneObject* object) {
    if (object->activeInHierarchy()) return;
    // Routines stop with their object, as timed calls do not. The walk's list is kept between
    // calls, so hiding a widget allocates nothing.
    std::vector<SceneObject*> stack;
    stack.swap(activeWalk_);
    stack.assign(1, object);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_)
            if (Behaviour* b = c->behaviour_) StopRoutines(b);
        for (SceneObject* ch : o->children_) stack.push_back(ch);
    }
    if (stack.capacity() > activeWalk_.capacity()) activeWalk_.swap(stack);
}

void Runtime::Forget(Behaviour* b) {
    for (auto& entry : hooked_)
        for (auto& slot : entry.second)
            if (slot == b) slot = nullptr;
    for (auto& slot : pendingStart_)
        if (slot == b) slot = nullptr;
    for (auto& slot : pendingAwake_)
        if (slot == b) slot = nullptr;
    for (auto& call : timed_)
        if (call.behaviour == b) call.cancelled = true;
    StopRoutines(b);
    dirty_ = true;
}

void Runtime::DestroyNow(SceneObject* object) {
    // Children before their parents, so no object outlives its parent.
    std::vector<SceneObject*> subtree;
    std::vector<std::pair<SceneObject*, size_t>> stack{{object, 0}};
    while (!stack.empty()) {
        auto& [o, next] = stack.back();
        if (next < o->children_.size()) {
            SceneObject* child = o->children_[next++];
            stack.push_back({child, 0});
        } else {
            subtree.push_back(o);
            stack.pop_back();
        }
    }
    Teardown(subtree);
    if (object->parent_) {
        auto& siblings = object->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        object->parent_ = nullptr;
    }
    auto& objects = scene_->objects_;
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&subtree](const std::unique_ptr<SceneObject>& o) {
                                     return std::find(subtree.begin(), subtree.end(), o.get()) !=
                                            subtree.end();
                                 }),
                  objects.end());
}

void Runtime::Compact() {
    if (!dirty_) return;
    for (auto& entry : hooked_)
        entry.second.erase(std::remove(entry.second.begin(), entry.second.end(), nullptr),
                           entry.second.end());
    dirty_ = false;
}

void Runtime::EndFrame() {
    std::vector<SceneObject*> doomed;
    doomed.swap(toDestroy_);
    for (SceneObject* o : doomed) {
        bool stillThere = false;
        for (auto& owned : scene_->objects_)
            if (owned.get() == o) stillThere = true;
        if (stillThere) DestroyNow(o);
    }
    Compact();
    if (!pendingLoad_.empty()) {
        std::string name;
        name.swap(pendingLoad_);
        DoLoad(name);
    }
}

void Runtime::ReportHookError(const Behaviour* behaviour, const char* hook, const std::string* method,
                              const char* what) {
    std::string where = hook;
    if (method) where += " \"" + *method + "\"";
    if (behaviour) where += " of " + TypeName(*behaviour) + " on " + behaviour->object().Path();
    // Once per behaviour and hook: a hook that fails every frame must not flood the log.
    if (!reportedHookErrors_.insert(where).second) return;
    context_->log->Error(where + " failed: " + what + "; the game goes on");
}

void Runtime::ScheduleInvoke(Behaviour* behaviour, const std::string& method, float delay, float period) {
    double now = context_->time->timeAsDouble();
    timed_.push_back({behaviour, method, now + std::max(0.0f, delay), period, nextOrder_++});
}

void Runtime::CancelInvokes(Behaviour* behaviour, const std::string* method) {
    for (auto& call : timed_)
        if (call.behaviour == behaviour && (!method || call.method == *method)) call.cancelled = true;
}

bool Runtime::IsInvoking(const Behaviour* behaviour, const std::string& method) const {
    for (auto& call : timed_)
        if (!call.cancelled && call.behaviour == behaviour && call.method == method) return true;
    return false;
}

int Runtime::StartRoutine(Behaviour* behaviour, Behaviour::Routine step) {
    int id = nextRoutineId_++;
    if (!behaviour->object().activeInHierarchy()) return id;
    // The first step runs at once, like the start of any routine.
    std::optional<float> wait = step();
    if (wait)
        routines_.push_back(
            {behaviour, id, std::move(step), nullptr, context_->time->timeAsDouble() + std::max(0.0f, *wait)});
    return id;
}

int Runtime::StartWait(Behaviour* behaviour, float seconds, std::function<void()> then) {
    int id = nextRoutineId_++;
    if (!behaviour->object().activeInHierarchy()) return id;
    routines_.push_back(
        {behaviour, id, nullptr, std::move(then), context_->time->timeAsDouble() + std::max(0.0f, seconds)});
    return id;
}

void Runtime::StopRoutine(Behaviour* behaviour, int id) {
    for (auto& r : routines_)
        if (r.behaviour == behaviour && r.id == id) r.stopped = true;
}

void Runtime::StopRoutines(Behaviour* behaviour) {
    for (auto& r : routines_)
        if (r.behaviour == behaviour) r.stopped = true;
}

}  // namespace engine
