/*
 * Fills a message box that shows how many of the needed artifacts are opened and offers either to
 * continue or to skip. Each appearance runs `fillContent`, which looks up the listed ids in the
 * artifact manager, lays out one cell for each and counts the opened ones. A full count marks the
 * current game as openable and saves it; the game's own flag then decides which texts and buttons
 * appear. On the priced path `layoutPriceRow` runs last, because it measures texts that must
 * already be set.
 */
#include "modes/ArtifactsEpisodeMessageBox.h"

#include "core/ConfigAmounts.h"
#include "core/ConfigKeys.h"
#include "core/Device.h"
#include "core/EventDispatcher.h"
#include "core/TextFormat.h"
#include "graphics/ScalingFont.h"
#include "model/Game.h"
#include "model/GameFlow.h"
#include "model/LogicEpisode.h"
#include "modes/Artifact.h"
#include "modes/ArtifactMng.h"
#include "screens/ScreenServices.h"
#include "ui/JButton.h"
#include "ui/JImage.h"
#include "ui/Label.h"

#include <fmt/format.h>

#include <cmath>

namespace artifacts_episode_detail {

Artifact* findArtifact(const std::string& id)
{
    ArtifactMng* manager = ArtifactMng::instance();
    return manager != nullptr ? manager->findArtifact(id) : nullptr;
}

// An id the manager does not know counts as not opened, so a single unknown id keeps `allFound`
// false.
bool isOpened(const std::string& id)
{
    Artifact* artifact = findArtifact(id);
    return artifact != nullptr && artifact->isOpened();
}

// The cell picture is taken by the image widget by name, so that the widget
// gives it back when the box disappears.
void showPicture(JImage& image, const std::string& path)
{
    // The old picture is unloaded while the widget still has its name; after the rename it could
    // no longer be given back by that name.
    if (image.getImageName() != path) {
        image.unloadResources();
        image.setImageName(path);
    }
    // The path is empty for an unknown artifact. Otherwise loading is asked for even when the name
    // is unchanged, since the picture was given back when the box last disappeared.
    if (path.empty())
        image.clearImage();
    else
        image.loadResources(false);
}

// Drops the fraction towards zero: 80.6 becomes 80. `layoutPriceRow` uses it to put the row on
// whole coordinates.
float trunc(float value)
{
    return std::trunc(value);
}

} // namespace artifacts_episode_detail

ArtifactsEpisodeMessageBox::ArtifactsEpisodeMessageBox(const std::string& layoutFile)
    : JMessageBox(layoutFile.empty() ? kDefaultLayout : layoutFile)
{
}

ArtifactsEpisodeMessageBox::~ArtifactsEpisodeMessageBox()
{
    endLiveness();
}

bool ArtifactsEpisodeMessageBox::allFound() const
{
    // This asks the manager anew at each call, while `opened_` holds the count of the last
    // `fillContent`.
    for (const std::string& id : artifacts_) {
        if (!artifacts_episode_detail::isOpened(id))
            return false;
    }
    return true;
}

void ArtifactsEpisodeMessageBox::willAppear()
{
    // The content is rebuilt at every appearance, because artifacts may have been opened since the
    // last one.
    JMessageBox::willAppear();
    fillContent();
}

void ArtifactsEpisodeMessageBox::dismiss()
{
    JMessageBox::dismiss();
}

void ArtifactsEpisodeMessageBox::setLabel(const char* name, const std::string& key)
{
    if (auto* label = findChildAs<Label>(name, true))
        label->setText(true, key);
}

std::string ArtifactsEpisodeMessageBox::formatEpisodeText(const std::string& key) const
{
    std::string format = ScreenServices::text(key);
    std::string name;
    if (GameFlow* flow = ScreenServices::gameFlow()) {
        // The name is reached from the current game's name through the previous game to its
        // episode. If any step finds nothing, `name` stays empty and the text is still formatted.
        std::string previous = flow->getLogicGame().getPrevious(flow->getCurrentGameName());
        Game* game = !previous.empty() ? flow->getGame(previous) : nullptr;
        LogicEpisode* episode = game != nullptr ? game->getEpisode() : nullptr;
        if (episode != nullptr) {
            // The episode's parameter wins over its "gameName" string. What is found is a text
            // key, so it is looked up once more before it goes into the format.
            auto found = episode->getParameters().find("gameName");
            name = found != episode->getParameters().end() ? found->second : episode->getString("gameName", "");
        }
    }
    return formatText(format, ScreenServices::text(name));
}

void ArtifactsEpisodeMessageBox::fillContent()
{
    using namespace artifacts_episode_detail;
    Widget* strip = findChild("artifacts_content", true);
    if (strip == nullptr)
        return;
    size_t count = artifacts_.size();
    float width = strip->getFrame().width;
    opened_ = 0;
    // Counting starts at 1 to match the cell names: "artifact_1" shows the first id in the list.
    for (size_t i = 1; i <= count; ++i) {
        Artifact* artifact = findArtifact(artifacts_[i - 1]);
        bool opened = artifact != nullptr && artifact->isOpened();
        std::string path;
        if (artifact != nullptr)
            path = opened ? artifact->getOpenImg() : artifact->getCloseImg();
        // Counted before the cell is looked up, so an artifact whose cell is missing from the
        // layout still counts towards the full number.
        if (opened)
            ++opened_;
        Widget* cell = findChild("artifact_" + std::to_string(i), true);
        auto* image = cell != nullptr ? cell->findChildAs<JImage>("img_a", true) : nullptr;
        if (image == nullptr)
            continue;
        ofRectangle frame = cell->getFrame();
        // With a strip 600 wide, 3 artifacts and cells 120 wide, a column is 200 and the second
        // cell starts at 200 + 40 = 240.
        float column = width / static_cast<float>(count);
        frame.x = column * static_cast<float>(i - 1) + (column - frame.width) * 0.5f;
        showPicture(*image, path);
        cell->setFrame(frame);
        cell->setVisible(true);
        if (auto* name = cell->findChildAs<Label>("aname", true))
            name->setText(true, artifact != nullptr ? artifact->getName() : std::string());
        if (Widget* check = cell->findChild("img_check", true))
            check->setVisible(opened);
    }
    if (count == 3)
        sendNamedEvent("set_ar_pos");
    Game* game = ScreenServices::currentGame();
    // An empty list passes too, as 0 equals 0. The flag is saved at once so that it outlasts this
    // run.
    if (game != nullptr && opened_ == count) {
        game->setCanOpened(true);
        game->saveToFile();
    }
    // The flag is read from the game, not from the count, so a game made openable earlier can
    // continue even if the list is not complete now.
    if (game != nullptr && game->canBeOpened()) {
        setLabel("text2", formatEpisodeText("YOU_DISCAVERY_EPISODE"));
        setButtonMode(kButtonsMiddle);
        setText(kTextMiddle, "MESSAGEBOX_CONTINUE");
        if (Widget* text3 = findChild("text3", true))
            text3->setVisible(false);
        return;
    }
    setLabel("text2", formatEpisodeText("YOU_DISCAVERY_EPISODE2"));
    setButtonMode(kButtonsLeftRight);
    setText(kTextLeft, "FIND_ARTIFACTS");
    // Stays true in the paid game, where the skip has no price; otherwise it tells whether a price
    // could be read.
    bool skips = true;
    Device* device = Device::instance();
    if (device != nullptr && device->getGameType() == Device::GAME_TYPE_PAID) {
        setText(kTextRight, "SKIP_AND_PLAY");
        if (Widget* skip = findChild("txt_skip2", true))
            skip->setVisible(true);
    } else {
        setText(kTextRight, "SKIP_FOR_MANA");
        // The price the skip takes, as it reads it: one that is no price by
        // the amount rule (a missing or blank one included) is not shown, and
        // the skip, which opens nothing for it, is off, as a shop item's
        // button is.
        uint64_t price = 0;
        skips = ConfigAmounts::readPrice(ScreenServices::config(), cfgkey::mana_for_open_episode, price);
        if (Widget* row = findChild("scip_content", true))
            row->setVisible(skips);
        // The price text has to be in the label before `layoutPriceRow`, which measures it.
        setLabel("txt_mana", skips ? fmt::format("{}", price) : std::string());
        if (findChild("txt_mana", true) != nullptr && findChild("txt_skip", true) != nullptr &&
            findChild("icon_ligh", true) != nullptr)
            layoutPriceRow();
    }
    // Set in both directions, because the same box may have turned the button off at an earlier
    // appearance.
    if (auto* right = findChildAs<JButton>("right", true))
        right->setEnabled(skips);
    setLabel("text3", "FOR_CONTINUE_PLAYING");
}

void ArtifactsEpisodeMessageBox::layoutPriceRow()
{
    using artifacts_episode_detail::trunc;
    Widget* right = findChild("right", true);
    Widget* row = findChild("scip_content", true);
    auto* skip = findChildAs<Label>("txt_skip", true);
    auto* mana = findChildAs<Label>("txt_mana", true);
    Widget* icon = findChild("icon_ligh", true);
    if (right == nullptr || row == nullptr || skip == nullptr || mana == nullptr || icon == nullptr)
        return;
    ofRectangle buttonFrame = right->getFrame();
    float h = row->getFrame().height;
    ScalingFont* skipFont = skip->getFont();
    // The row is text, icon, price from left to right. With a text 80.6 wide, an icon of 24 and a
    // price 30.5 wide, the icon goes to 80, the price to 104 and the row becomes 80 + 24 + 30 =
    // 134 wide. A label without a font counts as 0 wide.
    float k = trunc(skipFont != nullptr ? skipFont->stringWidth(ScreenServices::text("SKIP_FOR_MANA"), true) : 0.0f);
    ofRectangle iconFrame = icon->getFrame();
    icon->setPosition(k, (h - iconFrame.height) * 0.5f);
    ScalingFont* manaFont = mana->getFont();
    float p = manaFont != nullptr ? manaFont->stringWidth(ScreenServices::text(mana->getText()), false) : 0.0f;
    mana->setPosition(k + iconFrame.width, mana->getFrame().y);
    float rowWidth = trunc(k + iconFrame.width + trunc(p));
    row->setFrame(ofRectangle(0.0f, 0.0f, rowWidth, trunc(h)));
    // The size is set first with the origin at 0, and the position after it; the other way round
    // the frame would undo the centring. A row of 134 by 40 in a button of 200 by 60 lands at 33,
    // 10.
    row->setPosition(trunc((buttonFrame.width - rowWidth) * 0.5f), trunc((buttonFrame.height - trunc(h)) * 0.5f));
}

void ArtifactsEpisodeMessageBox::describe(std::string& out) const
{
    JMessageBox::describe(out);
    std::string ids;
    for (const std::string& id : artifacts_)
        ids += (ids.empty() ? "" : ",") + id;
    // `opened_` is the number from the last appearance, so it is 0 before the first one.
    out += fmt::format(" artifacts={} opened={}", ids, opened_);
}
