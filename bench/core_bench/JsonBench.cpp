// Our JSON reader side by side with RapidJSON on the same standard documents.
#include "core/Json.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Configuration-like: the JSON-valued configuration defaults, written strictly.
std::string configDocument()
{
    // The text is written as strict JSON, with quoted names and no trailing commas, because
    // RapidJSON's default parse rejects anything looser.
    std::string text = "{\n";
    const char* inapps[][2] = {
        {"inapp1", "mana200"}, {"inapp2", "mana450"}, {"inapp3", "mana1000"}, {"inapp4", "mana3000"},
        {"inapp5", "mana10000"}, {"inapp6", "mana30000"}, {"inappFortumo", "fortumo"}, {"inappNoAds", "noads"},
        {"inapp_bonuspack", "bonuspack"}, {"inapp_hint3", "inapp_hint3"}, {"inappHint3", "inappHint3"},
    };
    // Each pair becomes one member, so the first gives "inapp1": { "id": "mana200", "what":
    // "mana200" }. The trailing comma is right because more members always follow.
    for (auto& inapp : inapps)
        text += std::string("  \"") + inapp[0] + "\": { \"id\": \"" + inapp[1] + "\", \"what\": \"" + inapp[1] + "\" },\n";
    text += "  \"inapp7\": { \"id\": \"mana_unlimited\", \"what\": \"mana_unlimited\", \"consumable\": false },\n"
            "  \"inappStarterKit\": { \"id\": \"inappStarterKit\", \"what\": \"starterKit\", \"bonus\": \"starterKitBonus\" },\n"
            "  \"price_boss_attack\": { \"currency\": \"gold\", \"value\": 80 },\n"
            "  \"divine_glow_config\": { \"reload_time\": 10800, \"reload_speed_start\": 150, \"reload_speed_end\": 40,"
            " \"reload_time_after_updatable\": 3600 },\n"
            "  \"message_box_pentagram_config2\": { \"button_1_glow\": 1, \"button_2-glow\": 4, \"button_2-mana\": 200,"
            " \"button_4_offer\": \"Supersonic\" },\n";
    const char* networks[] = {"tapjoy", "vungle", "aarki", "sponsorpay", "adcolony", "burstly", "flurry"};
    for (const char* network : networks)
        text += std::string("  \"social_net_ad_") + network + "\": { \"active\": false, \"amount\": 0, \"temp\": 0 },\n";
    // The name "mana" occurs twice in this object. RapidJSON keeps both members and does not treat
    // the repeat as an error. The last member of the document has no comma after it.
    text += "  \"fortune_wheel_slots\": {\n"
            "    \"mana\": { \"quantity\": 30, \"appear_prob\": 100, \"choose_prob\": 2500 },\n"
            "    \"mana\": { \"quantity\": 100, \"appear_prob\": 100, \"choose_prob\": 1000 },\n"
            "    \"gray\": { \"quantity\": 12, \"appear_prob\": 100, \"choose_prob\": 1000 },\n"
            "    \"hint1\": { \"quantity\": 5, \"appear_prob\": 100, \"choose_prob\": 2000 },\n"
            "    \"_JACKPOT_\": { \"mana1\": 120, \"mana2\": 800, \"mana3\": 4800, \"appear_prob\": 100, \"choose_prob\": 500 },\n"
            "    \"_CHEST_\": { \"bonus_pack\": \"action_pack3\", \"appear_prob\": 100, \"choose_prob\": 1000 },\n"
            "    \"_SPIN_\": { \"appear_prob\": 100, \"choose_prob\": 1000 }\n"
            "  },\n"
            "  \"config_when_suggest_rate_and_review\": [20, 60, 120],\n"
            "  \"scroll_moved_mult\": 1.0\n"
            "}\n";
    return text;
}

// 2,000 element records in one array.
std::string elementsDocument()
{
    std::string text = "[\n";
    char record[256];
    for (int i = 0; i < 2000; ++i) {
        // Record 1999 comes out as el1999, g39, depth 1, x 199.25, y -199.5 and opened true, and
        // as the last one it gets no comma. A record takes little more than 100 characters, so the
        // buffer holds it whole.
        std::snprintf(record, sizeof record,
                      "{\"name\":\"el%04d\",\"group\":\"g%02d\",\"tags\":[\"fire\",\"earth\"],"
                      "\"depth\":%d,\"x\":%d.25,\"y\":-%d.5,\"opened\":%s}%s\n",
                      i, i % 40, i % 9, i % 300, i % 200, i % 3 ? "true" : "false", i + 1 < 2000 ? "," : "");
        text += record;
    }
    text += "]\n";
    return text;
}

// One object nested 100 levels deep.
std::string nestedDocument()
{
    std::string text;
    // Each step leaves its object open after "next", so the objects nest instead of following one
    // another. Level 99 holds the null, and the second loop closes all 100 braces.
    for (int i = 0; i < 100; ++i)
        text += "{\"level\": " + std::to_string(i) + ", \"next\": ";
    text += "null";
    for (int i = 0; i < 100; ++i)
        text += "}";
    return text;
}

// The first call builds all three documents, and later calls return references that stay valid
// until the program ends. The index is not checked, so it must be 0, 1 or 2.
const std::string& document(int which)
{
    static const std::string documents[] = {configDocument(), elementsDocument(), nestedDocument()};
    return documents[which];
}

// The order must match the array in document(), since the same benchmark argument picks both the
// text and its label.
const char* const kNames[] = {"config", "elements", "nested100"};

void BM_JsonOurs(benchmark::State& state)
{
    const std::string& text = document(static_cast<int>(state.range(0)));
    std::size_t allocated = 0;
    for (auto _ : state) {
        // A new Json is built and destroyed in each pass, so the time includes releasing its
        // memory as well as reading the text.
        Json json(text);
        benchmark::DoNotOptimize(json.isEmpty());
        // The figure is overwritten and not summed, so the counter reports the bytes of one
        // document however many passes are run.
        allocated = json.allocatedBytes();
    }
    state.SetLabel(kNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["doc_bytes"] = static_cast<double>(text.size());
    state.counters["alloc_bytes"] = static_cast<double>(allocated);
}

void BM_RapidJsonParse(benchmark::State& state)
{
    const std::string& text = document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A fresh Document for each pass keeps the memory pool of the previous parse from being
        // reused, which matches the new Json object in BM_JsonOurs.
        rapidjson::Document json;
        // This form leaves the source text untouched and copies strings into the document, so the
        // same text can be parsed again without restoring it.
        json.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(json.HasParseError());
    }
    state.SetLabel(kNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// In place, like ours: each document gets a fresh copy of the text to parse.
void BM_RapidJsonParseInsitu(benchmark::State& state)
{
    const std::string& text = document(static_cast<int>(state.range(0)));
    // The extra byte holds the terminating zero. ParseInsitu is given no length and finds the end
    // of the text by that zero.
    std::vector<char> copy(text.size() + 1);
    for (auto _ : state) {
        // ParseInsitu writes decoded strings over its input, so a second parse of the same buffer
        // would read damaged text. The copy is made inside the loop and counts towards the time.
        std::copy(text.c_str(), text.c_str() + text.size() + 1, copy.begin());
        rapidjson::Document json;
        json.ParseInsitu(copy.data());
        benchmark::DoNotOptimize(json.HasParseError());
    }
    state.SetLabel(kNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

// DenseRange includes both ends, so the arguments are 0, 1 and 2, one for each document. A fourth
// document needs a longer range here and another name in kNames.
BENCHMARK(BM_JsonOurs)->DenseRange(0, 2);
BENCHMARK(BM_RapidJsonParse)->DenseRange(0, 2);
BENCHMARK(BM_RapidJsonParseInsitu)->DenseRange(0, 2);
