#include "ui/SceneTextLayout.h"

#include "graphics/graphic/RenderedText.h"
#include "ui/TextEngine.h"

void installSceneTextLayout()
{
    graphic::WrappedText::setTextLayout([](ScalingFont& font, const ofRectangle& box, const std::string& text,
                                           uint32_t colour, int lineHeight) {
        // Drawn at once (no canvas); the runs are not kept.
        layoutTextRuns(font, nullptr, box, text, true, colour, lineHeight, 0x222);
    });
}
