#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Position, rotation and scale relative to the parent; world values are cached and refreshed on demand.
// Transforms (and subclasses) get no Start or frame calls; the engine keeps them out of its frame lists.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose (as far as scale allows).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;
    // Child by name, or by "a/b/c" path; finds inactive children too.
    Transform* Find(const std::string& nameOrPath) const;

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

    void Translate(const Vector3& delta, bool relativeToSelf = true);
    void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform* target) { LookAt(target->position()); }

    // Bumped on any change of this transform or an ancestor; physics compares it to re-sync bodies.
    unsigned version() const { return version_; }
    // Bumped on any change of any transform; lets physics skip its per-object version checks when nothing moved.
    static unsigned long long changeCount() { return changeCount_; }
    bool hasChanged = false;

protected:
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void RemoveChild(Transform* child);

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4x4 l2w_;
    mutable Quaternion worldRotation_;
    mutable bool dirty_ = true;
    mutable bool rotationDirty_ = true;  // apart from the matrix: renderers need only the matrix
    unsigned version_ = 0;
    static inline unsigned long long changeCount_ = 0;
};

}  // namespace engine
