/*
 * Keeps the scene's object tree, with local poses stored on each object and world poses cached and
 * worked out on demand. Setters mark caches stale here and below, and the getters refresh them by
 * climbing through the parents. Deferred poses add a second chain: posedBy_ links an object to the
 * nearest ancestor with a pose of its own, and waiting poses on that chain are written before a
 * transform is read or changed. Scene owns the objects and searches them, while activation,
 * attachment and destruction are passed on to the runtime.
 */
#include <stdexcept>

#include "engine/runtime/runtime.h"
#include "platform/scene.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, Context* context, std::string name)
    : scene_(scene), context_(context), name_(std::move(name)) {}

// One inactive ancestor is enough to make the object inactive; destroyed_ is checked on this
// object alone.
bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return !destroyed_;
}

void SceneObject::SetActive(bool active) {
    if (active_ == active) return;
    // Taken before the flag changes, for comparison afterwards. Under an inactive parent both
    // results are false, so the runtime hears nothing.
    bool was = activeInHierarchy();
    active_ = active;
    NotifyActiveChanged(was);
}

void SceneObject::NotifyActiveChanged(bool wasActive) {
    if (wasActive != activeInHierarchy()) context_->runtime->OnActiveChanged(this);
}

namespace {
// Each bit marks one cached world value that its getter must recompute on the next read and then
// clear.
constexpr unsigned kStalePosition = 1u << 0;
constexpr unsigned kStaleRotation = 1u << 1;
constexpr unsigned kStaleMatrix = 1u << 2;
constexpr unsigned kStaleAll = kStalePosition | kStaleRotation | kStaleMatrix;
}  // namespace

// The object's own bits can differ from those of its descendants, because a turn leaves its origin
// alone but moves theirs. The stamp goes up on each call, even if the caches were already stale.
void SceneObject::InvalidateWorld(unsigned own, unsigned below) {
    staleWorld_ |= own;
    ++transformStamp_;
    for (SceneObject* c : children_) c->InvalidateWorldBelow(below);
}

void SceneObject::InvalidateWorldBelow(unsigned bits) {
    // Already stale here means already stale in the whole subtree.
    // Already stale: not read since it last changed, when its stamp changed.
    if ((staleWorld_ & bits) == bits) return;
    staleWorld_ |= bits;
    ++transformStamp_;
    for (SceneObject* c : children_) c->InvalidateWorldBelow(bits);
}

void SceneObject::SetDeferredPose(DeferredPose* pose) {
    // A pose still waiting is written while its source still moves the joints.
    if (ownPose_ && ownPose_->posePending_) {
        // Cleared before the write, so that a SettlePoseAbove reached from inside it skips this
        // pose.
        ownPose_->posePending_ = false;
        ownPose_->WritePendingPose();
    }
    ownPose_ = pose;
    // posedBy_ names a strict ancestor, so a new pose here changes the link of descendants but not
    // this object's own.
    for (SceneObject* c : children_) c->FindPosedBy();
}

void SceneObject::FindPosedBy() {
    // Relies on the parent's link being right already, so the update has to run from the top down.
    posedBy_ = !parent_ ? nullptr : parent_->ownPose_ ? parent_ : parent_->posedBy_;
    for (SceneObject* c : children_) c->FindPosedBy();
}

// Writes waiting poses from the nearest ancestor outwards; a pose that is not waiting is passed
// over without ending the walk.
void SceneObject::SettlePoseAbove() const {
    for (const SceneObject* o = posedBy_; o; o = o->posedBy_) {
        DeferredPose* pose = o->ownPose_;
        if (!pose->posePending_) continue;
        pose->posePending_ = false;
        pose->WritePendingPose();
    }
}

void SceneObject::SetLocalPosition(Vec3 p) {
    // Settled first, since a waiting pose written after the assignment could overwrite the new
    // value.
    SettlePose();
    localPosition_ = p;
    InvalidateWorld(kStalePosition | kStaleMatrix, kStalePosition | kStaleMatrix);
}

void SceneObject::SetLocalRotation(Quat q) {
    SettlePose();
    // Kept at unit length, because a quaternion of another length would distort the points it
    // turns.
    localRotation_ = glm::normalize(q);
    // Turning an object moves its children but not its own origin.
    InvalidateWorld(kStaleRotation | kStaleMatrix, kStaleAll);
}

Vec3 SceneObject::localEulerAngles() const { return QuatToEuler(localRotation()); }

void SceneObject::SetLocalEulerAngles(Vec3 degrees) {
    SettlePose();
    localRotation_ = EulerToQuat(degrees);
    InvalidateWorld(kStaleRotation | kStaleMatrix, kStaleAll);
}

Vec3 SceneObject::position() const {
    SettlePose();
    if (staleWorld_ & kStalePosition) {
        // TransformPoint also refreshes the parent's position and rotation. A fresh value
        // therefore rests on fresh ancestors, which is what lets InvalidateWorldBelow stop early.
        worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
        staleWorld_ &= ~kStalePosition;
    }
    return worldPosition_;
}

void SceneObject::SetPosition(Vec3 world) {
    SettlePose();
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quat SceneObject::rotation() const {
    SettlePose();
    if (staleWorld_ & kStaleRotation) {
        // Normalised at each level so that rounding errors do not build up down a deep chain.
        worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
        staleWorld_ &= ~kStaleRotation;
    }
    return worldRotation_;
}

void SceneObject::SetRotation(Quat world) {
    SettlePose();
    world = glm::normalize(world);
    // World rotation is parent times local, so the parent's inverse goes on the left. With the
    // parent turned 90 degrees and a target of 120 about the same axis, the local turn is 30.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
    InvalidateWorld(kStaleRotation | kStaleMatrix, kStaleAll);
}

Vec3 SceneObject::eulerAngles() const { return QuatToEuler(rotation()); }
void SceneObject::SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

Mat4 SceneObject::localToWorld() const {
    SettlePose();
    if (staleWorld_ & kStaleMatrix) {
        Mat4 local = glm::mat4_cast(localRotation_);
        // glm stores matrices by column, and column 3 holds the translation.
        local[3] = Vec4(localPosition_, 1.0f);
        localToWorld_ = parent_ ? parent_->localToWorld() * local : local;
        staleWorld_ &= ~kStaleMatrix;
    }
    return localToWorld_;
}

Vec3 SceneObject::TransformPoint(Vec3 local) const { return position() + rotation() * local; }

// Undoes TransformPoint in reverse order, translation first. For an unrotated object at x = 10,
// world x = 12 becomes local x = 2.
Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    return glm::inverse(rotation()) * (world - position());
}

void SceneObject::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 dir = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left as it
    // is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Checked before anything is changed, so a throw leaves the tree intact. Starting at the new
    // parent itself also catches an object being parented to itself.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::logic_error("SetParent would make " + name_ + " its own ancestor");
    bool was = activeInHierarchy();
    SettlePose();
    SceneObject* const oldPosedBy = posedBy_;
    // The world pose has to be read while the old parent is still linked.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (*it == this) {
                siblings.erase(it);
                break;
            }
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    InvalidateWorld(kStaleAll, kStaleAll);
    FindPosedBy();
    // The deferred poses this object left (the old parent's chain is unchanged by the move):
    // their joints may have gone with it.
    for (SceneObject* o = oldPosedBy; o; o = o->posedBy_) {
        bool stays = false;
        // Moving from under A to directly under A's posed ancestor B tells A that the subtree
        // left, but not B, which is still on the new chain.
        for (SceneObject* n = posedBy_; n && !stays; n = n->posedBy_) stays = n == o;
        if (!stays) o->ownPose_->SubtreeLeft();
    }
    // Otherwise the local pose is kept, and the object takes up the same place relative to its new
    // parent.
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    NotifyActiveChanged(was);
}

SceneObject* SceneObject::Child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* node = this;
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        // The first live child with the name is taken, with no backtracking: if two children are
        // called "arm" and only the second has a "hand", "arm/hand" gives null.
        for (SceneObject* c : node->children_)
            if (c->name_ == part && !c->destroyed_) {
                next = c;
                break;
            }
        node = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(node == this ? nullptr : node);
}

std::string SceneObject::Path() const {
    std::string path;
    AppendPath(path);
    return path;
}

void SceneObject::AppendPath(std::string& out) const {
    if (parent_) {
        parent_->AppendPath(out);
        out += '/';
    }
    out += name_;
}

void SceneObject::Attach(std::unique_ptr<Component> component, unsigned hookMask) {
    Component* raw = component.get();
    // The links and ownership are in place before OnAttach, as hooks may use the object or
    // context. The runtime is told last.
    raw->object_ = this;
    raw->context_ = context_;
    components_.push_back(std::move(component));
    raw->OnAttach();
    context_->runtime->OnAttached(raw, hookMask);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    OnEnabledChanged();
    // The runtime is told only when a Behaviour is switched on; switching off ends with the hook.
    if (enabled_)
        if (auto* b = dynamic_cast<Behaviour*>(this)) context_->runtime->OnActiveChanged(&b->object());
}

bool Component::IsActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

Scene::Scene(Context* context, std::string name, int buildIndex)
    : context_(context), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

SceneObject* Scene::CreateObject(const std::string& name, SceneObject* parent) {
    // Objects are held by pointer, so the returned address stays valid when the list grows.
    objects_.push_back(std::unique_ptr<SceneObject>(new SceneObject(this, context_, name)));
    SceneObject* obj = objects_.back().get();
    if (parent) obj->SetParent(parent, false);
    return obj;
}

// Only marks the object through the runtime; searches skip it once destroyed_ is set.
void Scene::Destroy(SceneObject* object) {
    if (object) context_->runtime->MarkForDestroy(object);
}

SceneObject* Scene::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

SceneObject* Scene::FindByName(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name) return o.get();
    return nullptr;
}

SceneObject* Scene::FindPath(const std::string& path) const {
    size_t slash = path.find('/');
    std::string root = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->destroyed_ || o->parent_ || o->name_ != root) continue;
        if (slash == std::string::npos) return o.get();
        // Unlike Find, this goes on to the next root of the same name when the rest of the path
        // fails.
        if (SceneObject* found = o->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Refills one shared vector, so a later call changes the contents behind a reference obtained
// earlier.
const std::vector<SceneObject*>& Scene::Roots() const {
    roots_.clear();
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->parent_) roots_.push_back(o.get());
    return roots_;
}

}  // namespace engine
