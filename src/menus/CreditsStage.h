#pragma once

#include "core/JTime.h"
#include "menus/CreditsBase.h"

#include <string>
#include <vector>

namespace Credits {

// The names panel of a credits entry: its own layout file, whose labels
// "name1", "name2", ... take the entry's names (as text keys). It ends after
// five seconds, or at once when tapped.
class Stage : public Base {
public:
    static constexpr double kShowTime = 5.0;

    Stage(std::string layoutFile, std::string title, std::vector<std::string> names);
    ~Stage() override;

    void willAppear() override;
    void update(JTime elapsed) override;
    void touchUp(const ofPoint& point) override;

    const std::string& getTitle() const { return title_; }
    const std::vector<std::string>& getNames() const { return names_; }

private:
    std::string layoutFile_;
    std::string title_;
    std::vector<std::string> names_;
    JTime elapsed_;
};

} // namespace Credits
