// Evaluates arbitrary condition text; symbols resolve to a few fixed texts.
#include "core/ConditionParser.h"
#include "core/SymbolResolver.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class FuzzFixedResolver : public SymbolResolver {
public:
    std::string resolve(const std::string& symbol) override
    {
        static const char* const kAnswers[] = {"", "true", "false", "42", "-7", "F2P", " spaced text "};
        // The answer depends on the symbol's length alone, so an input evaluates the same way on
        // each run: with seven answers, a symbol of 10 characters resolves to "42".
        return kAnswers[symbol.size() % (sizeof kAnswers / sizeof kAnswers[0])];
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzFixedResolver resolver;
    ConditionParser parser(&resolver);
    std::string text(reinterpret_cast<const char*>(data), size);
    parser.evaluate(text);
    // The same text must also get through with no resolver to ask.
    ConditionParser unresolved(nullptr);
    unresolved.evaluate(text);
    return 0;
}
