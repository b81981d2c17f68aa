/*
 * Lets a behaviour call its own functions by name, at once or later. Names are declared into a
 * per-behaviour table first, and a call by an unknown name throws. Timed calls and routines are
 * kept by the runtime under this behaviour's pointer, which is how they are found again to be
 * cancelled or stopped.
 */
#include <stdexcept>

#include "engine/runtime/runtime.h"
#include "platform/scene.h"

namespace engine {

namespace {
std::logic_error UnknownMethod(const Behaviour& b, const std::string& method) {
    return std::logic_error("no method \"" + method + "\" declared on a behaviour of " + b.object().Path());
}
}  // namespace

void Behaviour::DeclareFunction(const std::string& name, std::function<void()> fn) {
    if (!methods_.emplace(name, std::move(fn)).second)
        throw std::logic_error("method \"" + name + "\" declared twice");
}

bool Behaviour::HasMethod(const std::string& method) const { return methods_.count(method) != 0; }

void Behaviour::CallMethod(const std::string& method) {
    auto it = methods_.find(method);
    if (it == methods_.end()) throw UnknownMethod(*this, method);
    it->second();
}

// The name is checked here, so a misspelt one throws at the caller instead of when the call falls
// due. The period of -1 marks a single call.
void Behaviour::Invoke(const std::string& method, float delay) {
    if (!HasMethod(method)) throw UnknownMethod(*this, method);
    context().runtime->ScheduleInvoke(this, method, delay, -1.0f);
}

void Behaviour::InvokeRepeating(const std::string& method, float firstDelay, float period) {
    if (!HasMethod(method)) throw UnknownMethod(*this, method);
    // The runtime repeats only calls with a period above zero; any other would run once and be
    // dropped.
    if (period <= 0.0f) throw std::logic_error("InvokeRepeating needs a positive period");
    context().runtime->ScheduleInvoke(this, method, firstDelay, period);
}

// A null method matches every pending call of this behaviour.
void Behaviour::CancelInvoke() { context().runtime->CancelInvokes(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& method) { context().runtime->CancelInvokes(this, &method); }
bool Behaviour::IsInvoking(const std::string& method) const { return context().runtime->IsInvoking(this, method); }

// The first step runs inside this call, unless the object is inactive: then an id comes back and
// nothing runs.
int Behaviour::StartRoutine(Routine step) { return context().runtime->StartRoutine(this, std::move(step)); }

int Behaviour::WaitThen(float seconds, std::function<void()> then) {
    return context().runtime->StartWait(this, seconds, std::move(then));
}

void Behaviour::StopRoutine(int id) { context().runtime->StopRoutine(this, id); }
void Behaviour::StopAllRoutines() { context().runtime->StopRoutines(this); }

}  // namespace engine
