#pragma once

#include "screens/ScreenServices.h"

// The widgets' and screens' services answered by the current application
// (nulls while there is none).
class ApplicationServices : public ScreenServices {
public:
    // Installs the one object of this kind as the widget services.
    static void install();

    ImageManager* getImageManager() const override;
    FontManager* getFontManager() const override;
    LayoutManager* getLayoutManager() const override;
    ElementImagesManager2* getElementImagesManager() const override;
    GroupImagesManager* getGroupImagesManager() const override;
    Widget* getCurrentScreen() const override;
    Widget* getOverlayRoot() const override;
    GameFlow* getGameFlow() const override;
    MessageQueue* getMessageQueue() const override;
    SoundManager* getSoundManager() const override;
    Config* getConfig() const override;
    NotificationMng* getNotificationMng() const override;
    void changeLayout(const std::string& name, const std::string& param) override;
    bool runProgramCommand(const std::string& word, const std::vector<std::string>& params) override;
    void openWikipediaLink(const std::string& key) override;
    void postFirstShowPlanet(const std::string& package) override;
    int64_t getCommodityAmount(const std::string& name) const override;
    std::string localize(const std::string& key) const override;
    Commodity* getCommodity(const std::string& name) const override;
    JMessageBox* showMessageBox(DialogDelegate* delegate, uint64_t tag, const std::string& text,
                                const std::string& firstCaption, const std::string& secondCaption) override;
    JMessageBox* queueOwnMessageBox(JMessageBox* box, DialogDelegate* delegate, uint64_t tag) override;
};
