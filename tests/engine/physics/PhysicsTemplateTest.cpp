// The physics components' editor fields, read from templates under their exact names and copied by Instantiate.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// Checks that physics components get their field values from template text or a prefab, that
// instantiating carries those values into the copy, and that the copies then work in the running
// world. The tests load or build an object, read its components or run fixed steps, and use the
// log both ways: a valid setup must leave it without errors, and a hinge on an object without a
// body must put exactly one there.
class PhysicsTemplateTest : public PhysicsTestContext {};

TEST_F(PhysicsTemplateTest, FieldsLoadUnderTheirEditorNames) {
    GameObject* prototype = LoadTemplateFromString(R"({
        "name": "Door", "layer": 10,
        "components": [
            {"type": "Rigidbody", "mass": 2, "useGravity": false, "isKinematic": true, "freezeRotation": true,
             "drag": 0.5, "angularDrag": 0.25},
            {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [3, 2, 0.2]},
            {"type": "HingeJoint", "connectedBody": {"ref": "Frame"}, "anchor": [-0.5, 0, 0], "axis": [0, 1, 0],
             "useLimits": true, "minLimit": -120, "maxLimit": 110, "useSpring": true, "spring": 4, "damper": 1,
             "targetPosition": 5}
        ],
        "children": [
            {"name": "Frame", "components": [
                {"type": "Rigidbody", "isKinematic": true},
                {"type": "CapsuleCollider", "radius": 0.8, "height": 3, "direction": 2, "center": [0, 1.4, 0]},
                {"type": "SphereCollider", "radius": 0.9}
            ]}
        ]
    })");
    ASSERT_NE(prototype, nullptr);
    EXPECT_FALSE(log().HasError());
    // The values are read from the copy, not from the prototype, so the checks below cover both
    // loading and copying.
    GameObject* door = Instantiate(prototype);
    auto* body = door->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass, 2.0f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_TRUE(body->freezeRotation);
    EXPECT_EQ(body->drag, 0.5f);
    EXPECT_EQ(body->angularDrag, 0.25f);
    auto* box = door->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->center, (Vector3{0, 1, 0}));
    EXPECT_EQ(box->size, (Vector3{3, 2, 0.2f}));
    auto* hinge = door->GetComponent<HingeJoint>();
    // This is the Frame child of the copy. A hinge still pointing at the prototype's Frame would
    // fail the comparison that follows.
    GameObject* frame = door->transform()->Find("Frame")->gameObject();
    EXPECT_EQ(hinge->connectedBody.get(), frame->GetComponent<Rigidbody>());  // remapped into the copy
    EXPECT_EQ(hinge->anchor, (Vector3{-0.5f, 0, 0}));
    EXPECT_TRUE(hinge->useLimits);
    EXPECT_EQ(hinge->minLimit, -120.0f);
    EXPECT_EQ(hinge->maxLimit, 110.0f);
    EXPECT_TRUE(hinge->useSpring);
    EXPECT_EQ(hinge->spring, 4.0f);
    EXPECT_EQ(hinge->damper, 1.0f);
    EXPECT_EQ(hinge->targetPosition, 5.0f);
    auto* capsule = frame->GetComponent<CapsuleCollider>();
    // The comparison is exact although 0.8 has no exact binary form: the loader has to round the
    // text to the same float as the literal.
    EXPECT_EQ(capsule->radius, 0.8f);
    EXPECT_EQ(capsule->height, 3.0f);
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_EQ(capsule->center, (Vector3{0, 1.4f, 0}));
    EXPECT_EQ(frame->GetComponent<SphereCollider>()->radius, 0.9f);
    // Defaults.
    GameObject* plain = Instantiate(LoadTemplateFromString(R"({"name": "Plain", "components": [
        {"type": "Rigidbody"}, {"type": "CapsuleCollider"}, {"type": "HingeJoint"}]})"));
    // The components of this template give no fields, so these are the values a template gets for
    // whatever it leaves out.
    auto* b = plain->GetComponent<Rigidbody>();
    EXPECT_EQ(b->mass, 1.0f);
    EXPECT_TRUE(b->useGravity);
    EXPECT_FALSE(b->isKinematic);
    EXPECT_FALSE(b->freezeRotation);
    EXPECT_EQ(b->drag, 0.0f);
    EXPECT_EQ(b->angularDrag, 0.05f);
    auto* c = plain->GetComponent<CapsuleCollider>();
    EXPECT_EQ(c->radius, 0.5f);
    EXPECT_EQ(c->height, 2.0f);
    EXPECT_EQ(c->direction, 1);
    EXPECT_FALSE(c->isTrigger);
    EXPECT_EQ(plain->GetComponent<HingeJoint>()->axis, (Vector3{0, 1, 0}));
    EXPECT_EQ(plain->GetComponent<HingeJoint>()->connectedBody.get(), nullptr);
    // The connection is checked only after a step has run. The plain hinge names no other body and
    // still has to count as connected.
    StepFixed();
    EXPECT_TRUE(plain->GetComponent<HingeJoint>()->isConnected());
    EXPECT_TRUE(door->GetComponent<HingeJoint>()->isConnected());
    EXPECT_FALSE(log().HasError());
}

TEST_F(PhysicsTemplateTest, CharacterTemplateStandsOnItsCapsule) {
    // The game's character template: a capsule of radius 0.8 and total height 3 centred at 1.4.
    CreateFloor();
    GameObject* role =
        Instantiate(Resources::LoadPrefab("Tamblewick/Prefabs/Role/Role"), {0, 1, 0}, Quaternion::identity());
    // Later lines use the object's transform, so a failed load has to end the test here.
    ASSERT_NE(role, nullptr);
    StepFixed(100);
    // The total height of 3 puts the bottom 1.5 below the centre at 1.4, which is -0.1, so the
    // origin comes to rest at 0.1. The object starts at height 1 and has to fall and settle first.
    EXPECT_NEAR(role->transform()->position().y, 0.1f, 0.03f);  // the capsule's bottom is 0.1 below its origin
}

TEST_F(PhysicsTemplateTest, HingeWithoutABodySaysSo) {
    GameObject* go = GameObject::Create("Loose");
    go->AddComponent<HingeJoint>();
    StepFixed(3);
    EXPECT_TRUE(log().ContainsError("HingeJoint on \"Loose\" needs a Rigidbody on the same object"));
    // Three steps have run but only one error is allowed, so the message must not be repeated with
    // each step.
    EXPECT_EQ(log().Errors().size(), 1u);
}

}  // namespace
}  // namespace engine::test
