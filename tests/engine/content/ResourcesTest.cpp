// Loading content by key: missing and malformed files give one error line and no result.
#include <gtest/gtest.h>

#include <string>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Points the resource loader at a temporary folder, writes small JSON files into it, loads them by
// key, and checks both the returned value and the logged error lines. SetUp swaps the asset folder
// before each test body runs, so a key such as Props/Box resolves to a file the test itself wrote.
// ErrorAbout searches the log shared by the whole test, which is why tests clear it between loads
// whose errors must not mix.
class ResourcesTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UseAssetFolder(assets_.path());
    }
    // The first error line naming the file and holding the fragment, or "" with a failure.
    std::string ErrorAbout(const std::string& file, const std::string& fragment = "") {
        // File name and fragment must occur in the same line, so an error about another file
        // cannot satisfy the check.
        for (const auto& line : log().Errors())
            if (line.find(file) != std::string::npos && line.find(fragment) != std::string::npos) return line;
        // This failure is non-fatal: the test goes on, and the message prints the logged errors to
        // show what came instead.
        ADD_FAILURE() << "no error line names " << file << " with \"" << fragment << "\"; got "
                      << ::testing::PrintToString(log().Errors());
        return "";
    }
    test::TempDir assets_{"tamblewick-assets"};
};

TEST_F(ResourcesTest, MissingFilesNameTheFileAndGiveNothing) {
    EXPECT_EQ(Resources::LoadPrefab("Props/Nothing"), nullptr);
    ErrorAbout("Props/Nothing.json", "not found");
    log().Clear();
    nlohmann::json j;
    EXPECT_FALSE(Resources::LoadJson("Config/absent", j));
    ErrorAbout("Config/absent.json");
    log().Clear();
    EXPECT_FALSE(Resources::LoadText("Texts/absent").has_value());
    ErrorAbout("Texts/absent");
}

TEST_F(ResourcesTest, MalformedJsonNamesTheFileAndWhereItFails) {
    struct Case {
        const char* what;
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"missing value", "{\n  \"name\": \"A\",\n  \"layer\": ,\n  \"active\": true\n}", "line 3, column 12"},
        {"doubled comma", "[1, 2,, 3]", "line 1, column 7"},
        {"bad literal", "{\"active\": tru}", "line 1, column 15"},
        {"unclosed object", "{\n  \"name\": \"A\"\n", "line 3, column 1"},
        {"empty file", "", "line 1, column 1"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own key, Props/Broken0 to Props/Broken4, so no result kept for an
        // earlier key can answer for a later one.
        std::string key = "Props/Broken" + std::to_string(n++);
        assets_.Write(key + ".json", c.text);
        // Without this the count of exactly one error below would include lines from the previous
        // cases.
        log().Clear();
        EXPECT_EQ(Resources::LoadPrefab(key), nullptr) << "the caller gets none";
        ErrorAbout(key + ".json", c.where);
        EXPECT_EQ(log().Errors().size(), 1u);
    }
}

TEST_F(ResourcesTest, TemplateThatIncludesItselfIsAnErrorNotALoop) {
    assets_.Write("Props/Loop.json", R"({"name": "Loop", "children": [{"template": "Props/Loop"}]})");
    GameObject* loop = Resources::LoadPrefab("Props/Loop");
    ASSERT_NE(loop, nullptr);
    // The outer object still loads; only the child that would start the recursion is dropped.
    EXPECT_EQ(loop->ChildCount(), 0);
    ErrorAbout("Props/Loop.json", "includes itself");
}

TEST_F(ResourcesTest, TryLoadIsQuietAboutAbsentContentButReportsBrokenFiles) {
    EXPECT_EQ(Resources::TryLoadPrefab("Props/Nothing"), nullptr);
    EXPECT_EQ(Resources::TryLoad<Material>("Materials/nothing"), nullptr);
    EXPECT_TRUE(log().Errors().empty()) << ::testing::PrintToString(log().Errors());

    assets_.Write("Props/Broken.json", "{\"name\": }");
    EXPECT_EQ(Resources::TryLoadPrefab("Props/Broken"), nullptr);
    ErrorAbout("Props/Broken.json", "line 1, column 10");

    assets_.Write("Props/Box.json", R"({"name": "Box"})");
    EXPECT_TRUE(Resources::Exists("Props/Box"));
    EXPECT_FALSE(Resources::Exists("Props/Box", ".png"));
    EXPECT_EQ(Resources::PathOf("Props/Box"), assets_.path() + "/Props/Box.json");
    GameObject* box = Resources::TryLoadPrefab("Props/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Resources::LoadPrefab("Props/Box"), box) << "one cached prototype for both";
}

}  // namespace
}  // namespace engine
