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

    // ModelServices (ApplicationModelServices.cpp); changeLayout, showMessageBox
    // and postFirstShowPlanet are answered under ScreenServices.
    GameFlow* getGameFlow() const override;
    std::optional<int64_t> getFrameTime() const override;
    SchedulerTime* getScheduler() const override;
    std::string getGameDataPath(const std::string& relative) const override;
    std::string getSaveFilePath(const std::string& name) const override;
    bool hasGood(const std::string& name) const override;
    uint64_t getGoodAmount(const std::string& name) const override;
    void addGood(const std::string& name, uint64_t amount, bool paid) override;
    void consumeGood(const std::string& name, uint64_t amount) override;
    EventValue getGoodEventValue(const std::string& name) const override;
    void addNotification(const std::string& messageKey, const std::string& value, const std::string& icon) override;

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
};
