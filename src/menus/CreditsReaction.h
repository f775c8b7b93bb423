#pragma once

#include "animation/EffectorChain.h"
#include "core/WeakRef.h"
#include "menus/CreditsBase.h"

#include <string>

class ElementImage;

namespace Credits {

// The reaction of a credits entry: its two elements fly in from the left and
// the right into the parent's "field" (or its own bounds) in one second, to a
// whoosh. A tap ends it at once. The images exist only while it is shown.
class Reaction : public Base {
public:
    static constexpr double kFlight = 1.0;

    Reaction(std::string first, std::string second);
    ~Reaction() override;

    void willAppear() override;
    void didDisappear() override;
    void update(JTime elapsed) override;
    void touchUp(const ofPoint& point) override;

    const std::string& getFirst() const { return first_; }
    const std::string& getSecond() const { return second_; }

private:
    void dropImages();

    std::string first_;
    std::string second_;
    WeakRef<Widget> firstImage_;
    WeakRef<Widget> secondImage_;
    EffectorChain chain_;
};

} // namespace Credits
