/*
 * Builds each file as text in memory and then writes it out, with write() driving the other
 * helpers. Elements and reactions fit together because every name comes from elementName(), and
 * the episode and game files refer to the others by bare file name inside the same folder. A fixed
 * seed repeats the same reactions on each run with the same standard library, so timings stay
 * comparable.
 */
#pragma once

// The generated package of the model benchmarks: 2,000 elements in 40 groups
// ("g0" ...), 10,000 distinct pairs with one or two results, in XML and CSV,
// two packages ("xml", then "csv") with 50 open episode conditions each, and
// the game file. Other benchmarks play on the same package.
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace generated_package {

inline constexpr unsigned kSeed = 20261214;
inline constexpr int kElements = 2000;
inline constexpr int kReactions = 10000;

// Padded with zeros to four digits: 7 becomes "e0007".
inline std::string elementName(int index)
{
    char text[16];
    std::snprintf(text, sizeof text, "e%04d", index);
    return text;
}

// Distinct unordered pairs of element names with one or two results each.
struct GeneratedReaction {
    std::string a, b;
    std::vector<std::string> results;
};

// `count` must not exceed the number of distinct pairs, or the loop never ends. An element may
// pair with itself, so 2,000 elements offer 2,001,000 pairs, far above the 10,000 asked for.
inline std::vector<GeneratedReaction> generateReactions(int count, int elements, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, elements - 1);
    std::set<std::pair<int, int>> used;
    std::vector<GeneratedReaction> reactions;
    while (static_cast<int>(reactions.size()) < count) {
        int a = pick(random), b = pick(random);
        // Smaller index first, so that 7 with 3 and 3 with 7 count as one pair.
        if (a > b)
            std::swap(a, b);
        if (!used.insert({a, b}).second)
            continue;
        GeneratedReaction reaction{elementName(a), elementName(b), {elementName(pick(random))}};
        // About one reaction in four gets a second result, which may equal the first. Adding or
        // moving a random draw changes all the reactions after it.
        if (random() % 4 == 0)
            reaction.results.push_back(elementName(pick(random)));
        reactions.push_back(std::move(reaction));
    }
    return reactions;
}

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Rows have three or four fields, as in "e0001,e0002,e0003". Nothing is quoted, since generated
// names hold no commas.
inline std::string reactionsCsv(const std::vector<GeneratedReaction>& reactions)
{
    std::string text;
    for (const GeneratedReaction& r : reactions) {
        text += r.a + "," + r.b;
        for (const std::string& result : r.results)
            text += "," + result;
        text += "\n";
    }
    return text;
}

// Writes the package into `root`, an existing folder.
inline void write(const std::string& root)
{
    auto path = [&root](const std::string& name) { return root + "/" + name; };
    std::string elements = "<Elements>\n";
    // 40 groups of 50 elements; every fiftieth element is marked adult, 40 in all. Element 50 is
    // an adult one in "g10".
    for (int i = 0; i < kElements; ++i)
        elements += "\t<Element group=\"g" + std::to_string(i % 40) + "\"" + (i % 50 == 0 ? " adult=\"yes\"" : "") +
                    ">" + elementName(i) + "</Element>\n";
    writeFile(path("elements.xml"), elements + "</Elements>\n");

    std::vector<GeneratedReaction> reactions = generateReactions(kReactions, kElements, kSeed);
    std::string xml = "<Reactions>\n";
    for (const GeneratedReaction& r : reactions) {
        xml += "\t<Reaction e0=\"" + r.a + "\" e1=\"" + r.b + "\"";
        for (size_t i = 0; i < r.results.size(); ++i)
            xml += " r" + std::to_string(i) + "=\"" + r.results[i] + "\"";
        xml += "/>\n";
    }
    writeFile(path("reactions.xml"), xml + "</Reactions>\n");
    // Written from the same list as the XML, so both packages hold the same reactions in the same
    // order.
    writeFile(path("reactions.csv"), reactionsCsv(reactions));

    std::string actions = "\t<Actions>\n";
    for (int i = 0; i < 50; ++i) {
        std::string number = std::to_string(i);
        actions += "\t\t<Condition class=\"initial\" id=\"c" + number + "\" cmd=\"show_teaser\" param=\"t" +
                   number + "\">\n\t\t\t<Action cmd=\"unlock\" param=\"x\"/>\n\t\t</Condition>\n";
    }
    actions += "\t</Actions>\n";
    std::string start = "\t<Start><Element>e0000</Element><Element>e0001</Element></Start>\n";
    // The two episodes differ only in the form of their reactions and the name of their save file.
    for (const char* form : {"xml", "csv"}) {
        std::string csv = std::string(form) == "csv" ? " type=\"csv\"" : "";
        writeFile(path(std::string("episode_") + form + ".xml"),
                  "<Episode>\n\t<Elements>elements.xml</Elements>\n\t<Reactions" + csv + ">reactions." + form +
                      "</Reactions>\n\t<Save>" + form + ".xml</Save>\n" + start + actions + "</Episode>\n");
    }
    // The file names here must match those written by the loop above.
    writeFile(path("zemble_orin.xml"),
              "<Game>\n"
              "\t<Package name=\"xml\" file=\"episode_xml.xml\" next=\"csv\" unlocked=\"1\"/>\n"
              "\t<Package name=\"csv\" file=\"episode_csv.xml\" create_if=\"1 == 1\"/>\n"
              "</Game>\n");
}

} // namespace generated_package
