/*
 * Keeps each object's local position, rotation and scale, and derives world values from them
 * through the chain of parents. Setters change local values and mark the subtree dirty; the world
 * matrix is rebuilt only when read. World setters convert into the parent's space first and then
 * store local values. The hierarchy is also the ownership: a parent's child list, or the scene's
 * root list, holds the objects, so reparenting moves an owning pointer between lists.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"

namespace engine {
void Transform::MarkDirty() {
  // A dirty transform's descendants are dirty too (reading a child's world pose cleans its
  // parents first), so the walk can stop at the first dirty node.
  if (worldDirty_) return;
  worldDirty_ = true;
  // Called only on the change from clean to dirty, so several moves without a read in between
  // report once.
  if (watched_ && onWatchedMoved) onWatchedMoved(this);
  for (auto& c : children_) c->transform_.MarkDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalised so that rounding errors from repeated products don't build up into scaling.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    Matrix4 local = math::TRS(localPosition_, localRotation_, localScale_);
    // Reading the parent's matrix cleans it first, which keeps the rule that no clean node sits
    // under a dirty one.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& p) {
  // The w of 1 makes the parent's translation count; a parent at x 10 turns world x 12 into local
  // x 2 if it has no rotation or scale.
  SetLocalPosition(parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)) : p);
}

Quaternion Transform::rotation() const {
  // Built from the quaternions, not from the matrix, whose axes also carry scale.
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  // Writes both fields before a single MarkDirty, where two separate setters would each need their
  // own walk.
  if (parent_) {
    localPosition_ = Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f));
    localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  MarkDirty();
}

Vector3 Transform::lossyScale() const {
  // A plain product per axis. It can't express the shear that a rotated child under an unevenly
  // scaled parent gets in the matrix.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

// Directions are only rotated; position and scale play no part, so the length stays the same.
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
  Quaternion r = math::Euler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own axes.
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = math::AngleAxis(degrees, axis);
  // Rotates the offset from the pivot and adds the pivot back, so the distance to it is kept.
  Vector3 p = point + q * (position() - point);
  SetPositionAndRotation(p, q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 d = target - position();
  // A target at nearly the same place gives no direction, so the rotation stays as it is.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(math::LookRotation(d, worldUp));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Debug::LogWarning("Transform child out of bounds: " + std::to_string(index) + " of " +
                      std::to_string(childCount()) + " under \"" + owner_->name + "\"");
    return nullptr;
  }
  return &children_[static_cast<size_t>(index)]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b" and "/a/b" both mean "a/b", and an empty path returns
    // this transform.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const auto& c : cur->children_)
      if (c->name == part) {
        next = &c->transform_;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

std::vector<std::unique_ptr<GameObject>>& Transform::OwningList() {
  if (parent_) return parent_->children_;
  return owner_->scene_->roots_;
}

int Transform::GetSiblingIndex() const {
  auto& list = const_cast<Transform*>(this)->OwningList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = OwningList();
  int cur = GetSiblingIndex();
  if (cur < 0) return;
  // The index is the final position: moving A to 2 in A, B, C, D gives B, C, A, D. Larger values
  // mean last.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto item = std::move(list[static_cast<size_t>(cur)]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(item));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(OwningList().size()) - 1); }

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // The same parent changes nothing, not even the order among siblings.
  if (newParent == parent_) return;
  // A cycle would make the parent walks endless and leave the objects owning each other. IsChildOf
  // also answers true for the transform itself.
  if (newParent && newParent->IsChildOf(this)) {
    Debug::LogWarning("SetParent refused: \"" + owner_->name + "\" cannot become a child of its own descendant");
    return;
  }
  // The world pose must be taken while the old parent is still set.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();

  auto& from = OwningList();
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == owner_; });
  // Ownership is taken out before the erase, which would otherwise destroy the object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);

  Scene* targetScene = newParent ? newParent->owner_->scene_ : owner_->scene_;
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(self));
  else
    targetScene->roots_.push_back(std::move(self));
  // Under a parent in another scene, the whole subtree has to change its scene along with this
  // object.
  if (owner_->scene_ != targetScene) owner_->SetSceneRecursive(targetScene);

  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = Vector3(parent_->worldToLocalMatrix() * Vector4(wp, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      Vector3 ps = parent_->lossyScale();
      // A world scale of 6 under a parent scale of 2 becomes 3. A parent axis of zero can't be
      // divided by, so the local scale there becomes 0.
      localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // If this node were already dirty, MarkDirty would stop at once.
  worldDirty_ = false;  // the parent changed: walk the whole subtree
  MarkDirty();
  // A root has no parent that could switch it off, hence true.
  owner_->UpdateActiveInHierarchy(parent_ ? parent_->owner_->activeInHierarchy_ : true);
}

void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->transform_.SetParent(nullptr, true);
}

}  // namespace engine
