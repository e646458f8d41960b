// Look-ups in a hierarchy: by name or path (inactive children too), and components in children
// (inactive objects skipped unless asked).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Builds one small tree and checks how each kind of look-up treats inactive objects. Path look-ups
// from a transform see them, the scene-wide search doesn't, and searches in children skip them
// unless passed true. SetUp makes the tree anew for each test, so a test may switch objects on
// without affecting the next.
class Tag : public Component {};

class HierarchyTest : public test::EngineFixture {
protected:
    // Root ─ A ─ A1 (inactive) ─ A1x      Tags on Root, B and A1x.
    //      └ B (inactive)
    void SetUp() override {
        EngineFixture::SetUp();
        root_ = Make("Root", nullptr, true, true);
        a_ = Make("A", root_, true, false);
        a1_ = Make("A1", a_, false, false);
        // Active itself but under the inactive A1, so it tells an object's own state from its
        // state in the hierarchy.
        a1x_ = Make("A1x", a1_, true, true);
        b_ = Make("B", root_, false, true);
    }
    static GameObject* Make(const std::string& name, GameObject* parent, bool active, bool tagged) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        if (tagged) go->AddComponent<Tag>();
        go->SetActive(active);
        return go;
    }
    // Keeps the order of the search, so comparing names checks the order too.
    static std::vector<std::string> Owners(const std::vector<Tag*>& tags) {
        std::vector<std::string> out;
        for (Tag* t : tags) out.push_back(t->gameObject()->name);
        return out;
    }
    GameObject *root_, *a_, *a1_, *a1x_, *b_;
};

TEST_F(HierarchyTest, FindByNameOrPathSeesInactiveChildren) {
    struct Case {
        const char* path;
        GameObject* expected;  // null: not found
    };
    // Each path step matches a direct child: "A1" alone fails because A1 sits under A. A trailing
    // slash or an empty path finds nothing.
    const Case cases[] = {
        {"A", a_},       {"B", b_},           {"A/A1", a1_},          {"A/A1/A1x", a1x_},
        {"A1", nullptr}, {"A/Nope", nullptr}, {"A/A1/A1x/", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(root_->transform()->Find(c.path), c.expected ? c.expected->transform() : nullptr);
    }
    // The scene-wide search finds active objects only.
    EXPECT_EQ(GameObject::Find("Root/A"), a_);
    EXPECT_EQ(GameObject::Find("Root/B"), nullptr);
    // Hidden by its inactive parent, whereas B above is inactive itself.
    EXPECT_EQ(GameObject::Find("A1x"), nullptr);
}

TEST_F(HierarchyTest, ComponentsInChildrenSkipInactiveObjectsUnlessAsked) {
    EXPECT_EQ(Owners(root_->GetComponentsInChildren<Tag>()), std::vector<std::string>{"Root"});
    // Depth first: A's whole branch comes before B.
    EXPECT_EQ(Owners(root_->GetComponentsInChildren<Tag>(true)), (std::vector<std::string>{"Root", "A1x", "B"}));
    EXPECT_EQ(a_->GetComponentInChildren<Tag>(), nullptr);
    EXPECT_EQ(a_->GetComponentInChildren<Tag>(true), a1x_->GetComponent<Tag>());
    EXPECT_EQ(a1x_->GetComponentInParent<Tag>(), a1x_->GetComponent<Tag>());
    // The search starts at the object itself and climbs: A1 and A have no Tag, so Root's is found.
    EXPECT_EQ(a1_->GetComponentInParent<Tag>(), root_->GetComponent<Tag>());
    a1_->SetActive(true);
    // Waking A1 brings in A1x, which was active all along; B stays out.
    EXPECT_EQ(Owners(root_->GetComponentsInChildren<Tag>()), (std::vector<std::string>{"Root", "A1x"}));
}

}  // namespace
}  // namespace engine
