#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy. Local values are
// stored; world values are derived and cached until the transform or one of its parents moves.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class GameObject;
class Scene;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // Local values, relative to the parent.
  const Vector3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p);
  const Quaternion& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q);
  const Vector3& localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  // World values.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 lossyScale() const;
  Vector3 forward() const { return math::Forward(rotation()); }
  Vector3 right() const { return math::Right(rotation()); }
  Vector3 up() const { return math::Up(rotation()); }
  void SetForward(const Vector3& dir) { SetRotation(math::LookRotation(dir)); }

  const Matrix4& localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;

  // Moves by `delta` in local axes (worldSpace false) or world axes.
  void Translate(const Vector3& delta, bool worldSpace = false);
  // Turns by Euler degrees about local axes (worldSpace false) or world axes.
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  // Turns position and heading about the line through `point` along `axis`.
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& worldUp = math::kUp);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Moves this object under `newParent` (nullptr: the scene root). With worldPositionStays the
  // world pose is kept, otherwise the local values are.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // Child by path of names separated by '/', e.g. "SetActive/BottomButton/StartGameButton".
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;  // true for itself too
  void DetachChildren();

  // Physics watches the transforms that carry colliders: `moved` hears of each one whose world
  // pose may have changed since it was last read (at most once between two reads of its pose).
  void SetWatched(bool watched) { watched_ = watched; }
  static inline void (*onWatchedMoved)(Transform* moved) = nullptr;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Lifecycle;

  void MarkDirty();
  std::vector<std::unique_ptr<GameObject>>& OwningList();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;  // children are owned by their parent

  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};

  mutable Matrix4 world_{1.0f};
  mutable bool worldDirty_ = true;
  bool watched_ = false;
};

}  // namespace engine
