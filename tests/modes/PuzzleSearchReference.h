#pragma once

// The dead-end search written the plain way: states with maps of units and
// uses, a breadth-first open list, duplicates found by comparing with every
// stored state. The fast search must agree with it on every outcome; it also
// makes the generated puzzles both are compared on.
#include "model/LogicReactionInfo.h"

#include <cstdint>
#include <functional>
#include <set>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace puzzleref {

struct State {
    std::map<std::string, int64_t> counts;
    std::map<std::string, int> uses;
    std::string firstKey;
    int depth = 0;
    // Whether it holds the target (units never change once made).
    bool goal = false;
};

struct Outcome {
    bool found = false;
    int depth = 0;
    std::string firstKey;
    bool exhausted = false;
    int expansions = 0;
};

inline bool canApply(const State& s, const LogicReactionInfo& r)
{
    std::string key = r.getSources().toString();
    auto used = s.uses.find(key);
    if (used != s.uses.end() && used->second > 2)
        return false;
    auto it = r.getSources().begin();
    std::string a = *it++;
    std::string b = it != r.getSources().end() ? *it : a;
    if (a != b)
        return s.counts.count(a) != 0 && s.counts.count(b) != 0;
    auto found = s.counts.find(a);
    return found != s.counts.end() && found->second > 1;
}

inline void apply(State& s, const LogicReactionInfo& r)
{
    auto it = r.getSources().begin();
    std::string a = *it++;
    std::string b = it != r.getSources().end() ? *it : a;
    auto lower = [&s](const std::string& name, int64_t by) {
        auto found = s.counts.find(name);
        found->second -= by;
        if (found->second <= 0)
            s.counts.erase(found);
    };
    if (a != b) {
        lower(a, 1);
        lower(b, 1);
    } else {
        lower(a, 2);
    }
    for (const std::string& result : r.getResults())
        ++s.counts[result];
    std::string key = r.getSources().toString();
    ++s.uses[key];
    if (s.firstKey.empty())
        s.firstKey = key;
}

inline Outcome search(const std::vector<LogicReactionInfo>& reactions, const std::string& target,
                      const std::map<std::string, int64_t>& units, const std::vector<std::string>& recentKeys)
{
    std::list<std::unique_ptr<State>> open;
    std::list<std::unique_ptr<State>> closed;
    auto start = std::make_unique<State>();
    for (const auto& [name, count] : units)
        if (count > 0)
            start->counts[name] = count;
    for (const std::string& key : recentKeys)
        ++start->uses[key];
    auto satisfies = [&target](const State& s) {
        auto found = s.counts.find(target);
        return !target.empty() && found != s.counts.end() && found->second >= 1;
    };
    start->goal = satisfies(*start);
    open.push_back(std::move(start));
    // The uses of every state in open or closed (none leaves both): a lookup
    // that answers what a comparison with every stored state answers.
    std::set<std::map<std::string, int>> stored{open.front()->uses};
    Outcome outcome;
    int n = 3000;
    const State* goal = nullptr;
    while (!open.empty()) {
        goal = nullptr;
        for (const auto& s : open)
            if (s->goal) {
                goal = s.get();
                break;
            }
        if (n < 2 || goal != nullptr)
            break;
        --n;
        std::unique_ptr<State> s = std::move(open.front());
        open.pop_front();
        for (const LogicReactionInfo& r : reactions) {
            if (!canApply(*s, r))
                continue;
            std::string key = r.getSources().toString();
            ++s->uses[key];
            bool duplicate = stored.count(s->uses) != 0;
            if (--s->uses[key] == 0)
                s->uses.erase(key);
            if (duplicate)
                continue;
            auto child = std::make_unique<State>(*s);
            apply(*child, r);
            child->depth = s->depth + 1;
            child->goal = satisfies(*child);
            stored.insert(child->uses);
            open.push_back(std::move(child));
        }
        closed.push_front(std::move(s));
        ++outcome.expansions;
    }
    if (goal != nullptr) {
        outcome.found = true;
        outcome.depth = goal->depth;
        outcome.firstKey = goal->firstKey;
    } else {
        outcome.exhausted = open.empty();
    }
    return outcome;
}

// One generated puzzle.
struct Puzzle {
    std::vector<LogicReactionInfo> reactions; // in set order
    std::string target;
    std::map<std::string, int64_t> units;
    std::vector<std::string> recentKeys;
};

// Reactions over `elements` names "e0".."eN", one per source pair, 1 or 2
// results; random start units and recent uses; the target sometimes made by
// no reaction at all.
inline Puzzle generate(uint32_t seed, int reactionCount, int elementCount)
{
    std::mt19937 random(seed);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    auto name = [](int i) { return "e" + std::to_string(i); };
    Puzzle p;
    std::map<std::string, LogicReactionInfo> byKey;
    for (int tries = 0; static_cast<int>(byKey.size()) < reactionCount && tries < reactionCount * 20; ++tries) {
        ReactionSource sources(name(pick(elementCount)), name(pick(elementCount)));
        ReactionResult results;
        int count = 1 + pick(2);
        for (int i = 0; i < count; ++i)
            results.insert(name(pick(elementCount)));
        byKey.emplace(sources.toString(), LogicReactionInfo(sources, results));
    }
    std::set<LogicReactionInfo, LogicReactionInfo::Less> ordered;
    for (const auto& [key, reaction] : byKey)
        ordered.insert(reaction);
    p.reactions.assign(ordered.begin(), ordered.end());
    p.target = pick(15) == 0 ? "unmade" : name(pick(elementCount));
    for (int i = 0; i < elementCount; ++i)
        if (pick(3) != 0)
            p.units[name(i)] = pick(4);
    int recent = pick(8);
    for (int i = 0; i < recent && !p.reactions.empty(); ++i)
        p.recentKeys.push_back(p.reactions[pick(static_cast<int>(p.reactions.size()))].getSources().toString());
    return p;
}

} // namespace puzzleref
