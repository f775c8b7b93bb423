#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

// The draw every promotion slot uses: items sorted by vertical priority,
// highest first, then each run of equal vertical priority put into a random
// order in which an item's chance of coming earlier is proportional to its
// horizontal priority. Weights are taken between 0 and kMaxWeight and summed
// in 64 bits, so server values of any size draw safely; weight-0 items come
// after every positive one. Uses the process's rand().
class PromoOrder {
public:
    static constexpr int64_t kMaxWeight = 1000000;

    static int64_t weight(int32_t horizontalPriority)
    {
        return std::clamp<int64_t>(horizontalPriority, 0, kMaxWeight);
    }

    // Item has the members verticalPriority and horizontalPriority.
    template <class Item>
    static void sortAndShuffle(std::vector<std::unique_ptr<Item>>& items)
    {
        const size_t count = items.size();
        for (size_t i = 0; i < count; ++i) {
            size_t best = i;
            for (size_t j = i + 1; j < count; ++j)
                if (items[j]->verticalPriority > items[best]->verticalPriority)
                    best = j;
            std::swap(items[i], items[best]);
        }
        size_t runStart = 0;
        while (runStart < count) {
            size_t runEnd = runStart + 1;
            while (runEnd < count && items[runEnd]->verticalPriority == items[runStart]->verticalPriority)
                ++runEnd;
            shuffleRun(items, runStart, runEnd);
            runStart = runEnd;
        }
    }

private:
    template <class Item>
    static void shuffleRun(std::vector<std::unique_ptr<Item>>& items, size_t begin, size_t end)
    {
        int64_t sum = 0;
        for (size_t i = begin; i < end; ++i)
            sum += weight(items[i]->horizontalPriority);
        for (size_t position = begin; position < end && sum > 0; ++position) {
            const int64_t r = static_cast<int64_t>(static_cast<uint64_t>(std::rand()) % static_cast<uint64_t>(sum)) + 1;
            int64_t running = 0;
            size_t chosen = position;
            for (size_t j = position; j < end; ++j) {
                running += weight(items[j]->horizontalPriority);
                if (running >= r) {
                    chosen = j;
                    break;
                }
            }
            std::swap(items[position], items[chosen]);
            sum -= weight(items[position]->horizontalPriority);
        }
    }
};
