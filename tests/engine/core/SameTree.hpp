#pragma once
// Compares two object trees: what a prefab sets on every object, and each pair of components
// through `sameComponent` (types and enabled flags are compared here).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Core.hpp"

inline void ExpectSameTree(engine::GameObject* a, engine::GameObject* b, const std::string& at,
                           const std::function<void(const engine::Component*, const engine::Component*)>& sameComponent) {
  SCOPED_TRACE(at);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name, b->name);
  EXPECT_EQ(a->tag, b->tag);
  EXPECT_EQ(a->layer, b->layer);
  EXPECT_EQ(a->activeSelf(), b->activeSelf());
  EXPECT_EQ(a->activeInHierarchy(), b->activeInHierarchy());
  EXPECT_EQ(a->scene(), b->scene());
  // Exactly as stored: a copy must not round the pose again.
  EXPECT_EQ(a->transform()->localPosition(), b->transform()->localPosition());
  EXPECT_EQ(a->transform()->localRotation(), b->transform()->localRotation());
  EXPECT_EQ(a->transform()->localScale(), b->transform()->localScale());
  ASSERT_EQ(a->components().size(), b->components().size());
  for (size_t i = 0; i < a->components().size(); ++i) {
    const engine::Component* ca = a->components()[i].get();
    const engine::Component* cb = b->components()[i].get();
    EXPECT_STREQ(ca->TypeName(), cb->TypeName());
    EXPECT_EQ(ca->enabled(), cb->enabled());
    sameComponent(ca, cb);
  }
  ASSERT_EQ(a->transform()->childCount(), b->transform()->childCount());
  for (int i = 0; i < a->transform()->childCount(); ++i) {
    engine::GameObject* ca = a->transform()->GetChild(i)->gameObject();
    ExpectSameTree(ca, b->transform()->GetChild(i)->gameObject(), at + "/" + ca->name, sameComponent);
  }
}
