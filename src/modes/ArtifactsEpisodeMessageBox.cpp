#include "modes/ArtifactsEpisodeMessageBox.h"

#include "core/Config.h"
#include "core/Device.h"
#include "screens/ScreenServices.h"

ArtifactsEpisodeMessageBox::ArtifactsEpisodeMessageBox(const std::string& layoutFile)
    : JMessageBox(layoutFile.empty() ? kDefaultLayout : layoutFile)
{
}

bool ArtifactsEpisodeMessageBox::allFound() const
{
    // No artifact can be found before the artifacts exist.
    return artifacts_.empty();
}

void ArtifactsEpisodeMessageBox::willAppear()
{
    if (allFound()) {
        setText(kTextMessage, "YOU_DISCAVERY_EPISODE");
        setButtonMode(kButtonsMiddle);
        setText(kTextMiddle, "MESSAGEBOX_CONTINUE");
        setPrice(std::string());
    } else {
        setText(kTextMessage, "YOU_DISCAVERY_EPISODE2");
        setButtonMode(kButtonsLeftRight);
        setText(kTextLeft, "FIND_ARTIFACTS");
        Device* device = Device::instance();
        if (device != nullptr && device->getGameType() == Device::GAME_TYPE_PAID) {
            setText(kTextRight, "SKIP_AND_PLAY");
            setPrice(std::string());
        } else {
            setText(kTextRight, "SKIP_FOR_MANA");
            Config* config = ScreenServices::config();
            setPrice(std::to_string(config != nullptr ? config->getUInt("mana_for_open_episode") : 100));
        }
    }
    JMessageBox::willAppear();
}
