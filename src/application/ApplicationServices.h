#pragma once

#include "screens/ScreenServices.h"

// Every layer's services answered by the current application (nulls while
// there is none). Each table's answers live in their own source file,
// Application<Table>.cpp.
class ApplicationServices : public ScreenServices {
public:
    // Installs the one object of this kind as every layer's services.
    static void install();

    // ServiceHooks (ApplicationServiceHooks.cpp)
    ImageManager* getImageManager() const override;
    FontManager* getFontManager() const override;
    ElementImagesManager2* getElementImagesManager() const override;
    GroupImagesManager* getGroupImagesManager() const override;
    MessageQueue* getMessageQueue() const override;
    SoundManager* getSoundManager() const override;
    Config* getConfig() const override;

    // WidgetServices (ApplicationWidgetServices.cpp)
    LayoutManager* getLayoutManager() const override;
    Widget* getCurrentScreen() const override;
    Widget* getOverlayRoot() const override;

    // ModelServices (ApplicationModelServices.cpp)
    GameFlow* getGameFlow() const override;

    // ScreenServices (ApplicationScreenServices.cpp)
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
    int64_t getCurrentTime() const override;
    int64_t getOfferSecondsLeft() const override;
    int64_t getSaleSecondsLeft() const override;
    std::string getResolutionPath(const std::string& relative, int level) const override;
    std::string getDataPath(const std::string& relative) const override;
};
