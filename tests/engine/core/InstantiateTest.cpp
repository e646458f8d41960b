// Copies of object trees: names, poses, and references remapped into the copy.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Holds references of every flavour a template can write.
class CopyLinker : public Component {
public:
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<CopyLinker> peer;
    std::vector<Ref<GameObject>> list;
    int count = 0;
};

}  // namespace

ENGINE_COMPONENT(CopyLinker) {
    type.Field("target", &CopyLinker::target)
        .Field("anchor", &CopyLinker::anchor)
        .Field("peer", &CopyLinker::peer)
        .Field("list", &CopyLinker::list)
        .Field("count", &CopyLinker::count);
}

namespace {

constexpr const char* kRig = R"({
    "name": "Rig",
    "components": [{"type": "CopyLinker", "target": {"ref": "Arm/Hand"}, "anchor": {"ref": "Arm/Hand"},
                    "peer": {"ref": "Arm"}, "list": [{"ref": ""}, {"ref": "Arm"}, null], "count": 3}],
    "children": [{"name": "Arm", "position": [1, 2, 3],
                  "components": [{"type": "CopyLinker", "target": {"ref": ""}}],
                  "children": [{"name": "Hand"}]}]
})";

class InstantiateTest : public test::EngineFixture {};

TEST_F(InstantiateTest, CopiesAreNamedCloneAndChildrenKeepTheirNames) {
    GameObject* proto = LoadTemplateFromString(kRig);
    ASSERT_NE(proto, nullptr);
    GameObject* a = Instantiate(proto);
    GameObject* b = Instantiate(proto, Vector3(5, 0, 0), Quaternion::Euler(0, 90, 0));
    GameObject* c = Instantiate(a);
    EXPECT_EQ(proto->name, "Rig");
    EXPECT_EQ(a->name, "Rig(Clone)");
    EXPECT_EQ(b->name, "Rig(Clone)");
    EXPECT_EQ(c->name, "Rig(Clone)(Clone)");
    EXPECT_EQ(c->GetComponent<CopyLinker>()->name, c->name) << "components carry their object's name";
    ASSERT_NE(c->transform()->Find("Arm/Hand"), nullptr);
    EXPECT_EQ(c->transform()->Find("Arm")->localPosition(), Vector3(1, 2, 3));
    // The pose overload places the copy in the world; children keep their local pose.
    EXPECT_EQ(b->transform()->position(), Vector3(5, 0, 0));
    Vector3 arm = b->transform()->Find("Arm")->position();
    EXPECT_NEAR(arm.x, 5 + 3, 1e-5f);  // local (1, 2, 3) turned 90° about y: (3, 2, -1)
    EXPECT_NEAR(arm.y, 2, 1e-5f);
    EXPECT_NEAR(arm.z, -1, 1e-5f);
    // A copy under a parent lands in it.
    GameObject* holder = GameObject::Create("Holder");
    GameObject* d = Instantiate(proto, holder->transform());
    EXPECT_EQ(d->transform()->parent(), holder->transform());
    EXPECT_EQ(holder->transform()->Find("Rig(Clone)/Arm/Hand"), d->transform()->Find("Arm/Hand"));
}

TEST_F(InstantiateTest, ReferencesInsideTheTreePointIntoTheCopyAndOutsideOnesAreKept) {
    GameObject* proto = LoadTemplateFromString(kRig);
    ASSERT_NE(proto, nullptr);
    ASSERT_FALSE(log().HasError());
    CopyLinker* pl = proto->GetComponent<CopyLinker>();
    ASSERT_TRUE(pl->target);
    EXPECT_EQ(pl->target.get(), proto->transform()->Find("Arm/Hand")->gameObject());

    GameObject* copy = Instantiate(proto);
    CopyLinker* root = copy->GetComponent<CopyLinker>();
    Transform* arm = copy->transform()->Find("Arm");
    Transform* hand = copy->transform()->Find("Arm/Hand");
    EXPECT_EQ(root->target.get(), hand->gameObject());
    EXPECT_EQ(root->anchor.get(), hand);
    EXPECT_EQ(root->peer.get(), arm->GetComponent<CopyLinker>());
    ASSERT_EQ(root->list.size(), 3u);
    EXPECT_EQ(root->list[0].get(), copy);
    EXPECT_EQ(root->list[1].get(), arm->gameObject());
    EXPECT_FALSE(root->list[2]);
    EXPECT_EQ(root->count, 3);
    EXPECT_EQ(arm->GetComponent<CopyLinker>()->target.get(), copy);
    // The prototype still points at itself.
    EXPECT_EQ(pl->target.get(), proto->transform()->Find("Arm/Hand")->gameObject());

    // A live copy pointing outside its tree: the second copy points at the same outside object.
    GameObject* world = GameObject::Create("World");
    root->target = world;
    root->peer = nullptr;
    GameObject* second = Instantiate(copy);
    CopyLinker* sl = second->GetComponent<CopyLinker>();
    EXPECT_EQ(sl->target.get(), world);
    EXPECT_FALSE(sl->peer);
    EXPECT_EQ(sl->anchor.get(), second->transform()->Find("Arm/Hand"));

    // Once the outside object is gone, the reference in the copy reads as none too.
    DestroyImmediate(world);
    EXPECT_FALSE(sl->target);
}

}  // namespace
}  // namespace engine
