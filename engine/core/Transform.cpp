/*
 * Stores each transform's pose relative to its parent and derives world values from it on demand.
 * A change to the local pose runs MarkDirty over the subtree, and the next world read recomputes
 * the matrix or rotation through the parent chain. World setters convert their argument into
 * parent space and then compare and store like the local ones. SetParent relinks the hierarchy,
 * optionally re-derives the local pose, and then tells the engine if the object's active state
 * changed.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Transform::Transform() = default;
Transform::~Transform() = default;

namespace {
// Exact equality: writing back the value a transform already holds (a still body, a constant animation
// channel) changes nothing and need not dirty the subtree.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}  // namespace

// Recurses even into children that are already dirty, because version_ must rise on each change
// for those who compare it, not just on the first change after a read.
void Transform::MarkDirty() {
    dirty_ = true;
    rotationDirty_ = true;
    hasChanged = true;
    ++version_;
    ++changeCount_;
    OnTransformChanged();
    for (Transform* c : children_) c->MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // The parent's matrix comes first, so the local offset is scaled and rotated by the
        // parent. With an unrotated parent at x = 10 and scale 2, a local x of 3 lands at 16.
        l2w_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return l2w_;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    // Elements 12 to 14 are the translation column of the column-major matrix.
    return {m.m[12], m.m[13], m.m[14]};
}

Quaternion Transform::rotation() const {
    if (rotationDirty_) {
        // Normalized at each level so that rounding does not build up along a deep chain.
        worldRotation_ = parent_ ? Quaternion::Normalize(parent_->rotation() * localRotation_) : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

// Multiplies the scales per axis and ignores rotation, so it is approximate when a rotated child
// sits under a non-uniformly scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetLocalPosition(const Vector3& p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized before the comparison, since the stored rotation is normalized too; a scaled copy
    // of the same quaternion can then count as unchanged.
    const Quaternion n = Quaternion::Normalize(q);
    if (Same(n, localRotation_)) return;
    localRotation_ = n;
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    MarkDirty();
}

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so multiplying by the parent's inverse on the left leaves
    // the local part.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    const Vector3 lp = parent_ ? parent_->InverseTransformPoint(p) : p;
    const Quaternion lq = Quaternion::Normalize(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
    // Both parts are compared and stored together, so the subtree is marked once instead of once
    // for each part.
    if (Same(lp, localPosition_) && Same(lq, localRotation_)) return;
    localPosition_ = lp;
    localRotation_ = lq;
    MarkDirty();
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf) {
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& e, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(e);
    // Multiplying on the right turns about the transform's own axes, on the left about the world
    // axes.
    if (relativeToSelf) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 d = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // Clamped after the removal, when size() counts the other siblings. Of three children two
    // remain, so the huge index from SetAsLastSibling becomes 2 and appends.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = slash == std::string::npos ? path : path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name != head) continue;
        if (slash == std::string::npos) return c;
        // Siblings may share a name, so a failed search below one match goes on to the next: "a/b"
        // finds b under the second a if the first has none.
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

}  // namespace engine

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf also accepts the transform itself, so this rejects self-parenting as well as
    // cycles, which would make the parent walks endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: \"" + gameObject()->name + "\" cannot become a child of its own descendant");
        return;
    }
    GameObject* go = gameObject();
    // The active state and world pose are read before relinking, as both depend on the old parent.
    bool was = go->activeInHierarchy();
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) parent_->RemoveChild(this);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        int scene = parent->gameObject()->sceneId();
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            // The whole subtree moves to the new parent's scene; detaching to no parent leaves the
            // scene ids alone.
            t->gameObject()->scene_ = scene;
            for (Transform* c : t->children_) stack.push_back(c);
        }
    }
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->InverseTransformPoint(wp);
            localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent->rotation()) * wr);
            Vector3 ps = parent->lossyScale();
            // Divides out the new parent's scale: world scale 2 under a parent of scale 4 becomes
            // 0.5. An axis where the parent's scale is zero keeps the world value to avoid
            // dividing by zero.
            localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // The fields above were written without the setters, and even an unchanged local pose means a
    // new world pose under another parent.
    MarkDirty();
    for (auto& c : go->components()) c->OnTransformParentChanged();
    bool now = go->activeInHierarchy();
    // An object being destroyed gets no activation or deactivation from the move.
    if (go->destroying_) return;
    if (!was && now) Engine::Get().ActivateTree(go);
    else if (was && !now) Engine::Get().DeactivateTree(go);
}

}  // namespace engine

namespace engine {
ENGINE_COMPONENT_NAMED(Transform, "Transform") {}
}  // namespace engine
