// Templates from JSON: nested templates, editor fields, references by path, and the errors bad input gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Builds object trees from JSON and checks them value by value. TplPiece is the component the JSON
// fills, with string, vector, colour, bool, float and reference fields, and its registration ties
// JSON keys to those members. The first test writes two template files into a temporary asset
// folder, points the engine at it, loads them by path and then copies the result. The second
// passes JSON text straight to the builder, one bad entry per case, and searches the error log for
// a line that describes it.
class TplPiece : public Component {
public:
    std::string label;
    // The wheel template writes 0.25 for z, so a nested wheel that lost its template's value would
    // show this default instead.
    Vector3 size{1, 1, 1};
    Color tint;
    // Starts true so that the car's "on": false proves the key was read.
    bool on = true;
    float speed = 0;  // m/s
    Ref<TplPiece> link;
    Ref<GameObject> spare;
};

}  // namespace

// JSON keys are matched with the strings given here, not with the C++ members. A key not listed is
// reported as an unknown field, as the "labell" case shows.
ENGINE_COMPONENT(TplPiece) {
    type.Field("label", &TplPiece::label)
        .Field("size", &TplPiece::size)
        .Field("tint", &TplPiece::tint)
        .Field("on", &TplPiece::on)
        .Field("speed", &TplPiece::speed)
        .Field("link", &TplPiece::link)
        .Field("spare", &TplPiece::spare);
}

namespace {

class TemplateBuilderTest : public test::EngineFixture {
protected:
    // Called after the files are written. The bad-input test builds from strings and doesn't need
    // it.
    void UseAssets() { UseAssetFolder(assets_.path()); }
    test::TempDir assets_{"tamblewick-assets"};
};

TEST_F(TemplateBuilderTest, NestedTemplatesFieldsAndPathReferences) {
    // No "name" here, so the prototype takes "Wheel" from the file name. The Hub child is what the
    // car's "Front/Hub" reference ends at.
    assets_.Write("Pieces/Wheel.json", R"({
        "components": [{"type": "TplPiece", "label": "wheel", "size": [1, 1, 0.25]}],
        "children": [{"name": "Hub", "components": [{"type": "TplPiece", "label": "hub"}]}]
    })");
    // The path "Front/Hub" starts below the car's root, and Hub exists only once the nested wheel
    // has been built under Front, so the reference can't be resolved while the root's components
    // are being read.
    assets_.Write("Cars/Car.json", R"({
        "name": "Car", "layer": 8,
        "components": [{"type": "TplPiece", "label": "body", "link": {"ref": "Front/Hub"}, "spare": {"prefab": "Pieces/Wheel"},
                        "tint": "#FF000080", "on": false, "speed": 2.5}],
        "children": [
            {"name": "Front", "template": "Pieces/Wheel", "position": [0, 0, 1.5], "set": {"TplPiece": {"label": "front"}}},
            {"template": "Pieces/Wheel", "position": [0, 0, -1.5], "active": false, "children": [{"name": "Mud"}]}
        ]
    })");
    UseAssets();
    // The key is the path below the asset folder without ".json".
    GameObject* car = Resources::LoadPrefab("Cars/Car");
    ASSERT_NE(car, nullptr);
    // Comparing with an empty list makes a failure print the messages themselves.
    EXPECT_EQ(log().Errors(), std::vector<std::string>{});
    EXPECT_EQ(Resources::LoadPrefab("Cars/Car"), car) << "templates are cached";
    GameObject* wheel = Resources::LoadPrefab("Pieces/Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->name, "Wheel") << "named after its file";

    EXPECT_EQ(car->layer(), 8);
    TplPiece* body = car->GetComponent<TplPiece>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->label, "body");
    EXPECT_FALSE(body->on);
    EXPECT_FLOAT_EQ(body->speed, 2.5f);
    EXPECT_FLOAT_EQ(body->tint.r, 1.0f);
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(body->tint.a, 128 / 255.0f, 1e-4f);
    // The car's load filled this reference before the test asked for the wheel, so equal pointers
    // mean both got the same cached prototype.
    EXPECT_EQ(body->spare.get(), wheel) << "a template reference points at the prototype";

    Transform* front = car->transform()->Find("Front");
    // Only the second wheel answers to "Wheel"; the first was renamed "Front".
    Transform* rear = car->transform()->Find("Wheel");
    ASSERT_NE(front, nullptr);
    ASSERT_NE(rear, nullptr) << "a nested template without a name keeps the template's name";
    EXPECT_EQ(front->localPosition(), Vector3(0, 0, 1.5f));
    EXPECT_EQ(front->GetComponent<TplPiece>()->label, "front") << "\"set\" overrides the nested root's fields";
    EXPECT_EQ(front->GetComponent<TplPiece>()->size, Vector3(1, 1, 0.25f))
        << "fields not overridden come from the template";
    // Still the template's label, so the "set" on Front stayed with Front.
    EXPECT_EQ(rear->GetComponent<TplPiece>()->label, "wheel");
    EXPECT_FALSE(rear->gameObject()->activeSelf());
    EXPECT_NE(rear->Find("Hub"), nullptr);
    EXPECT_NE(rear->Find("Mud"), nullptr) << "children add to the nested template's own";
    EXPECT_EQ(body->link.get(), car->transform()->Find("Front/Hub")->GetComponent<TplPiece>());
    // Hub only. Had Mud been added to the prototype instead of the car's copy, this would be 2.
    EXPECT_EQ(wheel->transform()->childCount(), 1) << "nesting copies the template, never changes it";

    GameObject* copy = Instantiate(car);
    TplPiece* copyBody = copy->GetComponent<TplPiece>();
    // A link inside the tree moves to the copy's own Hub, while the spare, which lies outside the
    // tree, stays on the wheel prototype.
    EXPECT_EQ(copyBody->link.get(), copy->transform()->Find("Front/Hub")->GetComponent<TplPiece>());
    EXPECT_EQ(copyBody->spare.get(), wheel);
    EXPECT_TRUE(copy->transform()->Find("Front")->gameObject()->activeInHierarchy());
    EXPECT_FALSE(copy->transform()->Find("Wheel")->gameObject()->activeInHierarchy());
}

TEST_F(TemplateBuilderTest, BadInputIsAnErrorLineNamingFileAndProblemAndTheRestIsBuilt) {
    struct Case {
        const char* what;
        const char* json;
        std::vector<std::string> fragments;  // all in one error line
    };
    // Errors in a component name the object and the type, as in "A (TplPiece)", and a nested
    // object is named by its path, as in "A/W". Layer 32 is the first value past the range, and
    // 1e300 fits a double but not a float, whose limit is about 3.4e38.
    const Case cases[] = {
        {"unknown component type",
         R"({"name": "A", "components": [{"type": "Nope"}, {"type": "TplPiece"}]})",
         {"Props/Bad.json", "A", "unknown component type \"Nope\""}},
        {"unknown field",
         R"({"name": "A", "components": [{"type": "TplPiece", "labell": "x"}]})",
         {"Props/Bad.json", "A (TplPiece)", "unknown field \"labell\""}},
        {"wrong field type",
         R"({"name": "A", "components": [{"type": "TplPiece", "size": "big"}]})",
         {"Props/Bad.json", "field \"size\" must be [x, y, z]"}},
        {"reference to no object",
         R"({"name": "A", "components": [{"type": "TplPiece", "link": {"ref": "Nowhere"}}]})",
         {"Props/Bad.json", "no object at path \"Nowhere\""}},
        {"reference to an object without the component",
         R"({"name": "A", "components": [{"type": "TplPiece", "link": {"ref": "Plain"}}], "children": [{"name": "Plain"}]})",
         {"Props/Bad.json", "\"Plain\" has no such component"}},
        {"missing nested template",
         R"({"name": "A", "children": [{"name": "W", "template": "Pieces/Missing"}]})",
         {"Props/Bad.json", "A/W", "nested template \"Pieces/Missing\""}},
        {"unknown key", R"({"name": "A", "colour": 1})", {"Props/Bad.json", "unknown key \"colour\""}},
        {"layer out of range", R"({"name": "A", "layer": 32})", {"Props/Bad.json", "\"layer\" must be 0..31"}},
        {"rect not an object", R"({"name": "A", "rect": "x"})", {"Props/Bad.json", "A", "\"rect\" must be an object"}},
        {"set not an object",
         R"({"name": "A", "components": [{"type": "TplPiece"}], "set": [1]})",
         {"Props/Bad.json", "A", "\"set\" must be an object"}},
        {"number beyond a float",
         R"({"name": "A", "components": [{"type": "TplPiece", "speed": 1e300}]})",
         {"Props/Bad.json", "A (TplPiece)", "field \"speed\" is out of range"}},
        {"sprite atlas not a key",
         R"({"name": "A", "components": [{"type": "Image", "sprite": {"atlas": 1, "sprite": 2}}]})",
         {"Props/Bad.json", "A (Image)", "\"sprite\" must be a picture key"}},
        {"scale beyond a float", R"({"name": "A", "scale": 1e300})", {"Props/Bad.json", "A", "\"scale\" must be"}},
        {"set entry not an object",
         R"({"name": "A", "components": [{"type": "TplPiece"}], "set": {"TplPiece": 7}})",
         {"Props/Bad.json", "A", "\"set\" entry \"TplPiece\" must be an object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous case's errors, so that only this case's own can match.
        log().Clear();
        // The second argument is only the name the errors must quote; the test writes no such
        // file.
        GameObject* root = LoadTemplateFromString(c.json, "Props/Bad.json");
        ASSERT_NE(root, nullptr) << "a bad entry is skipped, the tree is still built";
        EXPECT_EQ(root->name, "A");
        bool found = false;
        for (const auto& line : log().Errors()) {
            // Fragments spread over several lines don't count: one line has to contain them all.
            bool all = true;
            for (const auto& f : c.fragments) all = all && line.find(f) != std::string::npos;
            found = found || all;
        }
        EXPECT_TRUE(found) << "no error line with all of the expected fragments; got:\n"
                           << ::testing::PrintToString(log().Errors());
    }
    // The good component next to an unknown one is still there.
    GameObject* root = LoadTemplateFromString(cases[0].json, "Props/Bad.json");
    // Relies on the unknown-type case staying first in the table. Its "Nope" entry comes before
    // TplPiece, so finding TplPiece shows that building went on past the bad one.
    EXPECT_NE(root->GetComponent<TplPiece>(), nullptr);
}

}  // namespace
}  // namespace engine
