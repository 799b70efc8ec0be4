// Content loading: a good file builds the scene and its templates; a bad one fails with one message that
// names the JSON place, and no component of it is ever told it was created.
#include "engine/assembly/ContentLoader.h"
#include "engine/assembly/Scene.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using nlohmann::json;

namespace {

// Goes up once per Holder::onCreate call and is shared by the whole test program, so a test that
// checks it must set it to 0 before loading.
int createdCount = 0;

// Stands for a list element that is a plain struct rather than a component, so errors inside it
// carry a longer place such as rows[0].cost.
struct Row {
    float cost = 0;
    float value = 0;
    static void reflect(Reflect<Row>& r) {
        // The bound belongs to the field named just before it. A cost of -5 is refused for its
        // sign, while value has no such bound and -1e39 fails because a float ends near 3.4e38.
        r.field("cost", &Row::cost).bounded(NumberBounds::notNegative()).field("value", &Row::value);
    }
};

// Gives the loader one component with a number, text, a vector, references to an object, a node
// and a component, lists and an event, so the tests below can reach each kind of field through
// JSON.
class Holder : public Component {
    ENGINE_COMPONENT(Holder)
public:
    int count = 0;
    std::string label;
    Vec3 offset{0.0f};
    Ref<SceneObject> target;
    Ref<Node> anchor;
    Ref<Holder> other;
    std::vector<Ref<SceneObject>> list;
    std::vector<Row> rows;
    SceneEvent onDone;
    // Left out of reflect, so content cannot set it and the field table does not list it; it
    // changes through Poke and Add.
    int pokes = 0;
    void Poke() { ++pokes; }
    // Adds its argument instead of counting calls, so a result of 2 shows that the event's "arg"
    // arrived.
    void Add(int n) { pokes += n; }
    void onCreate() override { ++createdCount; }
    // The order here is the order of TypeInfo::fields, which FieldsShowWhatWasLoaded compares by
    // index. A field added or moved here needs the same change in that test's expected list.
    static void reflect(Reflect<Holder>& r) {
        r.field("count", &Holder::count)
            .bounded(NumberBounds::count())
            .field("label", &Holder::label)
            .field("offset", &Holder::offset)
            .field("target", &Holder::target)
            .field("anchor", &Holder::anchor)
            .field("other", &Holder::other)
            .field("list", &Holder::list)
            .field("rows", &Holder::rows)
            .field("onDone", &Holder::onDone)
            .method("Poke", &Holder::Poke)
            .method("Add", &Holder::Add);
    }
};
ENGINE_DEFINE_COMPONENT(Holder)

ComponentRegistry registry() {
    // Holder joins the engine's own types; without it, "Holder" in the content would be refused as
    // an unknown component type.
    auto r = ComponentRegistry::withEngineTypes();
    r.add<Holder>();
    return r;
}

// Parsed during static initialization, so a typo in this text ends the program before any test
// runs. The template's "." and "Body/Hand" lie inside its own tree, while "Managers/Boss" lies
// outside it. Boss also names "Hidden", which is listed after it, so references must resolve
// regardless of the order of objects.
const json kGood = json::parse(R"({
  "templates": {
    "Folk/customer": {"name": "customer", "components": [{"type": "Holder", "anchor": "Body/Hand", "target": ".",
                       "other": "Managers/Boss"}],
                      "children": [{"name": "Body", "children": [{"name": "Hand", "position": [0, 1, 0]}]}]}
  },
  "objects": [
    {"name": "Managers", "children": [
      {"name": "Boss", "position": [1, 2, 3], "components": [{"type": "Holder", "count": 3, "label": "boss",
        "offset": [0, 0, -1], "target": "template:Folk/customer", "list": ["Managers", "Managers/Boss"],
        "rows": [{"cost": 0, "value": 1}, {"cost": 50, "value": 1.5}],
        "onDone": [{"target": "Managers/Boss", "component": "Holder", "method": "Add", "arg": 2},
                   {"target": "Hidden", "method": "SetActive", "arg": true}]}]}
    ]},
    {"name": "Hidden", "active": false}
  ]
})");

TEST(ContentLoader, BuildsObjectsFieldsEventsAndTemplates) {
    // Declared before the scene, so it is destroyed after it.
    const auto reg = registry();
    createdCount = 0;
    auto scene = ContentLoader(reg).loadScene(kGood, {});
    EXPECT_EQ(createdCount, 1); // the template's component is data, not a live component
    SceneObject* boss = scene->find("Managers/Boss");
    ASSERT_NE(boss, nullptr);
    Holder* h = boss->getComponent<Holder>();
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->label, "boss");
    EXPECT_EQ(h->offset, Vec3(0, 0, -1));
    EXPECT_EQ(h->rows.size(), 2u);
    EXPECT_FLOAT_EQ(h->rows[1].cost, 50);
    EXPECT_EQ(h->list.size(), 2u);
    EXPECT_EQ(boss->node().position(), Vec3(1, 2, 3));
    // Stops the test on a mismatch, because the target is dereferenced for the spawn below.
    ASSERT_EQ(h->target.get(), scene->templateAt("Folk/customer"));

    // Runs both entries of onDone: Add(2) takes pokes from 0 to 2, then SetActive(true) turns on
    // Hidden, which the content loads as inactive.
    h->onDone.invoke();
    EXPECT_EQ(h->pokes, 2);
    EXPECT_TRUE(scene->find("Hidden")->activeSelf());

    // A copy's references point into the copy; references outside the tree stay.
    SceneObject& copy = scene->spawn(*h->target, Vec3(5, 0, 5), identityRotation());
    Holder* c = copy.getComponent<Holder>();
    EXPECT_EQ(c->target.get(), &copy);
    // child(0) of the copy is Body and its child(0) is Hand, the same steps as the template's path
    // "Body/Hand".
    EXPECT_EQ(c->anchor.get(), &copy.node().child(0)->child(0)->object().node());
    // Boss is not part of the template, so the copy refers to the very Holder that was loaded, not
    // to a second one.
    EXPECT_EQ(c->other.get(), h);
    // One creation for Boss at load and one for the copy's Holder at spawn.
    EXPECT_EQ(createdCount, 2);
}

// The field table shows every kind of field in one line each, as a developer's overlay lists them.
TEST(ContentLoader, FieldsShowWhatWasLoaded) {
    const auto reg = registry();
    auto scene = ContentLoader(reg).loadScene(kGood, {});
    SceneObject& boss = *scene->find("Managers/Boss");
    Holder& h = *boss.getComponent<Holder>();
    SceneObject& copy = scene->spawn(*h.target, Vec3(5, 0, 5), identityRotation());
    // Both references are pointed into the copy while it still exists: one at a component, one at
    // the node of a child, so destroying the root has to be noticed by references to its parts
    // too.
    h.other.reset(copy.getComponent<Holder>());
    h.anchor.reset(&copy.node().child(0)->object().node());
    scene->destroy(copy); // every reference into it now reads as destroyed
    h.offset = Vec3(0.5f, 0, -1.25f);
    // Listed in the order of Holder::reflect. The target shows the template's own name,
    // "customer", not its key "Folk/customer".
    const std::vector<std::pair<std::string, std::string>> expected{
        {"count", "3"},
        {"label", "\"boss\""},
        {"offset", "(0.5, 0, -1.25)"},
        {"target", "customer"},
        {"anchor", "destroyed"},
        {"other", "destroyed"},
        {"list", "[Managers, Managers/Boss]"},
        {"rows", "[{cost: 0, value: 1}, {cost: 50, value: 1.5}]"},
        {"onDone", "[Managers/Boss.Add, Hidden.SetActive]"},
    };
    const TypeInfo& info = h.typeInfo();
    // A difference in size must stop the test here, since the loop indexes both lists with the
    // same i.
    ASSERT_EQ(info.fields.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(info.fields[i].name, expected[i].first);
        EXPECT_EQ(info.fields[i].show(info.constSelf(&h)), expected[i].second) << expected[i].first;
    }
    // A live component shows its object's path and its type, and a reference reset to nothing
    // shows "none", which keeps it distinct from "destroyed".
    h.other.reset(&h);
    h.anchor.reset();
    EXPECT_EQ(info.field("other")->show(&h), "Managers/Boss (Holder)");
    EXPECT_EQ(info.field("anchor")->show(&h), "none");
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The content must be well-formed JSON, because the fault under test lies in what it describes.
// The message is compared whole.
struct BadCase {
    const char* name;
    const char* content;
    const char* message;
};

class ContentLoaderErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(ContentLoaderErrors, NameThePlaceAndCreateNothing) {
    const auto reg = registry();
    createdCount = 0;
    try {
        // A syntax error in the content would raise the parser's own exception, which the catch
        // below does not take. If the load succeeds, FAIL leaves the test at once.
        ContentLoader(reg).loadScene(json::parse(GetParam().content), {});
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // In UnknownField the first Holder is valid and the second is bad, so 0 here shows that even
    // components before the fault were not told.
    EXPECT_EQ(createdCount, 0);
}

// The numeric cases sit just past different limits: 1e308 fits a double but not a float,
// 2147483647 fits an int but exceeds the bound on count, and 5000000000 exceeds a 32-bit int. For
// DuplicateName the place is the reference that used the path, not the objects sharing the name.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentLoaderErrors,
    ::testing::Values(
        BadCase{"UnknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                R"(objects[0].components[0].type: unknown component type "Nope")"},
        BadCase{
            "UnknownField",
            R"({"objects": [{"name": "A", "components": [{"type": "Holder"}, {"type": "Holder", "cnt": 1}]}]})",
            "objects[0].components[1].cnt: unknown field of Holder"},
        BadCase{"WrongType",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "3"}]}]})",
                "objects[0].components[0].count: expected a number, found a string"},
        BadCase{
            "MissingTarget",
            R"({"objects": [{"name": "A", "components": [{"type": "Holder", "list": ["A", "Counter9"]}]}]})",
            R"(objects[0].components[0].list[1]: no object named "Counter9")"},
        BadCase{"DuplicateName",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "B/C"}]},
                                {"name": "B", "children": [{"name": "C"}, {"name": "C"}]}]})",
                R"(objects[0].components[0].target: more than one object named "C" where a path needs one)"},
        BadCase{
            "ComponentMissingOnTarget",
            R"({"objects": [{"name": "A", "components": [{"type": "Holder", "other": "B"}]}, {"name": "B"}]})",
            R"(objects[0].components[0].other: object "B" has no Holder component)"},
        BadCase{"UnknownMethod",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder",
                    "onDone": [{"target": "A", "component": "Holder", "method": "Explode"}]}]}]})",
                R"(objects[0].components[0].onDone[0].component: Holder has no method "Explode")"},
        BadCase{"NoTemplate",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "template:X"}]}]})",
                R"(objects[0].components[0].target: no template at "X")"},
        BadCase{"BadVector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                "objects[0].position: expected a vector [x, y, z], found a list"},
        BadCase{"PositionPastAFloat", R"({"objects": [{"name": "A", "position": [1e308, 0, 0]}]})",
                "objects[0].position: expected a number a float can hold, found 1e+308"},
        BadCase{
            "FloatFieldPastAFloat",
            R"({"objects": [{"name": "A", "components": [{"type": "Holder", "rows": [{"value": -1e39}]}]}]})",
            "objects[0].components[0].rows[0].value: expected a number this field can hold, found -1e+39"},
        BadCase{"NegativeCost",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "rows": [{"cost": -5}]}]}]})",
                "objects[0].components[0].rows[0].cost: expected a number of 0 or more, found -5"},
        BadCase{"CountPastItsBound",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": 2147483647}]}]})",
                "objects[0].components[0].count: expected a whole number from 0 to 10,000, found 2147483647"},
        BadCase{"ArgumentPastAnInt",
                R"({"objects": [{"name": "A", "components": [{"type": "Holder",
                    "onDone": [{"target": "A", "component": "Holder", "method": "Add", "arg": 5000000000}]}]}]})",
                "objects[0].components[0].onDone[0].arg: expected a whole number an int can hold, found "
                "5000000000"},
        BadCase{"ZeroCellSize", R"({"navigation": {"cellSize": 0}})",
                "navigation.cellSize: expected a number above 0, found 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a content file may hold before it is a scene at all: each is one clear error, never a crash.
TEST(ContentLoaderFiles, BadFilesAreOneClearError) {
    // Must outlive the loop below, which reads the files written into this folder.
    const testing_support::TempFolder temp("content");
    const std::filesystem::path& folder = temp.path();
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is returned. Binary mode keeps each line break as written.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    };
    // The brackets balance, so this is valid JSON and depth is the one reason to refuse it.
    const std::string deep = std::string(15000, '[') + std::string(15000, ']');
    // Each message is a fragment to look for. In late-overflow.json the second line has two
    // spaces, "objects" in quotes up to column 11, a colon, a space and a bracket at column 14, so
    // the number starts at column 15.
    const struct {
        std::filesystem::path file;
        const char* message;
    } cases[] = {
        {write("overflow.json", "1e400"), "is not valid JSON: line 1, column 1: "},
        {write("late-overflow.json", "{\n  \"objects\": [-1e999]}"), "line 2, column 15: "},
        {write("deep.json", deep), "is nested more than 256 levels deep"},
        {write("cut.json", "{\"objects\": ["), "is not valid JSON"},
        {folder, "is a directory"},
        {folder / "absent.json", "cannot be opened"},
    };
    // ADD_FAILURE and EXPECT let the loop go on, so one bad case does not hide the others.
    for (const auto& c : cases) {
        try {
            ContentLoader::readJsonFile(c.file);
            ADD_FAILURE() << c.file << " was read";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // For a file that cannot be read as JSON, the place is the file's path instead of a
            // position such as objects[0].
            EXPECT_EQ(e.place(), c.file.string());
        }
    }
}

// Each new layer name is looked up once, not against every name before it.
TEST(ContentLoaderFiles, ManyLayersLoad) {
    json content = {{"layers", json::array()}};
    // Comparing each name with those before it would take about 20 billion comparisons for 200,000
    // names. No time is checked, so a return to that would show as a very slow test.
    for (int i = 0; i < 200000; ++i)
        content["layers"].push_back("layer" + std::to_string(i));
    // The outer braces make a list and the inner ones an object, giving one object that uses the
    // last layer named.
    content["objects"] = {{{"name", "A"}, {"layer", "layer199999"}}};
    const auto reg = registry();
    auto scene = ContentLoader(reg).loadScene(content, {});
    EXPECT_EQ(scene->find("A")->layer(), scene->layerNamed("layer199999"));
    // The first name listed gets number 1, not 0.
    EXPECT_EQ(scene->layerNamed("layer0"), 1);
}

} // namespace
